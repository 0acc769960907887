/*
 * Checks that font names resolve to regular files on disk and that opened fonts are shared per
 * file and size. The tests work on one shared FontCache instance, so the counting test purges it
 * first; otherwise fonts opened earlier would add to its totals. The machine running them needs a
 * font that "Arial" can resolve to.
 */
#include "label/FontCache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/LogCapture.h"

using engine::FontCache;

namespace {

bool isFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(FontCache, FamiliesResolveToInstalledFontFiles)
{
    FontCache& fonts = FontCache::getInstance();
    std::string arial = fonts.resolve("Arial");
    // A hard stop, because this path is both an input and the expected answer further down.
    ASSERT_TRUE(isFile(arial)) << "\"Arial\" gave \"" << arial << "\"";
    struct Case {
        const char* name;
        std::string fontName;
    } cases[] = {
        {"family name", "Arial"},
        {"a font file given by path", arial},
        {"a missing font file falls back to its family", "fonts/Arial.ttf"},
        {"an unknown family still gets the default face", "No Such Family Anywhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = fonts.resolve(c.fontName);
        EXPECT_TRUE(isFile(path)) << path;
    }
    EXPECT_EQ(fonts.resolve(arial), arial) << "an existing file is used as it is";
    EXPECT_EQ(fonts.resolve("fonts/Arial.ttf"), arial);
}

TEST(FontCache, EachFileAndSizeIsOpenedOnce)
{
    FontCache& fonts = FontCache::getInstance();
    fonts.purge();
    TTF_Font* a20 = fonts.font("Arial", 20);
    ASSERT_NE(a20, nullptr);
    EXPECT_EQ(fonts.font("Arial", 20), a20);
    EXPECT_EQ(fonts.font(fonts.resolve("Arial"), 20), a20) << "same file, same size, same font";
    TTF_Font* a30 = fonts.font("Arial", 30);
    ASSERT_NE(a30, nullptr);
    EXPECT_NE(a30, a20);
    // Four requests so far name two distinct pairs: the same file at sizes 20 and 30.
    EXPECT_EQ(fonts.openFontCount(), 2u);
    fonts.purge();
    EXPECT_EQ(fonts.openFontCount(), 0u);
}

} // namespace
