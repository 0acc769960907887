#include "Ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace soundgen {

namespace {
// About 64 kbit/s for stereo music: below 16 kHz (all but a trace of what the
// synthesizer makes) each band keeps its level within 1 dB of the source.
constexpr float kQuality = 0.0f;
// A fixed stream serial number, where encoders usually draw a random one,
// so the file is the same on every run.
constexpr int kSerial = 0x57534731;
constexpr int kFramesPerWrite = 1024;

class OggFile {
public:
    explicit OggFile(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
    ~OggFile()
    {
        if (f_) std::fclose(f_);
    }
    bool isOpen() const { return f_ != nullptr; }
    void put(const ogg_page& page)
    {
        ok_ = ok_ && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f_) == static_cast<std::size_t>(page.header_len);
        ok_ = ok_ && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f_) == static_cast<std::size_t>(page.body_len);
    }
    bool close()
    {
        bool closed = std::fclose(f_) == 0;
        f_ = nullptr;
        return closed && ok_;
    }

private:
    std::FILE* f_;
    bool ok_ = true;
};

struct Encoder {
    // Zeroed, so clearing what was never set up is harmless.
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};

    Encoder() { vorbis_info_init(&info); }
    ~Encoder()
    {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // Sends every packet the encoder has ready into the stream, and full pages to the file.
    void drain(OggFile& out)
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) out.put(page);
            }
        }
    }
};
} // namespace

bool writeOgg(const std::string& path, const Sound& sound)
{
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, sound.channels, kRate, kQuality) != 0) return false;
    vorbis_comment_init(&e.comment);
    vorbis_comment_add_tag(&e.comment, "TITLE", "Wingstorm");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kSerial);
    OggFile out(path);
    if (!out.isOpen()) return false;

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) out.put(page); // audio starts on a page of its own

    std::size_t frames = sound.frames(), channels = static_cast<std::size_t>(sound.channels);
    for (std::size_t at = 0; at < frames; at += kFramesPerWrite) {
        int n = static_cast<int>(std::min<std::size_t>(kFramesPerWrite, frames - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, n);
        for (int f = 0; f < n; ++f)
            for (std::size_t c = 0; c < channels; ++c)
                buffer[c][f] = sound.samples[(at + static_cast<std::size_t>(f)) * channels + c];
        vorbis_analysis_wrote(&e.dsp, n);
        e.drain(out);
    }
    vorbis_analysis_wrote(&e.dsp, 0); // the end of the stream
    e.drain(out);
    while (ogg_stream_flush(&e.stream, &page)) out.put(page);
    return out.close();
}

} // namespace soundgen
