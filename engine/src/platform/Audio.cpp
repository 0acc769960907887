#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "platform/Limiter.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
// Effects are placed left and right; the music has width of its own.
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a shot is heard with its flash.
constexpr int kBufferFrames = 1024;
constexpr int kVoices = Audio::kFrequentChannels + Audio::kEventChannels;
// A voice number packs the voice with the count of plays on it, so a voice
// that ended and whose place went to another effect reads as ended.
constexpr int kVoiceSpan = 64;
static_assert(kVoices <= kVoiceSpan, "a voice number holds its voice");

// How far a pan moves an effect: at the very edge the far speaker still plays
// it at 40 %, about 8 dB down, so nothing sounds in one ear only.
constexpr float kPanDepth = 0.6f;
// Music and effects are mixed in floating point, where nothing clips, and
// the sum is turned down only where it would pass the ceiling: 1.5 dB under
// full scale leaves room for the peaks between samples.
constexpr float kCeiling = 0.8414f; // -1.5 dBFS
constexpr double kLookaheadSeconds = 0.003;
constexpr double kReleaseSeconds = 0.25;
// How long a game that follows the mix waits for it before giving up.
constexpr auto kClockPatience = std::chrono::seconds(2);

int firstVoice(Audio::Group group) { return group == Audio::Group::Frequent ? 0 : Audio::kFrequentChannels; }
int voiceCount(Audio::Group group)
{
    return group == Audio::Group::Frequent ? Audio::kFrequentChannels : Audio::kEventChannels;
}


// The audio library and the system's sound servers write their own
// complaints to stderr while a device opens (a machine with no sound card
// has several); the player's terminal gets the game's one line instead.
class QuietStderr {
public:
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    QuietStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }

private:
    int saved_ = -1;
#endif
};

// A loaded effect: mono 16-bit samples at the output rate, half the memory of
// a stereo copy; the pan is applied as it is mixed.
struct Clip {
    std::vector<Sint16> samples;
};

std::unique_ptr<Clip> loadClip(const std::string& path, int rate)
{
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, rate) < 0) {
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    int converted = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
    auto clip = std::make_unique<Clip>();
    clip->samples.resize(static_cast<std::size_t>(converted) / sizeof(Sint16));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(Sint16));
    return clip;
}

struct Voice {
    const Clip* clip = nullptr; // null when silent
    std::size_t at = 0;
    float left = 1, right = 1;
    long startedAt = 0; // the order effects started in, to cut the oldest
    long plays = 0;
};
} // namespace

struct Audio::Device {
    int rate = kRate;
    int channels = kOutputChannels;
    // By the name the game asks for: a play of a loaded effect builds no path.
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> effects;
    Mix_Music* music = nullptr;

    // Shared with the mixing thread.
    std::mutex voicesLock;
    std::array<Voice, kVoices> voices{};
    long starts = 0;
    std::atomic<float> musicGain{1.0f};
    std::atomic<float> effectsGain{1.0f};
    std::atomic<bool> effectsHeld{false};
    Limiter limiter;
    std::vector<float> mix;

    // Following the game's clock: the game holds the device while it plays
    // a frame and lets the mix run until it has caught up.
    SDL_AudioDeviceID clockedDevice = 0;
    std::mutex clockLock;
    std::condition_variable caughtUp;
    long long mixedFrames = 0;
    double gameFrames = 0;

    Device(int outRate, int outChannels)
        : rate(outRate), channels(outChannels), limiter(outRate, outChannels, kCeiling, kLookaheadSeconds, kReleaseSeconds),
          mix(static_cast<std::size_t>(kBufferFrames * outChannels))
    {
    }

    const Clip* effect(const std::string& file)
    {
        auto it = effects.find(file);
        if (it != effects.end()) return it->second.get();
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        std::unique_ptr<Clip> clip = loadClip(path, rate);
        if (!clip) log("audio: cannot load effect \"%s\" (%s)", file.c_str(), SDL_GetError());
        const Clip* loaded = clip.get();
        effects[file] = std::move(clip); // a missing file is reported once
        return loaded;
    }

