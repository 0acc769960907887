/*
 * Holds the player's settings in memory, mirrors them in a small text file and passes sound,
 * volume and fullscreen changes on to the game. Loading starts from defaults and replaces them
 * only when the whole text parses; a setter applies its value, then counts the change and saves if
 * the value differs. Writer and parser must agree line for line, since an unknown line makes the
 * parser refuse the file. Rebinding from the screen takes two steps: a capture is armed, then the
 * next offered key or button ends it and leaves a message. The revision count rises with each of
 * these, so a screen can notice new values and messages alike.
 */
#include "persistence/GameSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "effects/SoundManger.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"

namespace {

// Compared as a whole, number included, so changing it makes existing files fall back to defaults.
const char* const kFirstLine = "wingstorm settings 1";
// A settings file is a few hundred bytes; anything far larger is not one.
constexpr long kLargestFile = 64 * 1024;

const char* onOff(bool on) { return on ? "on" : "off"; }

// Only these two lower-case words count; for anything else `out` keeps its value.
bool readOnOff(const std::string& word, bool& out)
{
    if (word == "on") out = true;
    else if (word == "off") out = false;
    else return false;
    return true;
}

// Accepts a whole decimal word within lo..hi and leaves `out` alone otherwise. The six-character
// limit keeps strtol far from overflow.
bool readInt(const std::string& word, int lo, int hi, int& out)
{
    if (word.empty() || word.size() > 6) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // The end test refuses trailing characters, as in "80%", and words with no digits, such as
    // "-".
    if (*end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Finds the enum value whose printed name matches exactly, or -1. Going through the same name
// function as the writer keeps both directions in step.
template <typename Enum, int Count>
int indexOfName(const std::string& name, const char* (*nameOf)(Enum))
{
    for (int i = 0; i < Count; ++i)
        if (name == nameOf(static_cast<Enum>(i))) return i;
    return -1;
}

} // namespace

// A new setting has to be added here too, or two settings differing only in it would compare
// equal.
bool Settings::operator==(const Settings& o) const
{
    return soundOn == o.soundOn && musicVolume == o.musicVolume && effectsVolume == o.effectsVolume &&
           fullscreen == o.fullscreen && reducedFlashing == o.reducedFlashing && clearBullets == o.clearBullets &&
           bindings == o.bindings;
}

// By default the control rows read like "key UP 82 26", "key SLAY 44 0" (0 for the empty slot) and
// "pad PAUSE 6". A line added here needs a matching branch in parseSettings, or the game would
// refuse its own file.
std::string settingsText(const Settings& s)
{
    std::string text = std::string(kFirstLine) + "\n";
    text += std::string("sound ") + onOff(s.soundOn) + "\n";
    text += "music " + std::to_string(s.musicVolume) + "\n";
    text += "effects " + std::to_string(s.effectsVolume) + "\n";
    text += std::string("fullscreen ") + onOff(s.fullscreen) + "\n";
    text += std::string("reduced-flashing ") + onOff(s.reducedFlashing) + "\n";
    text += std::string("clear-bullets ") + onOff(s.clearBullets) + "\n";
    using CB = ControlBindings;
    for (int c = 0; c < CB::kControls; ++c) {
        text += std::string("key ") + CB::controlName(static_cast<CB::Control>(c));
        for (int slot = 0; slot < CB::kSlots; ++slot)
            text += " " + std::to_string(s.bindings.key(static_cast<CB::Control>(c), slot));
        text += "\n";
    }
    for (int c = 0; c < CB::kPadControls; ++c)
        text += std::string("pad ") + CB::padControlName(static_cast<CB::PadControl>(c)) + " " +
                std::to_string(s.bindings.padButton(static_cast<CB::PadControl>(c))) + "\n";
    return text;
}

bool parseSettings(const std::string& text, Settings& out, std::string& why)
{
    using CB = ControlBindings;
    std::istringstream in(text);
    std::string line;
    // A file edited on another system may end its lines with a carriage return too.
    auto nextLine = [&in, &line] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!nextLine() || line != kFirstLine) {
        why = "not a settings file of this game";
        return false;
    }
    // Everything is read into a local copy that begins with the defaults, so a setting without a
    // line keeps its default and a failure halfway leaves `out` untouched.
    Settings s;
    int keys[CB::kControls][CB::kSlots];
    int buttons[CB::kPadControls];
    // Key rows start from the defaults as well, and lines overwrite them. A file whose only
    // control line is "key SLAY 19 0" therefore clashes, because PAUSE still holds its default 19.
    for (int c = 0; c < CB::kControls; ++c)
        for (int slot = 0; slot < CB::kSlots; ++slot) keys[c][slot] = s.bindings.key(static_cast<CB::Control>(c), slot);
    for (int c = 0; c < CB::kPadControls; ++c) buttons[c] = s.bindings.padButton(static_cast<CB::PadControl>(c));
    int lineNumber = 1;
    while (nextLine()) {
        ++lineNumber;
        std::vector<std::string> w = wordsOf(line);
        // Blank lines are skipped but still counted.
        if (w.empty()) continue;
        bool ok = false;
        const std::string& name = w[0];
        // The word count is tested before w[1] is used, and a wrong count leaves `ok` false. When
        // a setting appears twice, the later line wins.
        if (w.size() == 2 && name == "sound") ok = readOnOff(w[1], s.soundOn);
        else if (w.size() == 2 && name == "music") ok = readInt(w[1], 0, Settings::kMaxVolume, s.musicVolume);
        else if (w.size() == 2 && name == "effects") ok = readInt(w[1], 0, Settings::kMaxVolume, s.effectsVolume);
        else if (w.size() == 2 && name == "fullscreen") ok = readOnOff(w[1], s.fullscreen);
        else if (w.size() == 2 && name == "reduced-flashing") ok = readOnOff(w[1], s.reducedFlashing);
        else if (w.size() == 2 && name == "clear-bullets") ok = readOnOff(w[1], s.clearBullets);
        else if (w.size() == 2 + CB::kSlots && name == "key") {
            int c = indexOfName<CB::Control, CB::kControls>(w[1], &CB::controlName);
            ok = c >= 0;
            // `ok` is tested first, so an unknown control name (-1) does not reach the array; the
            // pad branch relies on && for the same.
            for (int slot = 0; ok && slot < CB::kSlots; ++slot)
                ok = readInt(w[2 + slot], CB::kNoKey, CB::kLastKey, keys[c][slot]);
        } else if (w.size() == 3 && name == "pad") {
            int c = indexOfName<CB::PadControl, CB::kPadControls>(w[1], &CB::padControlName);
            ok = c >= 0 && readInt(w[2], 0, CB::kLastButton, buttons[c]);
        }
        if (!ok) {
            // The quoted part is cut to 40 characters to keep the log line short.
            why = "line " + std::to_string(lineNumber) + " \"" + line.substr(0, 40) + "\" is not understood";
            return false;
        }
    }
    std::string refused;
    // Checked only after the last line, because rows may clash in passing: in a file that swaps
    // Slay and Pause, the first row alone conflicts with the other's default.
    if (!s.bindings.assign(keys, buttons, &refused)) {
        why = "its controls clash (" + refused + ")";
        return false;
    }
    out = s;
    return true;
}

// --- the shared settings -----------------------------------------------------------

GameSettings& GameSettings::shared()
{
    // Built on the first call and kept until the program ends.
    static GameSettings settings;
    return settings;
}

std::string GameSettings::filePath() { return engine::FileUtils::getInstance().getWritablePath() + kFileName; }

void GameSettings::load()
{
    // Set before the outcome is known, so loadOnce does not try again after a missing or damaged
    // file.
    loaded_ = true;
    settings_ = Settings();
    std::string path = filePath();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) {
        std::string text;
        char chunk[4096];
        std::size_t n = 0;
        // The size is tested before each append, so reading stops at most one chunk past the
        // limit. A file of exactly 65536 bytes passes; with one byte more the text grows to 65537
        // and is refused below.
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && static_cast<long>(text.size()) <= kLargestFile)
            text.append(chunk, n);
        std::fclose(file);
        std::string why;
        if (static_cast<long>(text.size()) > kLargestFile) why = "far too large for a settings file";
        // A size complaint skips the parser. When parsing fails, settings_ still holds the
        // defaults set above.
        if (!why.empty() || !parseSettings(text, settings_, why))
            engine::log("settings: %s: %s; the default settings are used", path.c_str(), why.c_str());
    }
    // A capture still waiting is dropped, since the bindings it was meant for have just been
    // replaced.
    capture_ = Capture{};
    changed();
    apply();
}

