/*
 * Turns property-list XML into a tree of PlistValue and reads typed values back out of it.
 * readPlistFile loads the bytes, parsePlist finds the root element, and parseNode and parseDict
 * call each other down the tree. Damaged input does not stop the reading: bad parts are logged and
 * become null values or skipped entries. The accessors convert between types where they can and
 * otherwise return a fallback or a shared empty object, so lookups can be chained without checking
 * each step.
 */
#include "engine/platform/Plist.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Lookups that miss return references to these, so they must outlive the call and stay empty.
const PlistValue kNull;
const PlistValue::Dict kEmptyDict;
const PlistValue::Array kEmptyArray;

// Game files nest three or four levels; a file nested deeper than this is
// damaged, and reading it would only run the stack out.
constexpr int kMaxNesting = 64;

PlistValue parseNode(const pugi::xml_node& node, const std::string& source, int depth);

// An <integer> past the 64-bit range keeps the nearest value it can hold.
PlistValue parseInteger(const char* text, const std::string& source)
{
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would be
    // reported as this number's.
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE) log("plist %s: integer %s is out of range, read as %lld", source.c_str(), text, v);
    return PlistValue::makeInteger(v);
}

// Saturates a whole number into an int; a number with no integer value
// (NaN) gives the fallback. Either way the change is logged.
int toInt(double v, int fallback)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) {
        log("plist: a NaN where a whole number belongs, read as %d", fallback);
        return fallback;
    }
    // Casting a double outside the int range is undefined. The upper test uses INT_MAX + 1.0 so
    // that 2147483647.5 still passes and truncates to 2147483647, while 2147483648.0 saturates.
    if (v >= static_cast<double>(INT_MAX) + 1.0 || v < static_cast<double>(INT_MIN)) {
        int saturated = v > 0 ? INT_MAX : INT_MIN;
        log("plist: number %g does not fit a whole number, read as %d", v, saturated);
        return saturated;
    }
    return static_cast<int>(v);
}

// Pairs each <key> with the next element sibling, stepping over whitespace and comments between
// them. When a key occurs twice, the later value wins.
PlistValue parseDict(const pugi::xml_node& node, const std::string& source, int depth)
{
    PlistValue::Dict dict;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            log("plist %s: <%s> where a <key> was expected, skipped", source.c_str(), child.name());
            continue;
        }
        std::string key = child.text().as_string();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // A second <key> means the first has no value. child stays on the first, so the loop goes
        // on to the second and reads it as a key of its own.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            log("plist %s: key \"%s\" has no value, skipped", source.c_str(), key.c_str());
            continue;
        }
        dict[key] = parseNode(value, source, depth + 1);
        // Moves past the value, which the loop would otherwise report as an element where a <key>
        // was expected.
        child = value;
    }
    return PlistValue::makeDict(std::move(dict));
}

// Reads one element by its tag name. depth counts the containers around it, with the root at 0.
PlistValue parseNode(const pugi::xml_node& node, const std::string& source, int depth)
{
    const char* name = node.name();
    bool container = !std::strcmp(name, "dict") || !std::strcmp(name, "array");
    // Containers are the elements that recurse, so the limit applies to them alone: those at
    // depths 0 to 63 are read, one at depth 64 becomes null, and a plain value at depth 64 is
    // still read.
    if (container && depth >= kMaxNesting) {
        log("plist %s: nested deeper than %d levels, the inner part read as nothing", source.c_str(), kMaxNesting);
        return {};
    }
    if (!std::strcmp(name, "dict")) return parseDict(node, source, depth);
    if (!std::strcmp(name, "array")) {
        PlistValue::Array items;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) items.push_back(parseNode(c, source, depth + 1));
        return PlistValue::makeArray(std::move(items));
    }
    if (!std::strcmp(name, "string")) return PlistValue::makeString(node.text().as_string());
    // The raw text is passed on so that parseInteger can see an overflow and log the original
    // digits.
    if (!std::strcmp(name, "integer")) return parseInteger(node.text().get(), source);
    if (!std::strcmp(name, "real")) return PlistValue::makeReal(node.text().as_double());
    if (!std::strcmp(name, "true")) return PlistValue::makeBool(true);
    if (!std::strcmp(name, "false")) return PlistValue::makeBool(false);
    if (!std::strcmp(name, "data")) return PlistValue::makeData(decodeBase64(node.text().as_string()));
    // Dates are kept as their text and come out with type String.
    if (!std::strcmp(name, "date")) return PlistValue::makeString(node.text().as_string());
    log("plist %s: unknown element <%s>, read as nothing", source.c_str(), name);
    return {};
}
} // namespace

