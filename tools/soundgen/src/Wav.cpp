#include "Wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace soundgen {

namespace {
// Low byte first, as WAV requires on any host; bits above the lower 16 are dropped.
void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// IMA ADPCM (the WAV format SDL_LoadWAV decodes to 16-bit samples): four bits
// a sample where plain PCM takes sixteen. Each block starts from a sample
// kept whole, so an error never carries past its block. SDL drops a last block
// that is not full, so the block size is chosen per sound to fit it with the
// fewest samples of silence after it.
constexpr unsigned kFormatImaAdpcm = 0x11;
constexpr unsigned kBlockHeaderBytes = 4;
constexpr unsigned kBlockWordBytes = 4; // a block's data comes in 32-bit words
constexpr unsigned kFewestWords = 128, kMostWords = 512;

struct BlockSize {
    unsigned bytes;
    std::size_t samples;
    std::size_t padding;
};

BlockSize blockFor(std::size_t samples)
{
    BlockSize best{0, 0, ~std::size_t{0}};
    for (unsigned words = kMostWords; words >= kFewestWords; --words) {
        std::size_t perBlock = words * kBlockWordBytes * 2 + 1;
        std::size_t padding = (perBlock - samples % perBlock) % perBlock;
        if (padding < best.padding) best = {kBlockHeaderBytes + words * kBlockWordBytes, perBlock, padding};
    }
    return best;
}

constexpr std::array<int, 89> kStep = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> kIndexChange = {-1, -1, -1, -1, 2, 4, 6, 8};

// The encoder runs the decoder's own steps, so it predicts what will be heard.
class AdpcmState {
public:
    unsigned encode(int sample)
    {
        int step = kStep[static_cast<std::size_t>(index_)];
        int diff = sample - predicted_;
        unsigned nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        for (unsigned bit = 4; bit > 0; bit >>= 1) {
            if (diff >= step) {
                nibble |= bit;
                diff -= step;
            }
            step >>= 1;
        }
        decode(nibble);
        return nibble;
    }
    void restart(int sample) { predicted_ = sample; }
    int predicted() const { return predicted_; }
    int index() const { return index_; }

private:
    void decode(unsigned nibble)
    {
        int step = kStep[static_cast<std::size_t>(index_)];
        int delta = step >> 3;
        if (nibble & 4) delta += step;
        if (nibble & 2) delta += step >> 1;
        if (nibble & 1) delta += step >> 2;
        predicted_ = std::clamp(predicted_ + ((nibble & 8) ? -delta : delta), -32768, 32767);
        index_ = std::clamp(index_ + kIndexChange[nibble & 7], 0, static_cast<int>(kStep.size()) - 1);
    }
    int predicted_ = 0;
    int index_ = 0;
};

std::vector<int> toInt16(const Sound& sound)
{
    std::vector<int> out;
    out.reserve(sound.samples.size());
    for (float v : sound.samples) out.push_back(static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

// The blocks of a mono sound, padded with silence to whole blocks, and in
// `heard` what the decoder makes of them.
std::vector<unsigned char> encodeBlocks(std::vector<int> pcm, const BlockSize& block, std::vector<int>& heard)
{
    pcm.resize(pcm.size() + block.padding, 0);
    std::vector<unsigned char> out;
    heard.clear();
    AdpcmState state;
    auto encode = [&](int sample) {
        unsigned nibble = state.encode(sample);
        heard.push_back(state.predicted());
        return nibble;
    };
    for (std::size_t first = 0; first < pcm.size(); first += block.samples) {
        state.restart(pcm[first]);
        put16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(pcm[first]))));
        out.push_back(static_cast<unsigned char>(state.index()));
        out.push_back(0);
        heard.push_back(pcm[first]);
        for (std::size_t i = first + 1; i < first + block.samples; i += 2) {
            unsigned low = encode(pcm[i]);
            unsigned high = encode(pcm[i + 1]);
            out.push_back(static_cast<unsigned char>(low | (high << 4)));
        }
    }
    return out;
}

// ADPCM's error follows the waveform: small on tones and sweeps, as loud as
// the signal on noise (whose highs it dulls). Below this ratio of signal to
// error the sound stays 16-bit PCM; so does one whose step has not settled by
// its last sample, which would then end on a click.
constexpr double kAdpcmCleanDb = 25.0;
constexpr int kQuietEnd = 64; // of 32767

double signalToErrorDb(const std::vector<int>& pcm, const std::vector<int>& heard)
{
    double signal = 0, error = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        signal += static_cast<double>(pcm[i]) * pcm[i];
        error += static_cast<double>(heard[i] - pcm[i]) * (heard[i] - pcm[i]);
    }
    return error > 0 ? 10 * std::log10(signal / error) : 1e9;
}

bool save(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<unsigned char> pcmWav(const std::vector<int>& pcm)
{
    constexpr unsigned kBytesPerSample = 2;
    auto dataBytes = static_cast<std::uint32_t>(pcm.size() * kBytesPerSample);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * kBytesPerSample);
    put16(out, kBytesPerSample);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int s : pcm) put16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
    return out;
}

std::vector<unsigned char> adpcmWav(const std::vector<int>& pcm, const BlockSize& block, const std::vector<unsigned char>& blocks)
{
    auto dataBytes = static_cast<std::uint32_t>(blocks.size());
    constexpr std::uint32_t kFmtBytes = 20, kFactBytes = 4;
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    put32(out, 4 + (8 + kFmtBytes) + (8 + kFactBytes) + (8 + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, kFmtBytes);
    put16(out, kFormatImaAdpcm);
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, static_cast<std::uint32_t>(kRate * block.bytes / block.samples));
    put16(out, block.bytes);
    put16(out, 4); // bits a sample
    put16(out, 2); // what follows: the samples of a block
    put16(out, static_cast<unsigned>(block.samples));
    putTag(out, "fact"); // the samples without the padding, for decoders that heed it
    put32(out, kFactBytes);
    put32(out, static_cast<std::uint32_t>(pcm.size()));
    putTag(out, "data");
    put32(out, dataBytes);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}
} // namespace

bool writeWav(const std::string& path, const Sound& sound)
{
    std::vector<int> pcm = toInt16(sound), heard;
    BlockSize block = blockFor(pcm.size());
    std::vector<unsigned char> blocks = encodeBlocks(pcm, block, heard);
    bool quietEnd = !pcm.empty();
    for (std::size_t i = pcm.empty() ? heard.size() : pcm.size() - 1; i < heard.size(); ++i)
        quietEnd = quietEnd && std::abs(heard[i] - pcm.back()) <= kQuietEnd;
    bool clean = quietEnd && signalToErrorDb(pcm, heard) >= kAdpcmCleanDb;
    return save(path, clean ? adpcmWav(pcm, block, blocks) : pcmWav(pcm));
}

} // namespace soundgen
