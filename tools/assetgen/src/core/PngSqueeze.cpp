/*
 * Shrinks a PNG held in memory without changing its pixels. The picture is decoded to raw rows
 * once, then encoded repeatedly with different filter and compression settings, and the smallest
 * result is kept. Both directions run libpng over byte vectors through small callbacks, and a
 * libpng error jumps back into decode or encode, which frees its structures and returns false.
 */
#include "core/PngSqueeze.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace assetgen {

namespace {

struct Pixels {
    png_uint_32 width = 0, height = 0;
    int colorType = 0;
    std::vector<unsigned char> rows; // height rows of rowBytes each
    std::size_t rowBytes = 0;
};

// A read cursor over bytes owned by the caller; `at` is the offset of the next unread byte.
struct Reading {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in decode, so the copy below never reads
    // past the end.
    if (r->at + count > r->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, r->bytes->data() + r->at, count);
    r->at += count;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

// The raw rows of an 8-bit RGB or RGBA PNG without interlacing (what cairo
// writes); false for anything else, which is then kept as it is.
bool decode(const std::vector<unsigned char>& bytes, Pixels& px)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // `reading` and `rowPointers` are declared before setjmp so that they are still in scope after
    // a jump back and are released normally on return.
    Reading reading{&bytes, 0};
    std::vector<png_bytep> rowPointers;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &reading, readFromMemory);
    png_read_info(png, info);
    int depth = 0, interlace = 0;
    png_get_IHDR(png, info, &px.width, &px.height, &depth, &px.colorType, &interlace, nullptr, nullptr);
    bool plain = depth == 8 && interlace == PNG_INTERLACE_NONE &&
                 (px.colorType == PNG_COLOR_TYPE_RGB || px.colorType == PNG_COLOR_TYPE_RGBA);
    if (plain) {
        // No conversions are requested, so a row holds the stored samples: 3 bytes a pixel for
        // RGB, 4 for RGBA.
        px.rowBytes = png_get_rowbytes(png, info);
        px.rows.resize(px.rowBytes * px.height);
        rowPointers.resize(px.height);
        for (png_uint_32 y = 0; y < px.height; ++y) rowPointers[y] = px.rows.data() + y * px.rowBytes;
        png_read_image(png, rowPointers.data());
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return plain;
}

// Appends to `out`, which may hold a partial file after a failure, so the caller clears it before
// each try and ignores it on false.
bool encode(const Pixels& px, int filters, int strategy, std::vector<unsigned char>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rowPointers(px.height);
    for (png_uint_32 y = 0; y < px.height; ++y)
        rowPointers[y] = const_cast<png_bytep>(px.rows.data() + y * px.rowBytes);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, writeToMemory, flushNothing);
    png_set_IHDR(png, info, px.width, px.height, 8, px.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_mem_level(png, MAX_MEM_LEVEL);
    png_set_compression_strategy(png, strategy);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<unsigned char> smallestPng(const std::vector<unsigned char>& png)
{
    Pixels px;
    if (!decode(png, px)) return png;
    // Starting from the input means the result is never larger than what came in.
    std::vector<unsigned char> best = png, trial;
    // Two filter choices times four strategies make eight tries, since which pair packs best
    // depends on the picture.
    for (int filters : {PNG_FILTER_NONE, PNG_ALL_FILTERS})
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, Z_HUFFMAN_ONLY}) {
            trial.clear();
            // Only a strictly smaller result replaces the best. The swap avoids a copy and leaves
            // the old best in `trial`, to be cleared on the next round.
            if (encode(px, filters, strategy, trial) && trial.size() < best.size()) best.swap(trial);
        }
    return best;
}

} // namespace assetgen