PlistValue PlistValue::makeString(std::string s) { PlistValue v; v.type_ = Type::String; v.text_ = std::move(s); return v; }
PlistValue PlistValue::makeInteger(long long n)
{
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = n;
    // A double is exact for whole numbers up to 2^53; beyond that number_ may be rounded, so
    // integer_ keeps the precise value for asInt and asString.
    v.number_ = static_cast<double>(n);
    return v;
}
PlistValue PlistValue::makeReal(double n) { PlistValue v; v.type_ = Type::Real; v.number_ = n; return v; }
PlistValue PlistValue::makeBool(bool b) { PlistValue v; v.type_ = Type::Bool; v.number_ = b ? 1 : 0; return v; }
PlistValue PlistValue::makeData(std::string bytes) { PlistValue v; v.type_ = Type::Data; v.text_ = std::move(bytes); return v; }
// Arrays and dictionaries sit behind a shared_ptr, so copying a PlistValue shares the container
// instead of duplicating the tree.
PlistValue PlistValue::makeArray(Array a) { PlistValue v; v.type_ = Type::Array; v.array_ = std::make_shared<Array>(std::move(a)); return v; }
PlistValue PlistValue::makeDict(Dict d) { PlistValue v; v.type_ = Type::Dict; v.dict_ = std::make_shared<Dict>(std::move(d)); return v; }

double PlistValue::asDouble(double fallback) const
{
    switch (type_) {
    case Type::Integer: case Type::Real: case Type::Bool: return number_;
    case Type::String: {
        char* end = nullptr;
        double v = std::strtod(text_.c_str(), &end);
        // strtod stops at the first character that does not fit, so "12px" gives 12; the fallback
        // is used when no number could be read at all, as for "abc" or an empty string.
        return end != text_.c_str() ? v : fallback;
    }
    default: return fallback;
    }
}

int PlistValue::asInt(int fallback) const
{
    if (type_ == Type::Integer) {
        // The rounding in this conversion does no harm, because toInt only saturates a value this
        // far out.
        if (integer_ > INT_MAX || integer_ < INT_MIN) return toInt(static_cast<double>(integer_), fallback);
        return static_cast<int>(integer_);
    }
    // Reals and numeric strings lose their fraction towards zero, so "3.9" gives 3.
    return toInt(asDouble(fallback), fallback);
}

bool PlistValue::asBool(bool fallback) const
{
    if (type_ == Type::String) {
        if (text_ == "true" || text_ == "yes" || text_ == "YES") return true;
        if (text_ == "false" || text_ == "no" || text_ == "NO") return false;
    }
    // Strings that are not one of the words above are read as numbers: "1" is true and "0" is
    // false. Passing the fallback as 1 or 0 brings it back unchanged for text without a number.
    if (type_ == Type::Bool || type_ == Type::Integer || type_ == Type::Real || type_ == Type::String)
        return asDouble(fallback ? 1 : 0) != 0;
    return fallback;
}

std::string PlistValue::asString() const
{
    switch (type_) {
    case Type::String: case Type::Date: return text_;
    case Type::Integer: return std::to_string(integer_);
    case Type::Real: {
        char buf[64];
        // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
        std::snprintf(buf, sizeof buf, "%g", number_);
        return buf;
    }
    case Type::Bool: return number_ != 0 ? "true" : "false";
    default: return {};
    }
}

// Values of other types give an empty container, so callers can iterate without checking the type.
// The reference into a real container lasts while some value still shares it.
const PlistValue::Dict& PlistValue::dict() const { return dict_ ? *dict_ : kEmptyDict; }
const PlistValue::Array& PlistValue::array() const { return array_ ? *array_ : kEmptyArray; }

const PlistValue& PlistValue::operator[](const std::string& key) const
{
    // A missing key and a value that is not a dictionary both give null, so value["a"]["b"] works
    // even when "a" is absent. Use has() to tell an absent key from a null value.
    if (!dict_) return kNull;
    auto it = dict_->find(key);
    return it == dict_->end() ? kNull : it->second;
}

bool PlistValue::has(const std::string& key) const { return dict_ && dict_->count(key) != 0; }

PlistValue parsePlist(const std::string& xml, const std::string& sourceName)
{
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok) {
        log("plist %s: not readable XML (%s at offset %ld)", sourceName.c_str(), ok.description(),
            static_cast<long>(ok.offset));
        return {};
    }
    pugi::xml_node root = doc.child("plist");
    // Without a <plist> wrapper the document itself is searched, so a bare <dict> is accepted too.
    if (!root) root = doc;
    // The first element is the value; later siblings are ignored.
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return parseNode(c, sourceName, 0);
    log("plist %s: no value in the file", sourceName.c_str());
    return {};
}

PlistValue readPlistFile(const std::string& fileName)
{
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance().readFile(fileName, bytes)) return {};
    return parsePlist(std::string(bytes.begin(), bytes.end()), fileName);
}

PlistValue::Dict readPlistDictionary(const std::string& fileName)
{
    PlistValue v = readPlistFile(fileName);
    // Null is not reported here, since parsePlist has already logged why it gave nothing.
    if (!v.isNull() && !v.isDict()) log("plist %s: the root is not a dictionary", fileName.c_str());
    // The dictionary is copied into the result before v, which holds it, goes away.
    return v.dict();
}

std::string decodeBase64(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = value(c);
        if (v < 0) break; // padding or junk ends the data
        // Older bits shift out of the top harmlessly, because only the lowest bits of the buffer
        // are still unread.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            // Two characters give 12 bits, enough for one byte with 4 left over. For "TQ==", T is
            // 19 and Q is 16, so the buffer is 1232 and 1232 >> 4 is 77, the letter M; the 4 spare
            // bits are dropped at the padding.
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace engine
