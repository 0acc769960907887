/*
 * Writes images and text below one root folder, creating parent folders first. Each write passes
 * its result to one place, which lists the file or counts and reports the failure, so callers can
 * check once at the end.
 */
#include "core/Output.h"

#include <cstdio>

#include "core/PlistWriter.h"

namespace assetgen {

void Output::done(const std::string& relative, bool ok)
{
    if (ok) {
        written_.push_back(relative);
    } else {
        ++failures_;
        std::fprintf(stderr, "assetgen: cannot write %s\n", pathOf(relative).c_str());
    }
}

void Output::png(const std::string& relative, const Surface& s)
{
    bool ok = makeParentDirs(pathOf(relative)) && s.savePng(pathOf(relative));
    done(relative, ok);
}

void Output::jpeg(const std::string& relative, const Surface& s, int quality)
{
    bool ok = makeParentDirs(pathOf(relative)) && s.saveJpeg(pathOf(relative), quality, Color(0, 0, 0));
    done(relative, ok);
}

void Output::text(const std::string& relative, const std::string& contents)
{
    done(relative, writeTextFile(pathOf(relative), contents));
}

} // namespace assetgen
