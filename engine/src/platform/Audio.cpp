#include "engine/platform/Audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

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

// A music track streamed from its Ogg Vorbis file, a buffer at a time as it
// plays, in the output's own rate and channels.
class MusicStream {
public:
    MusicStream() = default;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;
    ~MusicStream()
    {
        if (open_) ov_clear(&file_);
    }

    /// False, with the reason, when the file is missing, not Ogg Vorbis or
    /// not in the output's format.
    bool open(const std::string& path, int rate, int channels, bool loop, std::string& error)
    {
        if (ov_fopen(path.c_str(), &file_) != 0) {
            error = "not an Ogg Vorbis file";
            return false;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->rate != rate || info->channels != channels) {
            error = "not " + std::to_string(rate) + " Hz with " + std::to_string(channels) + " channels";
            return false;
        }
        loop_ = loop;
        return true;
    }

    /// Fills `frames` frames of 16-bit samples; silence once a track that
    /// does not loop has ended or the file fails.
    void read(Sint16* out, int frames, int channels)
    {
        auto wanted = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * sizeof(Sint16);
        auto* bytes = reinterpret_cast<char*>(out);
        std::size_t got = 0;
        while (got < wanted && !ended_) {
            int section = 0;
            long n = ov_read(&file_, bytes + got, static_cast<int>(wanted - got), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                             &section);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
                rewound_ = false;
            } else if (n == OV_HOLE) {
                continue; // a damaged page: the stream goes on after it
            } else if (n == 0 && loop_ && !rewound_) {
                rewound_ = true;
                if (ov_pcm_seek(&file_, 0) != 0) ended_ = true; // a track that cannot rewind ends
            } else {
                ended_ = true; // the end, an empty track, or a file that fails
            }
        }
        std::memset(bytes + got, 0, wanted - got);
    }

private:
    OggVorbis_File file_{};
    bool open_ = false;
    bool loop_ = false;
    bool ended_ = false;
    bool rewound_ = false; // rewound and nothing read since: an empty track must not spin
};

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
    SDL_AudioDeviceID id = 0;
    // Replaced only with the device locked: the mixing thread reads it.
    std::unique_ptr<MusicStream> music;
    std::atomic<bool> musicHeld{false};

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

    // The old track is closed after the device lets go of it.
    void swapMusic(std::unique_ptr<MusicStream> next)
    {
        SDL_LockAudioDevice(id);
        music.swap(next);
        SDL_UnlockAudioDevice(id);
    }
    void freeMusic() { swapMusic(nullptr); }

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

    // The mixing thread's work: the music decoded into the buffer, the
    // effects added over it, and the limiter.
    void finish(Sint16* stream, int frames)
    {
        int chunk = static_cast<int>(mix.size()) / channels;
        float musicLevel = musicGain.load(std::memory_order_relaxed) / 32768.0f;
        for (int done = 0; done < frames; done += chunk) {
            int n = std::min(chunk, frames - done);
            Sint16* io = stream + static_cast<std::ptrdiff_t>(done) * channels;
            std::size_t count = static_cast<std::size_t>(n * channels);
            if (music && !musicHeld.load(std::memory_order_relaxed)) music->read(io, n, channels);
            else std::memset(io, 0, count * sizeof(Sint16));
            for (std::size_t i = 0; i < count; ++i) mix[i] = io[i] * musicLevel;
            if (!effectsHeld.load(std::memory_order_relaxed)) addEffects(mix.data(), n);
            limiter.process(mix.data(), n);
            for (std::size_t i = 0; i < count; ++i) io[i] = static_cast<Sint16>(std::lrint(mix[i] * 32767.0f));
        }
        std::lock_guard<std::mutex> hold(clockLock);
        mixedFrames += frames;
        caughtUp.notify_all();
    }

    static void fill(void* self, Uint8* stream, int bytes)
    {
        auto* device = static_cast<Device*>(self);
        int frames = bytes / static_cast<int>(sizeof(Sint16)) / device->channels;
        device->finish(reinterpret_cast<Sint16*>(stream), frames);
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
    // SDL's disk driver otherwise writes at the pace of a real loudspeaker.
    if (followsGameClock_) setenv("SDL_DISKAUDIODELAY", "0", 0);
    // The device plays what the game mixes in this format; SDL converts it
    // for the machine's own if that differs.
    auto device = std::make_unique<Device>(kRate, kOutputChannels);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &Device::fill;
    want.userdata = device.get();
    std::string failure;
    {
        [[maybe_unused]] QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if ((device->id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0)) == 0) {
            failure = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        log("audio: no audio device (%s); the game stays silent", failure.c_str());
        return false;
    }
    device_ = device.release();
    device_->musicGain = musicVolume_;
    device_->effectsGain = effectsVolume_;
    paused_ = false;
    if (followsGameClock_) {
        device_->clockedDevice = device_->id;
        SDL_LockAudioDevice(device_->clockedDevice);
    }
    SDL_PauseAudioDevice(device_->id, 0);
    return true;
}

void Audio::close()
{
    if (!device_) return;
    device_->freeMusic(); // the device's last buffer carries effects only
    if (device_->clockedDevice) SDL_UnlockAudioDevice(device_->clockedDevice);
    {
        [[maybe_unused]] QuietStderr quiet;
        SDL_CloseAudioDevice(device_->id); // waits for the mixing thread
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

void Audio::unloadEffects()
{
    if (!device_) return;
    // Under the voices' lock: the mixing thread reads the clips they point at.
    std::lock_guard<std::mutex> hold(device_->voicesLock);
    for (Voice& v : device_->voices) v.clip = nullptr;
    device_->effects.clear();
}

void Audio::playMusic(const std::string& file, bool loop)
{
    ++musicStarted_;
    music_ = file;
    if (!device_) return;
    device_->freeMusic();
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    auto music = std::make_unique<MusicStream>();
    std::string error;
    if (!music->open(path, device_->rate, device_->channels, loop, error)) {
        log("audio: cannot load music \"%s\" (%s)", file.c_str(), error.c_str());
        return;
    }
    device_->swapMusic(std::move(music));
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
    device_->musicHeld = true;
}

void Audio::resumeAll()
{
    paused_ = false;
    if (!device_) return;
    device_->effectsHeld = false;
    device_->musicHeld = false;
}

} // namespace engine
