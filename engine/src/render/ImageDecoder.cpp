#include "render/ImageDecoder.h"

// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

#include "engine/render/Image.h"

namespace engine {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr std::size_t kRgbaBytes = 4;
// deflate packs at most this many bytes into one; a PNG smaller than its
// pixels divided by this cannot hold them, however it claims to.
constexpr unsigned long long kDeflateMaxRatio = 1032;
// Real progressive JPEGs use about ten scans; hundreds only stall the decoder.
constexpr int kMaxJpegScans = 100;
// Working memory libjpeg may take for one image (a progressive file keeps all
// its coefficients until the last scan).
constexpr long kMaxJpegWorkMemory = 256L << 20;

bool startsWith(const uint8_t* data, std::size_t size, const uint8_t* magic, std::size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

bool sizeAllowed(unsigned long long width, unsigned long long height, std::string& error)
{
    if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
        width * height <= static_cast<unsigned long long>(kMaxImagePixels))
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "a %llu x %llu image is refused (at most %d x %d pixels)", width, height,
                  kMaxImageSide, kMaxImageSide);
    error = text;
    return false;
}

// ---- PNG, through libpng's reader of a memory buffer, which stops with an
// error at the end of the buffer instead of reading past it.

bool decodePng(const uint8_t* data, std::size_t size, Image& out, std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = std::string("not a readable PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    bool ok = sizeAllowed(png.width, png.height, error);
    // The smallest rows a PNG can have: one filter byte and one bit a pixel.
    unsigned long long leastRaw = static_cast<unsigned long long>(png.height) * (1 + (png.width + 7ULL) / 8);
    if (ok && size * kDeflateMaxRatio < leastRaw) {
        error = "a PNG of " + std::to_string(size) + " bytes cannot hold " + std::to_string(png.width) + " x " +
                std::to_string(png.height) + " pixels";
        ok = false;
    }
    if (!ok) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // A 16-bit file without gamma information holds the same sRGB colours as
    // an 8-bit one; libpng would otherwise take it as linear and brighten it.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    out.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    return true;
}

// ---- JPEG, through libjpeg with a source that fails at the end of the
// bytes. libjpeg reports errors by longjmp, so the two functions that call
// into it hold no C++ objects that would need destroying.

struct JpegDecoder {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors; // libjpeg hands back a pointer to this member
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX];
};

JpegDecoder& decoderOf(j_common_ptr info)
{
    // `errors` points into the JpegDecoder that owns `info`.
    return *reinterpret_cast<JpegDecoder*>(reinterpret_cast<char*>(info->err) - offsetof(JpegDecoder, errors));
}

[[noreturn]] void jpegFail(j_common_ptr info)
{
    JpegDecoder& d = decoderOf(info);
    info->err->format_message(info, d.message);
    std::longjmp(d.failed, 1);
}

[[noreturn]] void jpegFailWith(j_common_ptr info, const char* why)
{
    JpegDecoder& d = decoderOf(info);
    std::snprintf(d.message, sizeof d.message, "%s", why);
    std::longjmp(d.failed, 1);
}

// Warnings about odd but decodable data are not worth a line each.
void jpegIgnoreMessage(j_common_ptr, int) {}

void jpegNothing(j_decompress_ptr) {}

// The whole file is in the buffer: asking for more means it is truncated.
boolean jpegNoMoreInput(j_decompress_ptr info)
{
    jpegFailWith(reinterpret_cast<j_common_ptr>(info), "the file ends early");
}

void jpegSkip(j_decompress_ptr info, long count)
{
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) > info->src->bytes_in_buffer)
        jpegFailWith(reinterpret_cast<j_common_ptr>(info), "the file ends early");
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void jpegCountScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        jpegFailWith(info, "too many scans");
}

void prepareJpeg(JpegDecoder& d, const uint8_t* data, std::size_t size)
{
    std::memset(&d, 0, sizeof d);
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = jpegFail;
    d.errors.emit_message = jpegIgnoreMessage;
    d.source.next_input_byte = data;
    d.source.bytes_in_buffer = size;
    d.source.init_source = jpegNothing;
    d.source.fill_input_buffer = jpegNoMoreInput;
    d.source.skip_input_data = jpegSkip;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = jpegNothing;
    d.progress.progress_monitor = jpegCountScans;
}

bool readJpegHeader(JpegDecoder& d)
{
    if (setjmp(d.failed)) return false;
    jpeg_create_decompress(&d.info);
    d.info.src = &d.source;
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = kMaxJpegWorkMemory;
    jpeg_read_header(&d.info, TRUE);
    return true;
}

// Room for one more row; the buffer grows as rows arrive, so a truncated file
// that claims a large image costs only the rows it really has.
uint8_t* jpegRow(Image& out, JDIMENSION row)
{
    std::size_t rowBytes = static_cast<std::size_t>(out.width) * kRgbaBytes;
    out.pixels.resize((static_cast<std::size_t>(row) + 1) * rowBytes);
    return out.pixels.data() + static_cast<std::size_t>(row) * rowBytes;
}

bool readJpegPixels(JpegDecoder& d, Image& out)
{
    if (setjmp(d.failed)) return false;
    d.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = jpegRow(out, d.info.output_scanline);
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

bool decodeJpeg(const uint8_t* data, std::size_t size, Image& out, std::string& error)
{
    JpegDecoder d;
    prepareJpeg(d, data, size);
    bool ok = readJpegHeader(d);
    if (!ok) error = std::string("not a readable JPEG: ") + d.message;
    ok = ok && sizeAllowed(d.info.image_width, d.info.image_height, error);
    if (ok) {
        out.width = static_cast<int>(d.info.image_width);
        ok = readJpegPixels(d, out);
        if (!ok) error = std::string("damaged JPEG: ") + d.message;
    }
    if (ok) out.height = static_cast<int>(d.info.image_height);
    jpeg_destroy_decompress(&d.info);
    return ok;
}

} // namespace

ImageFormat imageFormatOf(const uint8_t* data, std::size_t size)
{
    if (startsWith(data, size, kPngSignature, sizeof kPngSignature)) return ImageFormat::Png;
    if (startsWith(data, size, kJpegSignature, sizeof kJpegSignature)) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool decodeImage(const uint8_t* data, std::size_t size, Image& out, std::string& error)
{
    out = Image();
    bool ok = false;
    switch (imageFormatOf(data, size)) {
    case ImageFormat::Png: ok = decodePng(data, size, out, error); break;
    case ImageFormat::Jpeg: ok = decodeJpeg(data, size, out, error); break;
    case ImageFormat::Unknown: error = size == 0 ? "empty file" : "neither a PNG nor a JPEG"; break;
    }
    if (!ok) out = Image();
    return ok;
}

} // namespace engine
