#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A value read from a property-list file: the atlas descriptions, particle
// definitions and the text table all use this one reader.
class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Bool, Data, Date, Array, Dict };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeData(std::string bytes);
    static PlistValue makeArray(Array a);
    static PlistValue makeDict(Dict d);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    /// Numbers and numeric strings convert; anything else gives `fallback`.
    /// NaN and infinities pass through: callers that need finite values check.
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    /// As asDouble, truncated; a number past the int range saturates and NaN
    /// gives `fallback`, each with a log line.
    int asInt(int fallback = 0) const;
    /// Booleans, numbers and "true"/"false"/"yes"/"no" strings convert.
    bool asBool(bool fallback = false) const;
    /// Text of strings, numbers and dates; "" otherwise.
    std::string asString() const;
    /// Raw bytes of a data value (already base64-decoded).
    const std::string& dataBytes() const { return text_; }

    const Dict& dict() const;
    const Array& array() const;
    /// Member of a dictionary, or a null value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

private:
    Type type_ = Type::Null;
    std::string text_;
    double number_ = 0;
    long long integer_ = 0; // exact value of an <integer>
    std::shared_ptr<Dict> dict_;
    std::shared_ptr<Array> array_;
};

/// Parses property-list XML text. Unparsable text gives a null value and a
/// log line naming `sourceName`; malformed entries are skipped with a log line.
PlistValue parsePlist(const std::string& xml, const std::string& sourceName);
/// Reads and parses a property-list file through FileUtils.
PlistValue readPlistFile(const std::string& fileName);
/// Reads a property-list file whose root is a dictionary; empty on failure.
PlistValue::Dict readPlistDictionary(const std::string& fileName);

/// Standard base64 decoding; whitespace is skipped, other junk ends the input.
std::string decodeBase64(const std::string& text);

} // namespace engine
