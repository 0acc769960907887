/*
 * Reads a particle effect definition from a property list into ParticleSettings. Loading parses
 * the file and hands its dictionary to particleSettingsFromDictionary, which reads the look, the
 * motion and finally the texture into a local copy. The texture comes from a named file if
 * possible, otherwise from image data embedded as base64 and usually compressed. Only an
 * unreadable file, a root that is not a dictionary or a particle count of 0 makes loading fail;
 * other problems are logged or replaced by fallbacks.
 */
#include "engine/particles/ParticleSettings.h"

#include <zlib.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// An embedded texture is a small image; anything that inflates past this is
// a broken or hostile file, not art.
constexpr std::size_t kMaxEmbeddedImageBytes = 32u << 20;

// Kept as a double so that the requested count is compared before any narrowing.
constexpr double kMaxParticles = ParticleSettings::kMaxParticles;

// A number of the definition; NaN and infinities keep the fallback, so no
// particle is born at an impossible position, size or time.
float number(const PlistValue& dict, const char* key, float fallback = 0)
{
    float v = dict[key].asFloat(fallback);
    return std::isfinite(v) ? v : fallback;
}

// maxParticles, clamped to 0..kMaxParticles with a log line naming the file.
unsigned particleCount(const PlistValue& d, const std::string& fileName)
{
    // The range is checked while the value is still a double, because converting a negative or too
    // large one to unsigned is undefined. Infinity is clamped like any large number, and a
    // fraction is cut off: 12.9 becomes 12.
    double asked = d["maxParticles"].asDouble(0);
    if (std::isnan(asked) || asked < 0) {
        log("particles %s: maxParticles %g is not a count, read as 0", fileName.c_str(), asked);
        return 0;
    }
    if (asked > kMaxParticles) {
        log("particles %s: maxParticles %g is too many, clamped to %g", fileName.c_str(), asked, kMaxParticles);
        return static_cast<unsigned>(kMaxParticles);
    }
    return static_cast<unsigned>(asked);
}

// Builds the four keys from the prefix, such as "startColorRed"; each channel falls back on its
// own.
Color4F colour(const PlistValue& dict, const std::string& prefix, Color4F fallback)
{
    return {number(dict, (prefix + "Red").c_str(), fallback.r), number(dict, (prefix + "Green").c_str(), fallback.g),
            number(dict, (prefix + "Blue").c_str(), fallback.b), number(dict, (prefix + "Alpha").c_str(), fallback.a)};
}

void readLook(const PlistValue& d, const std::string& fileName, ParticleSettings& s)
{
    s.totalParticles = particleCount(d, fileName);
    s.duration = number(d, "duration", ParticleSettings::kDurationForever);
    s.life = number(d, "particleLifespan");
    s.lifeVar = number(d, "particleLifespanVariance");
    s.angle = number(d, "angle");
    s.angleVar = number(d, "angleVariance");
    // A missing key leaves the default blend factor of ParticleSettings in place, so the two
    // factors can be overridden separately.
    if (d.has("blendFuncSource")) s.blendFunc.src = static_cast<unsigned>(d["blendFuncSource"].asInt());
    if (d.has("blendFuncDestination")) s.blendFunc.dst = static_cast<unsigned>(d["blendFuncDestination"].asInt());
    s.startColor = colour(d, "startColor", {0, 0, 0, 0});
    s.startColorVar = colour(d, "startColorVariance", {0, 0, 0, 0});
    s.endColor = colour(d, "finishColor", {0, 0, 0, 0});
    s.endColorVar = colour(d, "finishColorVariance", {0, 0, 0, 0});
    s.startSize = number(d, "startParticleSize");
    s.startSizeVar = number(d, "startParticleSizeVariance");
    s.endSize = number(d, "finishParticleSize");
    s.endSizeVar = number(d, "finishParticleSizeVariance");
    s.posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    s.startSpin = number(d, "rotationStart");
    s.startSpinVar = number(d, "rotationStartVariance");
    s.endSpin = number(d, "rotationEnd");
    s.endSpinVar = number(d, "rotationEndVariance");
}

void readMotion(const PlistValue& d, const std::string& fileName, ParticleSettings& s)
{
    s.emitterMode = d["emitterType"].asInt(kParticleModeGravity);
    s.gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    s.speed = number(d, "speed");
    s.speedVar = number(d, "speedVariance");
    s.radialAccel = number(d, "radialAcceleration");
    s.radialAccelVar = number(d, "radialAccelVariance");
    s.tangentialAccel = number(d, "tangentialAcceleration");
    s.tangentialAccelVar = number(d, "tangentialAccelVariance");
    s.rotationIsDir = d["rotationIsDir"].asBool(false);
    // The particle starts at the maximum radius and ends at the minimum, so in radius mode it
    // normally moves inwards.
    s.startRadius = number(d, "maxRadius");
    s.startRadiusVar = number(d, "maxRadiusVariance");
    s.endRadius = number(d, "minRadius");
    s.endRadiusVar = number(d, "minRadiusVariance");
    s.rotatePerSecond = number(d, "rotatePerSecond");
    s.rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    int type = d["positionType"].asInt(0);
    // Any other value keeps the default position type.
    if (type == 1) s.positionType = ParticlePositionType::Relative;
    if (type == 2) s.positionType = ParticlePositionType::Grouped;
    // The unknown mode is logged but stored unchanged, so code that reads emitterMode can meet
    // values other than the two constants.
    if (s.emitterMode != kParticleModeGravity && s.emitterMode != kParticleModeRadius)
        log("particles %s: unknown emitterType %d, moving as gravity mode", fileName.c_str(), s.emitterMode);
}

