#pragma once
// Writing particle definition files for the emitter tests: the property-list
// text the editors save, and the gzip + base64 packing of embedded images.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace particle_files {

/// One dictionary entry: key and the XML of its value.
struct Entry {
    std::string key;
    std::string xml;
};

inline Entry real(const std::string& key, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "<real>%.9g</real>", value);
    return {key, buf};
}
inline Entry integer(const std::string& key, long value) { return {key, "<integer>" + std::to_string(value) + "</integer>"}; }
inline Entry text(const std::string& key, const std::string& value) { return {key, "<string>" + value + "</string>"}; }

/// A property-list document holding one dictionary of `entries`.
inline std::string plist(const std::vector<Entry>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& e : entries) out += "  <key>" + e.key + "</key>\n  " + e.xml + "\n";
    return out + "</dict>\n</plist>\n";
}

/// The entries of a plain gravity-mode emitter: `total` particles living
/// `life` seconds without variance, white, 8-point squares.
inline std::vector<Entry> gravityEmitter(long total, double life, double duration = -1)
{
    return {integer("maxParticles", total), real("duration", duration), real("particleLifespan", life),
            real("particleLifespanVariance", 0), real("angle", 90), real("angleVariance", 0),
            integer("blendFuncSource", 770), integer("blendFuncDestination", 1), real("startColorRed", 1),
            real("startColorGreen", 1), real("startColorBlue", 1), real("startColorAlpha", 1),
            real("finishColorRed", 1), real("finishColorGreen", 1), real("finishColorBlue", 1),
            real("finishColorAlpha", 1), real("startParticleSize", 8), real("finishParticleSize", 8),
            real("emitterType", 0), real("speed", 60), real("gravityx", 0), real("gravityy", 0)};
}

/// Appends to a copy of `base`.
inline std::vector<Entry> with(std::vector<Entry> base, const std::vector<Entry>& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

/// Compresses with gzip framing (`gzip` true) or zlib framing.
inline std::string compress(const std::string& raw, bool gzip)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, raw.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += digits[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace particle_files
