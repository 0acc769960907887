/*
 * Builds property-list text in memory and provides the file helpers used for output. Each element
 * goes through one line writer that indents by the current depth, so dictionaries must be opened
 * and closed in pairs, and every key must be followed by its value.
 */
#include "core/PlistWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace assetgen {

PlistWriter::PlistWriter()
{
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

void PlistWriter::line(const std::string& s)
{
    out_.append(static_cast<size_t>(depth_) * 4, ' ');
    out_ += s;
    out_ += '\n';
}

void PlistWriter::beginDict() { line("<dict>"); ++depth_; }
// Depth drops first, so the closing tag lines up with its opening one.
void PlistWriter::endDict() { --depth_; line("</dict>"); }
void PlistWriter::key(const std::string& k) { line("<key>" + xmlEscape(k) + "</key>"); }
void PlistWriter::string(const std::string& v) { line("<string>" + xmlEscape(v) + "</string>"); }
void PlistWriter::integer(long long v) { line("<integer>" + std::to_string(v) + "</integer>"); }

void PlistWriter::real(double v)
{
    char buf[64];
    // Whole values keep one decimal, so 3 is written as 3.0; others get six significant digits.
    if (v == std::floor(v) && std::fabs(v) < 1e9) std::snprintf(buf, sizeof buf, "%.1f", v);
    else std::snprintf(buf, sizeof buf, "%.6g", v);
    line(std::string("<real>") + buf + "</real>");
}

void PlistWriter::boolean(bool v) { line(v ? "<true/>" : "<false/>"); }

std::string PlistWriter::finish()
{
    // The closing tag goes on a copy, so calling this twice does not add it twice.
    std::string s = out_ + "</plist>\n";
    return s;
}

std::string xmlEscape(const std::string& s)
{
    std::string o;
    for (char c : s) {
        switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o += c;
        }
    }
    return o;
}

bool makeParentDirs(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p(path);
    // A folder that already exists is no error, and a bare file name needs none.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return !ec;
}

bool writeTextFile(const std::string& path, const std::string& text)
{
    if (!makeParentDirs(path)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(f);
}

} // namespace assetgen
