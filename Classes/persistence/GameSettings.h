#pragma once
#include <functional>
#include <string>

#include "persistence/ControlBindings.h"

// The player's choices on the options screen. Each is off or at full by
// default, so a new player gets the game as it always was.
struct Settings {
    /// Volumes, 0..100 percent.
    static constexpr int kMaxVolume = 100;

    bool soundOn = true;
    int musicVolume = kMaxVolume;
    int effectsVolume = kMaxVolume;
    bool fullscreen = false;
    /// No large flash or pulse faster than three a second; the same news shown calmly.
    bool reducedFlashing = false;
    /// Enemy bullets with heavier outlines and larger cores.
    bool clearBullets = false;
    ControlBindings bindings;

    bool operator==(const Settings& o) const;
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

/// The settings file's text: a first line naming the format, then one
/// "name value..." line per setting.
std::string settingsText(const Settings& s);
/// Reads settings text; false, with the reason, for text that is damaged or
/// of an unknown kind (then `out` is left as it was). Every line must be known.
bool parseSettings(const std::string& text, Settings& out, std::string& why);

// The settings of this run, kept in a file of their own beside the save
// database. Read once at start; each change through a setter is applied to the
// game at once and written straight back.
class GameSettings {
public:
    /// The file's name in the writable folder.
    static constexpr const char* kFileName = "settings.txt";
    /// With reduced flashing: no flash or pulse more often than this.
    static constexpr float kMaxCalmFlashesPerSecond = 3.0f;
    /// With reduced flashing: the opacity (of 255) of explosions, blasts and
    /// flashes, and of the steady low-life vignette.
    static constexpr int kCalmOpacity = 120;

    static GameSettings& shared();

    /// Reads the file (missing: defaults, silently; damaged or unknown:
    /// defaults and one log line) and applies the sound switch and volumes.
    void load();
    /// Writes the file; false (with a log line) when it cannot be written.
    bool save() const;
    /// Full path of the file.
    static std::string filePath();

    const Settings& get() const { return settings_; }
    bool reducedFlashing() const { return settings_.reducedFlashing; }
    bool clearBullets() const { return settings_.clearBullets; }
    const ControlBindings& bindings() const { return settings_.bindings; }

    void setSoundOn(bool on);
    void setMusicVolume(int percent);
    void setEffectsVolume(int percent);
    void setFullscreen(bool on);
    void setReducedFlashing(bool on);
    void setClearBullets(bool on);
    /// Rebinds; false (the reason in `why`) for a refused key, nothing changed.
    bool bindKey(ControlBindings::Control c, int slot, int key, std::string* why = nullptr);
    bool bindPadButton(ControlBindings::PadControl c, int button, std::string* why = nullptr);
    void resetBindings();

    /// The window's side of fullscreen: the host hands in what switches it and
    /// what tells whether it is on (F11 switches it too, without keeping it).
    void setFullscreenHandler(std::function<void(bool)> handler, std::function<bool()> query)
    {
        fullscreenHandler_ = std::move(handler);
        fullscreenQuery_ = std::move(query);
    }
    /// Whether the game fills the screen now (the setting, without a window).
    bool isFullscreenNow() const { return fullscreenQuery_ ? fullscreenQuery_() : settings_.fullscreen; }
    /// Reads the file unless it has been read already (the game's start on any host).
    void loadOnce()
    {
        if (!loaded_) load();
    }

    // --- waiting for the key or button to bind --------------------------------
    /// The next key press goes to control `c`'s slot instead of the game.
    void captureKey(ControlBindings::Control c, int slot);
    /// The next pad button goes to pad control `c`.
    void capturePadButton(ControlBindings::PadControl c);
    void cancelCapture() { capture_ = Capture{}; }
    bool isCapturing() const { return capture_.kind != Capture::None; }
    bool isCapturingKey(ControlBindings::Control c, int slot) const;
    bool isCapturingPad(ControlBindings::PadControl c) const;
    /// The host offers every fresh key press first: true when the capture took
    /// it (bound, refused, or Escape cancelling), so the game must not see it.
    bool offerKey(int key);
    bool offerPadButton(int button);
    /// What the last capture did ("SLAY: J" or why it was refused), for the screen.
    const std::string& lastCaptureResult() const { return captureResult_; }
    /// Counts changes, so a screen knows when to show them again.
    int revision() const { return revision_; }

    /// Back to defaults in memory (for tests and a fresh start), file untouched.
    void resetToDefaults();

private:
    GameSettings() = default;
    void apply() const;
    void changed();

    struct Capture {
        enum Kind { None, Key, Pad } kind = None;
        int control = 0;
        int slot = 0;
    };

    Settings settings_;
    Capture capture_;
    std::string captureResult_;
    int revision_ = 0;
    std::function<void(bool)> fullscreenHandler_;
    std::function<bool()> fullscreenQuery_;
    bool loaded_ = false;
};
