#pragma once
#include <string>
#include <vector>

#include "core/Surface.h"

namespace assetgen {

// The resource folder being written; every file goes through here so a
// failed write is reported once and fails the run.
class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    std::string pathOf(const std::string& relative) const { return root_ + "/" + relative; }

    void png(const std::string& relative, const Surface& s);
    /// A JPEG flattened onto black (additive art) or onto its own opaque pixels.
    void jpeg(const std::string& relative, const Surface& s, int quality = 90);
    void text(const std::string& relative, const std::string& contents);

    /// Files written, relative to the root, in order.
    const std::vector<std::string>& written() const { return written_; }
    bool ok() const { return failures_ == 0; }

private:
    void done(const std::string& relative, bool ok);
    std::string root_;
    std::vector<std::string> written_;
    int failures_ = 0;
};

} // namespace assetgen
