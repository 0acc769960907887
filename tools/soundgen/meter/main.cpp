// soundmeter: reads a captured mix (raw signed 16-bit little-endian samples,
// as SDL's disk audio driver writes them) and prints how it measures: its
// loudness, true peak, sample peak and offset from the centre line.
//
//   soundmeter FILE [--channels N] [--rate HZ] [--from SECONDS] [--to SECONDS]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Meter.h"

namespace {
int usage()
{
    std::fprintf(stderr, "usage: soundmeter FILE [--channels N] [--rate HZ] [--from SECONDS] [--to SECONDS]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    std::string file = argv[1];
    int channels = 2, rate = 44100;
    double from = 0, to = -1;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        double value = std::atof(argv[i + 1]);
        if (name == "--channels" && value >= 1 && value <= 8) channels = static_cast<int>(value);
        else if (name == "--rate" && value >= 8000 && value <= 192000) rate = static_cast<int>(value);
        else if (name == "--from" && value >= 0) from = value;
        else if (name == "--to" && value > 0) to = value;
        else return usage();
    }
    if (argc % 2 != 0) return usage();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "soundmeter: cannot read %s\n", file.c_str());
        return 1;
    }
    // A second at a time: an hour's capture is read in the memory of one.
    auto frameBytes = static_cast<std::streamoff>(2 * channels);
    in.seekg(static_cast<std::streamoff>(from * rate) * frameBytes);
    long long framesLeft = to > 0 ? static_cast<long long>((to - from) * rate) : -1;
    soundgen::Meter meter(channels, rate);
    std::vector<char> bytes(static_cast<std::size_t>(rate * frameBytes));
    std::vector<float> samples;
    while (in && framesLeft != 0) {
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        auto frames = static_cast<long long>(in.gcount() / frameBytes);
        if (framesLeft > 0) frames = std::min(frames, framesLeft), framesLeft -= frames;
        samples.resize(static_cast<std::size_t>(frames * channels));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            auto lo = static_cast<unsigned char>(bytes[2 * i]), hi = static_cast<unsigned char>(bytes[2 * i + 1]);
            samples[i] = static_cast<float>(static_cast<std::int16_t>(lo | hi << 8)) / 32768.0f;
        }
        meter.add(samples.data(), static_cast<std::size_t>(frames));
    }
    soundgen::Reading r = meter.reading();
    std::printf("seconds %.1f\nloudness %.2f LUFS\ntrue-peak %.2f dBFS\nsample-peak %.2f dBFS\noffset %.6f\nworst-second-offset %.6f\n",
                r.seconds, r.loudness, r.truePeak, r.samplePeak, r.offset, r.worstSecondOffset);
    return 0;
}