bool GameSettings::save() const
{
    // Written beside and then moved over the old file, so a crash mid-write
    // leaves the old settings, never half a file.
    std::string path = filePath();
    std::string part = path + ".new";
    std::string text = settingsText(settings_);
    std::FILE* file = std::fopen(part.c_str(), "wb");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered text may reach the disk only at fclose, so its failure counts as a failed write.
    if (file && std::fclose(file) != 0) ok = false;
    // Moved only once the new file is complete and closed; a failure before this point leaves the
    // old one in place.
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        engine::log("settings: cannot write %s (%s)", path.c_str(), std::strerror(errno));
        std::remove(part.c_str());
    }
    return ok;
}

// Pushes the sound switch and both volumes. Fullscreen is not switched from here, only from its
// setter.
void GameSettings::apply() const
{
    SoundManger::shareManger()->makeSound(settings_.soundOn);
    auto& audio = engine::Audio::getInstance();
    // The cast comes before the division: 35 becomes 0.35, where integer division would give 0.
    audio.setMusicVolume(static_cast<float>(settings_.musicVolume) / Settings::kMaxVolume);
    audio.setEffectsVolume(static_cast<float>(settings_.effectsVolume) / Settings::kMaxVolume);
}

void GameSettings::changed() { ++revision_; }