    // A silent voice of the group, or the group's oldest, cut short.
    int voiceFor(Audio::Group group)
    {
        int first = firstVoice(group), last = first + voiceCount(group);
        int oldest = first;
        for (int v = first; v < last; ++v) {
            if (!voices[static_cast<std::size_t>(v)].clip) return v;
            if (voices[static_cast<std::size_t>(v)].startedAt < voices[static_cast<std::size_t>(oldest)].startedAt) oldest = v;
        }
        return oldest;
    }

    void freeMusic()
    {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }

    void addEffects(float* out, int frames)
    {
        float gain = effectsGain.load(std::memory_order_relaxed) / 32768.0f;
        std::lock_guard<std::mutex> hold(voicesLock);
        for (Voice& v : voices) {
            if (!v.clip) continue;
            std::size_t n = std::min(static_cast<std::size_t>(frames), v.clip->samples.size() - v.at);
            const Sint16* s = v.clip->samples.data() + v.at;
            float l = v.left * gain, r = v.right * gain;
            if (channels == 1) {
                float m = (l + r) * 0.5f;
                for (std::size_t f = 0; f < n; ++f) out[f] += s[f] * m;
            } else {
                for (std::size_t f = 0; f < n; ++f) {
                    out[f * static_cast<std::size_t>(channels)] += s[f] * l;
                    out[f * static_cast<std::size_t>(channels) + 1] += s[f] * r;
                }
            }
            v.at += n;
            if (v.at >= v.clip->samples.size()) v.clip = nullptr;
        }
    }

    // The mixing thread's last step: the music SDL_mixer has decoded into
    // the buffer, the effects added over it, and the limiter.
    void finish(Sint16* stream, int frames)
    {
        int chunk = static_cast<int>(mix.size()) / channels;
        float musicLevel = musicGain.load(std::memory_order_relaxed) / 32768.0f;
        for (int done = 0; done < frames; done += chunk) {
            int n = std::min(chunk, frames - done);
            Sint16* io = stream + static_cast<std::ptrdiff_t>(done) * channels;
            std::size_t count = static_cast<std::size_t>(n * channels);
            for (std::size_t i = 0; i < count; ++i) mix[i] = io[i] * musicLevel;
            if (!effectsHeld.load(std::memory_order_relaxed)) addEffects(mix.data(), n);
            limiter.process(mix.data(), n);
            for (std::size_t i = 0; i < count; ++i) io[i] = static_cast<Sint16>(std::lrint(mix[i] * 32767.0f));
        }
        std::lock_guard<std::mutex> hold(clockLock);
        mixedFrames += frames;
        caughtUp.notify_all();
    }

    static void postMix(void* self, Uint8* stream, int bytes)
    {
        auto* device = static_cast<Device*>(self);
        int frames = bytes / static_cast<int>(sizeof(Sint16)) / device->channels;
        device->finish(reinterpret_cast<Sint16*>(stream), frames);
    }

    ~Device() { freeMusic(); }
};

