#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// An Xvfb of the test's own on a free display, with no window manager;
// stopped when the object goes.
class OwnXvfb {
public:
    OwnXvfb(int width, int height);
    ~OwnXvfb();
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;
    /// ":N", or empty when Xvfb could not be started.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// The test's own look at a window: a connection of its own, reading what the server shows.
class ServerView {
public:
    explicit ServerView(const std::string& display);
    ~ServerView();
    ServerView(const ServerView&) = delete;
    ServerView& operator=(const ServerView&) = delete;
    bool ok() const { return display_ != nullptr; }
    /// The window's size as the server has it; false when it cannot tell.
    bool size(unsigned long window, int& width, int& height);
    /// The window's pixels as 0x00RRGGBB, row by row; empty if the server
    /// would not give them (a size other than the window's own gives none).
    std::vector<uint32_t> pixels(unsigned long window, int width, int height);

private:
    void* library_ = nullptr;
    void* display_ = nullptr;
};

} // namespace testing_support
