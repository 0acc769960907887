#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct Image;

// The game's art is PNG and JPEG only. Texture files come from disk and may
// be damaged, so decoding is bounded: the format is chosen by signature and
// nothing else reaches an image library, a short file fails instead of being
// read past its end, and the size an image claims is checked before any
// pixel memory is taken.

/// Widest (and tallest) image a texture may be; the game's atlases are 2048.
constexpr int kMaxImageSide = 4096;
/// Most pixels one image may hold (64 MB of RGBA).
constexpr long long kMaxImagePixels = 4096LL * 4096LL;

/// The formats the game decodes.
enum class ImageFormat { Unknown, Png, Jpeg };

/// The format named by the first bytes, or Unknown.
ImageFormat imageFormatOf(const uint8_t* data, std::size_t size);

/// Decodes PNG or JPEG bytes into straight-alpha RGBA rows, top first. False
/// with `error` set for any other bytes, a truncated or corrupt file, or an
/// image past kMaxImageSide / kMaxImagePixels; `out` is then left empty.
bool decodeImage(const uint8_t* data, std::size_t size, Image& out, std::string& error);

} // namespace engine
