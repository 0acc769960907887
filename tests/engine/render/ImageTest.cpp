/*
 * Checks that image loading gives the right pixels for whole files and, for cut, foreign or
 * oversized input, returns false with a reason and leaves no pixels behind. SetUp writes one
 * pattern as PNG and as JPEG into a temporary directory and keeps the bytes of both, which the
 * tests load, shorten or patch. Two helpers make files whose headers claim a size their data does
 * not have. The last test loads through TextureCache, to see that the reason reaches the log.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;
using testing_support::TempDir;

namespace {

constexpr int kWidth = 24, kHeight = 16;

std::string fixture(const std::string& name)
{
    return std::string(WS_TEST_SOURCE_DIR) + "/tests/engine/render/fixtures/" + name;
}

// A file that cannot be opened gives an empty string rather than an error; SetUp tests jpeg_ for
// that.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Red follows x and green follows y, so swapped axes or shifted rows show up. At the far corner
// (23, 15) the values are 230, 225 and alpha 232, so no cast wraps around.
Color4B pattern(int x, int y)
{
    return Color4B(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 90, static_cast<uint8_t>(255 - x));
}

// A real JPEG of the same pattern, through the image library's encoder.
std::string jpegBytes(const TempDir& dir)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color4B c = pattern(x, y);
            // Rows are found by the surface's pitch, which may be larger than kWidth * 4.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            // JPEG stores no alpha, so the pattern's own is left out and the decoded image is
            // expected to be opaque.
            p[3] = 255;
        }
    std::string path = dir.file("pattern.jpg");
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. If saving
    // fails, the empty result stops the test in SetUp.
    EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return readBytes(path);
}

// Highest byte first, as PNG wants it: 5000 is 0x1388 and becomes 00 00 13 88.
void putBigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Appends length, type, data and checksum. The length counts the data alone, whereas the checksum
// covers type and data together. `type` must have four characters.
void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

// A well-formed PNG that claims `width` x `height` RGBA pixels over one tiny
// compressed row; correct checksums, so only the claim is wrong.
std::string pngClaiming(uint32_t width, uint32_t height)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    // The length is given because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    putChunk(png, "IHDR", header);
    // One filter byte and 16 pixels of four bytes: 65 bytes, whatever height is claimed.
    std::string row(1 + 4 * 16, '\0');
    uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(row.data()),
             static_cast<uLong>(row.size()));
    // compressBound gave the worst case; compress has since set packedSize to the real length, and
    // the unused tail must not get into the chunk.
    packed.resize(packedSize);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

// The JPEG with its frame header changed to claim `width` x `height`.
std::string jpegClaiming(std::string jpeg, uint16_t width, uint16_t height)
{
    // The marker of a baseline frame header. After its two bytes come a two-byte length and one
    // byte of precision, so the height starts at offset 5 and the width at 7.
    std::size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::writePng(dir_.file("pattern.png"), kWidth, kHeight, pattern));
        png_ = readBytes(dir_.file("pattern.png"));
        jpeg_ = jpegBytes(dir_);
        ASSERT_FALSE(jpeg_.empty());
    }

    TempDir dir_;
    std::string png_, jpeg_;
};

TEST_F(ImageTest, PngDecodesExactlyAndJpegClosely)
{
    Image png, jpeg;
    std::string error;
    ASSERT_TRUE(png.loadFile(dir_.file("pattern.png"), error)) << error;
    // The PNG goes in by path and the JPEG from memory, so both ways of loading are used.
    ASSERT_TRUE(jpeg.loadMemory(jpeg_.data(), jpeg_.size(), error)) << error;
    for (const Image* image : {&png, &jpeg}) {
        ASSERT_EQ(image->width, kWidth);
        ASSERT_EQ(image->height, kHeight);
        // Four bytes a pixel with no padding between rows, 24 * 16 * 4 = 1536, which the index
        // arithmetic below relies on.
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
            const uint8_t* p = &png.pixels[(y * kWidth + x) * 4];
            const uint8_t* j = &jpeg.pixels[(y * kWidth + x) * 4];
            Color4B want = pattern(x, y);
            ASSERT_EQ(Color4B(p[0], p[1], p[2], p[3]), want);
            // JPEG loses detail, so its colours only have to come within a tolerance of 12, while
            // the PNG must match exactly, alpha included.
            ASSERT_TRUE(testing_support::near(Color4B(j[0], j[1], j[2], j[3]), Color4B(want.r, want.g, want.b, 255), 12))
                << testing_support::describe(Color4B(j[0], j[1], j[2], j[3]));
        }
}

TEST_F(ImageTest, APngWhoseChunkRunsPastTheEndFailsAtOnce)
{
    // Its bKGD chunk claims far more bytes than the file has; the old reader
    // ignored the short reads and never returned.
    Image image;
    std::string error;
    // Returning at all is half of what is tested here; a reader that loops would never reach the
    // checks below.
    EXPECT_FALSE(image.loadFile(fixture("png-decoder-hang.png"), error));
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(image.pixels.empty());
}

TEST_F(ImageTest, TruncatedEmptyAndForeignBytesAreRefusedWithAReason)
{
    struct Case {
        std::string name;
        std::string bytes;
    };
    // The cuts fall at chosen places. Eight bytes are just the PNG signature; 20 add the header
    // chunk's length, type and width but not its height. Dropping the last two bytes of the JPEG
    // takes away its end marker alone.
    std::vector<Case> cases = {
        {"empty", ""},
        {"text", "this is not an image"},
        {"GIMP XCF", std::string("gimp xcf v011\0\0\0\x40\0\0\0\x40", 21) + std::string(64, '\xff')},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e12\" height=\"1e12\"><rect/></svg>"},
        {"GIF", "GIF89a\x10\x00\x10\x00\x80\x00\x00"},
        {"BMP", "BM" + std::string(60, '\0')},
        {"WebP", "RIFF\x20\0\0\0WEBPVP8 " + std::string(20, '\0')},
        {"PNG signature only", png_.substr(0, 8)},
        {"PNG cut in the header", png_.substr(0, 20)},
        {"PNG cut in the pixels", png_.substr(0, png_.size() / 2)},
        // The end chunk is 12 bytes; eight more reach into the compressed pixels.
        {"PNG cut in its last pixels", png_.substr(0, png_.size() - 20)},
        {"JPEG signature only", jpeg_.substr(0, 3)},
        {"JPEG cut in the tables", jpeg_.substr(0, 100)},
        {"JPEG cut in the pixels", jpeg_.substr(0, jpeg_.size() * 3 / 4)},
        {"JPEG without its end marker", jpeg_.substr(0, jpeg_.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new image and error text for each case, so nothing left by an earlier one can satisfy
        // the checks.
        Image image;
        std::string error;
        EXPECT_FALSE(image.loadMemory(c.bytes.data(), c.bytes.size(), error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST_F(ImageTest, AnImageClaimingTooManyPixelsIsRefusedBeforeAnyAreTaken)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // 5000 x 16 is only 80,000 pixels, far fewer than the 16,777,216 of 4096 x 4096, so it is
    // refused for its long side. 4096 x 4096 passes the size limit and fails for another reason:
    // the few compressed bytes cannot hold that many pixels.
    const Case cases[] = {
        {"PNG of 100000 x 100000", pngClaiming(100000, 100000), "100000 x 100000 image is refused"},
        {"PNG of 5000 x 16", pngClaiming(5000, 16), "5000 x 16 image is refused"},
        {"PNG of 4096 x 4096 in a few bytes", pngClaiming(4096, 4096), "cannot hold 4096 x 4096"},
        {"JPEG of 60000 x 60000", jpegClaiming(jpeg_, 60000, 60000), "60000 x 60000 image is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        EXPECT_FALSE(image.loadMemory(c.bytes.data(), c.bytes.size(), error));
        // The reason is compared too, so a case refused by the wrong check fails the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(image.pixels.empty());
    }
}

class ImageTextureTest : public testing_support::EngineTest {};

TEST_F(ImageTextureTest, TheTextureCacheLogsWhyATextureWasRefused)
{
    TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // addImage reads it.
    std::ofstream(dir.file("huge.png"), std::ios::binary) << pngClaiming(100000, 100000);
    testing_support::LogCapture logs;
    EXPECT_EQ(TextureCache::getInstance().addImage(dir.file("huge.png")), nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage(fixture("png-decoder-hang.png")), nullptr);
    // Each refusal is to be logged once: the first is found by the claimed size, the second by its
    // file name.
    EXPECT_EQ(logs.count("100000 x 100000 image is refused"), 1) << logs.text();
    EXPECT_EQ(logs.count("png-decoder-hang.png"), 1) << logs.text();
}

} // namespace
