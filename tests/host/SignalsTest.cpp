#include "Signals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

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

TEST(Signals, SighupFromAClosingTerminalAsksTheRunToStopToo)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own: the handlers are used up once they fire.
        installStopSignals();
        std::raise(SIGHUP);
        _exit(stopRequested() && std::string(stopSignalName()) == "SIGHUP" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