namespace {
// SDL_mixer does not say which device it opened; it is the one device of
// this process that is open.
SDL_AudioDeviceID openDevice()
{
    for (SDL_AudioDeviceID id = 1; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}
} // namespace

Audio& Audio::getInstance()
{
    static Audio audio;
    return audio;
}

Audio::~Audio() { close(); }

bool Audio::open()
{
    if (device_) return true;
    // SDL's disk driver otherwise writes at the pace of a real loudspeaker.
    if (followsGameClock_) setenv("SDL_DISKAUDIODELAY", "0", 0);
    std::string failure;
    {
        [[maybe_unused]] QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        log("audio: no audio device (%s); the game stays silent", failure.c_str());
        return false;
    }
    int rate = kRate, channels = kOutputChannels;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(0); // every effect is mixed here, after the music
    device_ = new Device(rate, std::max(1, channels));
    device_->musicGain = musicVolume_;
    device_->effectsGain = effectsVolume_;
    paused_ = false;
    if (followsGameClock_) {
        device_->clockedDevice = openDevice();
        if (device_->clockedDevice) SDL_LockAudioDevice(device_->clockedDevice);
        else log("audio: cannot follow the game's clock; the mix keeps its own time");
    }
    Mix_SetPostMix(&Device::postMix, device_);
    return true;
}

void Audio::close()
{
    if (!device_) return;
    device_->freeMusic();
    Mix_SetPostMix(nullptr, nullptr);
    if (device_->clockedDevice) SDL_UnlockAudioDevice(device_->clockedDevice);
    {
        [[maybe_unused]] QuietStderr quiet;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    delete device_;
    device_ = nullptr;
    music_.clear();
    paused_ = false;
}

bool Audio::isOpen() const { return device_ != nullptr; }

void Audio::advanceClock(double seconds)
{
    if (!device_ || !device_->clockedDevice) return;
    Device& d = *device_;
    d.gameFrames += seconds * d.rate;
    SDL_UnlockAudioDevice(d.clockedDevice);
    bool caughtUp = false;
    {
        std::unique_lock<std::mutex> wait(d.clockLock);
        caughtUp = d.caughtUp.wait_for(wait, kClockPatience, [&] { return d.mixedFrames >= d.gameFrames; });
    }
    if (!caughtUp) {
        log("audio: the mix stopped following the game's clock");
        d.clockedDevice = 0;
        return;
    }
    SDL_LockAudioDevice(d.clockedDevice);
}

void Audio::preloadEffect(const std::string& file)
{
    if (device_) device_->effect(file);
}

float Audio::leftGain(float pan) { return pan > 0 ? 1.0f - kPanDepth * std::min(pan, 1.0f) : 1.0f; }

float Audio::rightGain(float pan) { return pan < 0 ? 1.0f - kPanDepth * std::min(-pan, 1.0f) : 1.0f; }

int Audio::playEffect(const std::string& file, Group group, float pan)
{
    ++effectsPlayed_;
    if (!device_ || paused_) return -1;
    const Clip* clip = device_->effect(file);
    if (!clip || clip->samples.empty()) return -1;
    if (!std::isfinite(pan)) pan = 0;
    std::lock_guard<std::mutex> hold(device_->voicesLock);
    int index = device_->voiceFor(group);
    Voice& v = device_->voices[static_cast<std::size_t>(index)];
    v.clip = clip;
    v.at = 0;
    v.left = leftGain(pan);
    v.right = rightGain(pan);
    v.startedAt = ++device_->starts;
    ++v.plays;
    return static_cast<int>(v.plays * kVoiceSpan + index);
}

bool Audio::isVoicePlaying(int voice) const
{
    if (!device_ || voice < 0) return false;
    int index = voice % kVoiceSpan;
    if (index >= kVoices) return false;
    long plays = voice / kVoiceSpan;
    std::lock_guard<std::mutex> hold(device_->voicesLock);
    const Voice& v = device_->voices[static_cast<std::size_t>(index)];
    return v.plays == plays && v.clip != nullptr;
}

void Audio::stopEffects()
{
    if (!device_) return;
    std::lock_guard<std::mutex> hold(device_->voicesLock);
    for (Voice& v : device_->voices) v.clip = nullptr;
}

void Audio::playMusic(const std::string& file, bool loop)
{
    ++musicStarted_;
    music_ = file;
    if (!device_) return;
    device_->freeMusic();
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // Streamed: the file is decoded a buffer at a time as it plays.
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

void Audio::setMusicVolume(float v)
{
    if (!std::isfinite(v)) return;
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (device_) device_->musicGain = musicVolume_;
}

void Audio::setEffectsVolume(float v)
{
    if (!std::isfinite(v)) return;
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (device_) device_->effectsGain = effectsVolume_;
}

void Audio::pauseAll()
{
    paused_ = true;
    if (!device_) return;
    device_->effectsHeld = true;
    Mix_PauseMusic();
}

void Audio::resumeAll()
{
    paused_ = false;
    if (!device_) return;
    device_->effectsHeld = false;
    Mix_ResumeMusic();
}

} // namespace engine
