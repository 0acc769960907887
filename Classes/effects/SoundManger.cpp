#include "effects/SoundManger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "shell/DesignSize.h"

using engine::Audio;

namespace {

SoundManger* instance = nullptr;

// Shared by every caller and every manager instance: the windows belong to
// the sounds, not to whoever asks for them.
float shortTimer = 0.0f;
float longTimer = 0.0f;

const float kShortWindow = 0.1f;
const float kLongWindow = 0.2f;
// The width of the design screen, whose middle is heard in the middle.

// Accepts a request when its window has run out, and starts the window again.
bool passWindow(float& timer, float window)
{
    if (timer < window) return false;
    timer = 0.0f;
    return true;
}

// Shots, the beam's hum, hits and coins come all battle long; they get the
// audio service's small group of channels, so a volley can never take the
// channel an explosion or a fanfare is playing on.
Audio::Group groupOf(int id)
{
    return id == 1 || id == 3 || id == 4 || id == 11 ? Audio::Group::Frequent : Audio::Group::Event;
}

} // namespace

SoundManger::SoundManger()
{
    // Loaded up front, so the first explosion of a battle does not wait for its file.
    for (int id = 0; id <= kLastEffect; ++id) {
        effectFiles.push_back(effectFile(id));
        Audio::getInstance().preloadEffect(effectFiles.back());
    }
}

SoundManger* SoundManger::shareManger()
{
    if (!instance) instance = new SoundManger();
    return instance;
}

void SoundManger::purgeManger()
{
    delete instance;
    instance = nullptr;
}

std::string SoundManger::effectFile(int id)
{
    if (id < 0 || id > kLastEffect) return "";
    char name[32];
    std::snprintf(name, sizeof name, "sound/effect%02d.wav", id);
    return name;
}

std::string SoundManger::musicFile(int id)
{
    if (id < 0 || id >= kMusicTracks) return "";
    return "sound/music" + std::to_string(id) + ".ogg";
}

bool SoundManger::playSound(int id, bool flag)
{
    return request(id, 0.0f);
}

bool SoundManger::playSoundAt(int id, const engine::Vec2& where) { return request(id, panAt(where.x)); }

float SoundManger::panAt(float x)
{
    if (!std::isfinite(x)) return 0.0f;
    return std::clamp(2.0f * x / kDesignWidth - 1.0f, -1.0f, 1.0f);
}

bool SoundManger::request(int id, float pan)
{
    if (!enabled) return false;
    bool accepted = true;
    // Fire (4) and the lock-on beam (11) are asked for every frame.
    if (id == 4 || id == 11) accepted = passWindow(longTimer, kLongWindow);
    // Hits, coins and explosions (1, 3, 7, 9) come in bursts.
    else if (id == 1 || id == 3 || id == 7 || id == 9) accepted = passWindow(shortTimer, kShortWindow);
    if (!accepted) return false;
    if (id < 0 || id > kLastEffect) engine::log("SoundManger: no sound has id %d", id);
    else Audio::getInstance().playEffect(effectFiles[static_cast<std::size_t>(id)], groupOf(id), pan);
    return true;
}

void SoundManger::playMusic(int id)
{
    std::string file = musicFile(id);
    if (file.empty()) {
        engine::log("SoundManger: no music track has id %d", id);
        return;
    }
    musicTrack = id;
    Audio& audio = Audio::getInstance();
    // The same screen built again keeps its music running.
    if (enabled && audio.currentMusic() != file) audio.playMusic(file, true);
}

void SoundManger::update(float dt)
{
    shortTimer += dt;
    longTimer += dt;
}

void SoundManger::makeSound(bool on)
{
    if (enabled == on) return;
    enabled = on;
    Audio& audio = Audio::getInstance();
    if (!on) {
        audio.unloadEffects(); // a silent game holds no sound
        audio.stopMusic();
        return;
    }
    for (const std::string& file : effectFiles) audio.preloadEffect(file);
    if (musicTrack >= 0) audio.playMusic(musicFile(musicTrack), true);
}

void SoundManger::stopAllSound() { Audio::getInstance().stopEffects(); }

float SoundManger::getShortTimer() { return shortTimer; }

float SoundManger::getLongTimer() { return longTimer; }