// A named texture that exists and decodes; the definition's folder comes
// first, because editors save the image beside the file.
Texture2D* textureFromFile(const std::string& name, const std::string& fileName)
{
    if (name.empty()) return nullptr;
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& candidate : {directoryOf(fileName) + name, name}) {
        if (!files.isFileExist(candidate)) continue;
        // A file that exists but does not load is passed over, and the next candidate gets its
        // turn.
        if (Texture2D* tex = TextureCache::getInstance().addImage(candidate)) return tex;
    }
    return nullptr;
}

// gzip magic, or a zlib header (deflate method, check bits).
bool looksCompressed(const std::string& d)
{
    if (d.size() < 2) return false;
    unsigned b0 = static_cast<unsigned char>(d[0]), b1 = static_cast<unsigned char>(d[1]);
    // A zlib header read as a 16-bit number is a multiple of 31: 0x78 0x9c is 30876 = 996 * 31. A
    // PNG starts with 0x89, whose low four bits are 9, so it counts as uncompressed.
    return (b0 == 0x1f && b1 == 0x8b) || ((b0 & 0x0f) == 8 && (b0 * 256 + b1) % 31 == 0);
}

Texture2D* textureFromData(const std::string& base64, const std::string& fileName)
{
    std::string packed = decodeBase64(base64);
    std::string bytes;
    // Editors gzip the image; a bare encoded image is accepted as it is.
    bool compressed = looksCompressed(packed);
    if (compressed && !inflateCompressed(packed, bytes, kMaxEmbeddedImageBytes)) {
        log("particles %s: textureImageData is not valid compressed data", fileName.c_str());
        return nullptr;
    }
    if (!compressed) bytes = std::move(packed);
    Image image;
    std::string error;
    // The empty test comes first, so the image loader is never called without data; the log line
    // then ends with an empty error text.
    if (bytes.empty() || !image.loadMemory(bytes.data(), bytes.size(), error)) {
        log("particles %s: textureImageData is not an image: %s", fileName.c_str(), error.c_str());
        return nullptr;
    }
    return Texture2D::createWithImage(image);
}

void readTexture(const PlistValue& d, const std::string& fileName, ParticleSettings& s)
{
    std::string name = d["textureFileName"].asString();
    Texture2D* tex = textureFromFile(name, fileName);
    // Embedded data is decoded only when no named file could be used, so a file on disk takes
    // precedence.
    if (!tex && d.has("textureImageData") && !d["textureImageData"].asString().empty())
        tex = textureFromData(d["textureImageData"].asString(), fileName);
    // A missing texture does not reject the definition; the settings carry a null texture instead.
    if (!tex) log("particles %s: no texture (\"%s\" not found, no usable image data)", fileName.c_str(), name.c_str());
    s.texture = tex;
}

} // namespace

// Inflates in 16 KB pieces until the stream ends. It returns true only for a complete stream of at
// most maxSize bytes, and out is empty after any failure. Input after the end of the first stream
// is ignored.
bool inflateCompressed(const std::string& compressed, std::string& out, std::size_t maxSize)
{
    out.clear();
    z_stream z{};
    // 15 + 32: accept both gzip and zlib headers.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        // Checked after every piece, so a small input that expands enormously is stopped no more
        // than one piece past the limit.
        if (out.size() > maxSize) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with output space to spare means zlib has nothing left to deliver,
        // although the end marker never came. If the piece was exactly full, another round is
        // needed, as more output may be pending.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

bool particleSettingsFromDictionary(const PlistValue& dict, const std::string& fileName, ParticleSettings& out,
                                    Vec2& emitterPosition)
{
    if (!dict.isDict()) {
        log("particles %s: not a particle definition (no dictionary)", fileName.c_str());
        return false;
    }
    // Everything is read into a local copy, so out and emitterPosition keep their old values when
    // the definition is rejected.
    ParticleSettings s;
    readLook(dict, fileName, s);
    // The count is tested before motion and texture are read, so a property list of another kind
    // causes no texture load.
    if (s.totalParticles == 0) {
        log("particles %s: not a particle definition (maxParticles missing or 0)", fileName.c_str());
        return false;
    }
    readMotion(dict, fileName, s);
    // A lifespan of 0 would ask for infinitely many particles a second.
    s.emissionRate = s.life > 0 ? static_cast<float>(s.totalParticles) / s.life : 0;
    readTexture(dict, fileName, s);
    emitterPosition = Vec2(number(dict, "sourcePositionx"), number(dict, "sourcePositiony"));
    out = std::move(s);
    return true;
}

bool loadParticleSettings(const std::string& fileName, ParticleSettings& out, Vec2& emitterPosition)
{
    PlistValue root = readPlistFile(fileName);
    // A null root covers both a missing file and a parse failure, so the log line names both.
    if (root.isNull()) {
        log("particles %s: cannot read or parse the definition file", fileName.c_str());
        return false;
    }
    return particleSettingsFromDictionary(root, fileName, out, emitterPosition);
}

} // namespace engine
