#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
// Every effect and track is mono and nothing is panned: a mono mix holds the
// loaded effects at half the memory, and SDL spreads it over the speakers.
constexpr int kOutputChannels = 1;
// About 23 ms at 44.1 kHz: short enough that a shot is heard with its flash.
constexpr int kBufferFrames = 1024;
constexpr int kChannels = Audio::kFrequentChannels + Audio::kEventChannels;
// A voice number packs the channel with the count of plays on it, so a voice
// that ended and whose channel went to another effect reads as ended.
constexpr int kVoiceChannelSpan = 64;
static_assert(kChannels <= kVoiceChannelSpan, "a voice number holds its channel");

int groupTag(Audio::Group group) { return group == Audio::Group::Frequent ? 1 : 2; }
int firstChannel(Audio::Group group) { return group == Audio::Group::Frequent ? 0 : Audio::kFrequentChannels; }
int channelCount(Audio::Group group)
{
    return group == Audio::Group::Frequent ? Audio::kFrequentChannels : Audio::kEventChannels;
}
} // namespace

struct Audio::Device {
    // By the name the game asks for: a play of a loaded effect builds no path.
    std::map<std::string, Mix_Chunk*, std::less<>> effects;
    Mix_Music* music = nullptr;
    std::vector<long> playsOnChannel = std::vector<long>(kChannels, 0);
    // The order effects started in, per channel; the mixer's own clock counts
    // milliseconds, too coarse to tell a burst's sounds apart.
    std::vector<long> startedAt = std::vector<long>(kChannels, 0);
    long starts = 0;

    Mix_Chunk* effect(const std::string& file)
    {
        auto it = effects.find(file);
        if (it != effects.end()) return it->second;
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) log("audio: cannot load effect \"%s\" (%s)", file.c_str(), Mix_GetError());
        effects[file] = chunk; // a missing file is reported once
        return chunk;
    }

    // A free channel of the group, or the group's oldest, cut short.
    int channelFor(Audio::Group group)
    {
        int channel = Mix_GroupAvailable(groupTag(group));
        if (channel >= 0) return channel;
        int first = firstChannel(group), last = first + channelCount(group);
        channel = first;
        for (int c = first; c < last; ++c)
            if (startedAt[static_cast<std::size_t>(c)] < startedAt[static_cast<std::size_t>(channel)]) channel = c;
        Mix_HaltChannel(channel);
        return channel;
    }

    void freeMusic()
    {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }

    ~Device()
    {
        Mix_HaltChannel(-1);
        freeMusic();
        for (auto& entry : effects)
            if (entry.second) Mix_FreeChunk(entry.second);
    }
};

Audio& Audio::getInstance()
{
    static Audio audio;
    return audio;
}

Audio::~Audio() { close(); }

bool Audio::open()
{
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); the game stays silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        log("audio: no audio device (%s); the game stays silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_GroupChannels(0, kFrequentChannels - 1, groupTag(Group::Frequent));
    Mix_GroupChannels(kFrequentChannels, kChannels - 1, groupTag(Group::Event));
    device_ = new Device();
    paused_ = false;
    setMusicVolume(musicVolume_);
    setEffectsVolume(effectsVolume_);
    return true;
}

namespace {
float unitRange(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
int mixerVolume(float v) { return static_cast<int>(unitRange(v) * MIX_MAX_VOLUME + 0.5f); }
} // namespace

void Audio::setMusicVolume(float v)
{
    musicVolume_ = unitRange(v);
    if (device_) Mix_VolumeMusic(mixerVolume(v));
}

void Audio::setEffectsVolume(float v)
{
    effectsVolume_ = unitRange(v);
    if (device_) Mix_Volume(-1, mixerVolume(v));
}

void Audio::close()
{
    if (!device_) return;
    delete device_;
    device_ = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    music_.clear();
    paused_ = false;
}

bool Audio::isOpen() const { return device_ != nullptr; }

void Audio::preloadEffect(const std::string& file)
{
    if (device_) device_->effect(file);
}

int Audio::playEffect(const std::string& file, Group group)
{
    ++effectsPlayed_;
    if (!device_ || paused_) return -1;
    Mix_Chunk* chunk = device_->effect(file);
    if (!chunk) return -1;
    int channel = device_->channelFor(group);
    if (channel < 0 || Mix_PlayChannel(channel, chunk, 0) < 0) return -1;
    device_->startedAt[static_cast<std::size_t>(channel)] = ++device_->starts;
    long plays = ++device_->playsOnChannel[static_cast<std::size_t>(channel)];
    return static_cast<int>(plays * kVoiceChannelSpan + channel);
}

bool Audio::isVoicePlaying(int voice) const
{
    if (!device_ || voice < 0) return false;
    int channel = voice % kVoiceChannelSpan;
    if (channel >= kChannels) return false;
    long plays = voice / kVoiceChannelSpan;
    return device_->playsOnChannel[static_cast<std::size_t>(channel)] == plays && Mix_Playing(channel) != 0;
}

void Audio::stopEffects()
{
    if (device_) Mix_HaltChannel(-1);
}

void Audio::playMusic(const std::string& file, bool loop)
{
    ++musicStarted_;
    music_ = file;
    if (!device_) return;
    device_->freeMusic();
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    device_->music = Mix_LoadMUS(path.c_str());
    if (!device_->music) {
        log("audio: cannot load music \"%s\" (%s)", file.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(device_->music, loop ? -1 : 1) != 0) log("audio: cannot play music \"%s\" (%s)", file.c_str(), Mix_GetError());
    if (paused_) Mix_PauseMusic();
}

void Audio::stopMusic()
{
    music_.clear();
    if (device_) device_->freeMusic();
}

void Audio::pauseAll()
{
    paused_ = true;
    if (!device_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void Audio::resumeAll()
{
    paused_ = false;
    if (!device_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

} // namespace engine
