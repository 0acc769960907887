#include "effects/SoundManger.h"

namespace {

SoundManger* instance = nullptr;

// Shared by every caller and every manager instance: the windows belong to
// the sounds, not to whoever asks for them.
float shortTimer = 0.0f;
float longTimer = 0.0f;

const float kShortWindow = 0.1f;
const float kLongWindow = 0.2f;

// Accepts a request when its window has run out, and starts the window again.
bool passWindow(float& timer, float window)
{
    if (timer < window) return false;
    timer = 0.0f;
    return true;
}

} // namespace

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

bool SoundManger::playSound(int id, bool flag)
{
    if (!enabled) return false;
    // Fire (4) and the lock-on beam (11) are asked for every frame.
    if (id == 4 || id == 11) return passWindow(longTimer, kLongWindow);
    // Hits, coins and explosions (1, 3, 7, 9) come in bursts.
    if (id == 1 || id == 3 || id == 7 || id == 9) return passWindow(shortTimer, kShortWindow);
    return true;
}

void SoundManger::playMusic(int id) {}

void SoundManger::update(float dt)
{
    shortTimer += dt;
    longTimer += dt;
}

void SoundManger::makeSound(bool on)
{
    if (enabled != on) enabled = on;
}

void SoundManger::stopAllSound() {}

float SoundManger::getShortTimer() { return shortTimer; }

float SoundManger::getLongTimer() { return longTimer; }
