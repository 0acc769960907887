#include "Signals.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(Signals, SigtermAsksTheRunToStopInsteadOfEndingTheProcess)
{
    installStopSignals();
    EXPECT_FALSE(stopRequested());
    EXPECT_STREQ(stopSignalName(), "");
    std::raise(SIGTERM);
    EXPECT_TRUE(stopRequested()) << "the process is still here and knows it should stop";
    EXPECT_STREQ(stopSignalName(), "SIGTERM");
    // The handler is used up: put the default back for whatever runs next.
    std::signal(SIGINT, SIG_DFL);
}