// The file and the audio engine are both left alone; only the values in memory go back.
void GameSettings::resetToDefaults()
{
    settings_ = Settings();
    capture_ = Capture{};
    captureResult_.clear();
    changed();
}

// The switch is passed on even when the setting already has this value, which brings the sound
// manager back in line if it differs. Counting and saving happen only on a real change.
void GameSettings::setSoundOn(bool on)
{
    SoundManger::shareManger()->makeSound(on);
    if (settings_.soundOn == on) return;
    settings_.soundOn = on;
    changed();
    save();
}

void GameSettings::setMusicVolume(int percent)
{
    // Clamped before use, so 130 plays and is stored as 100, and -5 as 0.
    percent = percent < 0 ? 0 : percent > Settings::kMaxVolume ? Settings::kMaxVolume : percent;
    engine::Audio::getInstance().setMusicVolume(static_cast<float>(percent) / Settings::kMaxVolume);
    if (settings_.musicVolume == percent) return;
    settings_.musicVolume = percent;
    changed();
    save();
}

// Works as setMusicVolume does, for the effects channel.
void GameSettings::setEffectsVolume(int percent)
{
    percent = percent < 0 ? 0 : percent > Settings::kMaxVolume ? Settings::kMaxVolume : percent;
    engine::Audio::getInstance().setEffectsVolume(static_cast<float>(percent) / Settings::kMaxVolume);
    if (settings_.effectsVolume == percent) return;
    settings_.effectsVolume = percent;
    changed();
    save();
}

void GameSettings::setFullscreen(bool on)
{
    // Called before the comparison, because the window can be switched without the setting: after
    // F11 it may be full while the setting says off. Without a handler the choice is just stored.
    if (fullscreenHandler_) fullscreenHandler_(on);
    if (settings_.fullscreen == on) return;
    settings_.fullscreen = on;
    changed();
    save();
}

// Nothing is pushed to the engine; the value is kept for code that asks reducedFlashing().
void GameSettings::setReducedFlashing(bool on)
{
    if (settings_.reducedFlashing == on) return;
    settings_.reducedFlashing = on;
    changed();
    save();
}

void GameSettings::setClearBullets(bool on)
{
    if (settings_.clearBullets == on) return;
    settings_.clearBullets = on;
    changed();
    save();
}

