#pragma once
#include <string>

namespace assetgen {

// Builds property-list XML text, one element at a time, indented.
class PlistWriter {
public:
    PlistWriter();
    void beginDict();
    void endDict();
    void key(const std::string& k);
    void string(const std::string& v);
    void integer(long long v);
    void real(double v);
    void boolean(bool v);
    /// Convenience: a key followed by its value.
    void entry(const std::string& k, const std::string& v) { key(k); string(v); }
    void entryInt(const std::string& k, long long v) { key(k); integer(v); }
    void entryReal(const std::string& k, double v) { key(k); real(v); }
    void entryBool(const std::string& k, bool v) { key(k); boolean(v); }
    /// The finished document.
    std::string finish();

private:
    void line(const std::string& s);
    std::string out_;
    int depth_ = 0;
};

/// XML-escapes text for element content.
std::string xmlEscape(const std::string& s);
/// Writes text to a file, creating its folders; false on failure.
bool writeTextFile(const std::string& path, const std::string& text);
/// Creates the folder of `path` (and its parents).
bool makeParentDirs(const std::string& path);

} // namespace assetgen