// The table does the checking. True means the key is bound in memory, even if save() could not
// write the file.
bool GameSettings::bindKey(ControlBindings::Control c, int slot, int key, std::string* why)
{
    if (!settings_.bindings.bindKey(c, slot, key, why)) return false;
    changed();
    save();
    return true;
}

bool GameSettings::bindPadButton(ControlBindings::PadControl c, int button, std::string* why)
{
    if (!settings_.bindings.bindPadButton(c, button, why)) return false;
    changed();
    save();
    return true;
}

// Only the controls go back; volumes and switches stay. A pending capture is dropped, so the next
// key is not bound over the fresh table.
void GameSettings::resetBindings()
{
    settings_.bindings.reset();
    capture_ = Capture{};
    captureResult_ = "CONTROLS RESET";
    changed();
    save();
}

// --- capture -----------------------------------------------------------------------

void GameSettings::captureKey(ControlBindings::Control c, int slot)
{
    // Replaces any capture already waiting, so at most one is pending. `control` is a plain int
    // because it holds either enum; `kind` tells which.
    capture_ = Capture{Capture::Key, c, slot};
    captureResult_ = std::string("PRESS A KEY FOR ") + ControlBindings::controlName(c);
    changed();
}

void GameSettings::capturePadButton(ControlBindings::PadControl c)
{
    capture_ = Capture{Capture::Pad, c, 0};
    captureResult_ = std::string("PRESS A PAD BUTTON FOR ") + ControlBindings::padControlName(c);
    changed();
}

// The kind must be tested too: an idle capture has control 0 and slot 0, which would otherwise
// look like UP's first slot waiting.
bool GameSettings::isCapturingKey(ControlBindings::Control c, int slot) const
{
    return capture_.kind == Capture::Key && capture_.control == c && capture_.slot == slot;
}

bool GameSettings::isCapturingPad(ControlBindings::PadControl c) const
{
    return capture_.kind == Capture::Pad && capture_.control == c;
}

namespace {
// The same code as Escape in ControlBindings.cpp, whose constants are local to that file.
constexpr int kEscapeKey = 41;
} // namespace

// With Slay waiting, J (13) binds and leaves "SLAY: J", while P (19) leaves "REFUSED: P already
// plays PAUSE". Both return true, so the game does not act on the key.
bool GameSettings::offerKey(int key)
{
    if (!isCapturing()) return false;
    if (capture_.kind != Capture::Key) {
        // Waiting for a pad button: Escape gives up, other keys play as usual.
        if (key != kEscapeKey) return false;
        cancelCapture();
        captureResult_ = "NOT CHANGED";
        changed();
        return true;
    }
    // Control and slot are copied out first, since cancelCapture clears them. The capture ends
    // whatever the key was; after a refusal it has to be armed again.
    auto control = static_cast<ControlBindings::Control>(capture_.control);
    int slot = capture_.slot;
    cancelCapture();
    std::string why;
    // Escape is caught before bindKey, which would report it as refused for being reserved.
    if (key == kEscapeKey) captureResult_ = "NOT CHANGED";
    else if (bindKey(control, slot, key, &why))
        captureResult_ = std::string(ControlBindings::controlName(control)) + ": " + ControlBindings::keyName(key);
    else captureResult_ = "REFUSED: " + why;
    // bindKey counts a change only when it succeeds, and before the message is set; this one makes
    // the new message show in every case.
    changed();
    return true;
}

// A button pressed while a key is awaited is not taken and leaves that capture waiting. No button
// cancels: a d-pad press is refused and ends the capture, and giving up is done with Escape
// through offerKey.
bool GameSettings::offerPadButton(int button)
{
    if (capture_.kind != Capture::Pad) return false;
    auto control = static_cast<ControlBindings::PadControl>(capture_.control);
    cancelCapture();
    std::string why;
    if (bindPadButton(control, button, &why))
        captureResult_ = std::string("PAD ") + ControlBindings::padControlName(control) + ": " +
                         ControlBindings::padButtonName(button);
    else captureResult_ = "REFUSED: " + why;
    changed();
    return true;
}
