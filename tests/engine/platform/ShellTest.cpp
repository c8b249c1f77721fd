#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Shell.h"

namespace {

using engine::Shell;
using platform_tests::ReadBytes;
using platform_tests::ScopedEnv;
using platform_tests::TempFolder;
using platform_tests::WriteBytes;

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override {
        Shell::SetOpenHook({});
        engine::Log::SetQuiet(false);
    }

    // A stand-in for xdg-open, first on PATH, that waits for "release" and
    // then records how many arguments it got and the first one.
    void InstallFakeOpener() {
        const std::string script = folder_ / "xdg-open";
        WriteBytes(script,
                   "#!/bin/sh\n"
                   "n=0\n"
                   "while [ ! -e '" + (folder_ / "release") + "' ] && [ $n -lt 500 ]; do sleep 0.01; n=$((n+1)); done\n"
                   "printf '%s' \"$#\" > '" + (folder_ / "argc") + "'\n"
                   "printf '%s' \"$1\" > '" + (folder_ / "url.tmp") + "'\n"
                   "mv '" + (folder_ / "url.tmp") + "' '" + (folder_ / "url") + "'\n");
        chmod(script.c_str(), 0755);
    }

    TempFolder folder_;
};

TEST_F(ShellTest, HookReceivesTheLinkInsteadOfTheSystem) {
    std::vector<std::string> opened;
    Shell::SetOpenHook([&opened](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(Shell::OpenUrl("mailto:help@example.test?subject=Zorvic&body=Write your message"));
    EXPECT_FALSE(Shell::OpenUrl(""));
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:help@example.test?subject=Zorvic&body=Write your message"});
}

TEST_F(ShellTest, OpenerGetsTheLinkAsOneUntouchedArgumentWithoutBlocking) {
    InstallFakeOpener();
    ScopedEnv path("PATH", folder_.Path() + ":/usr/bin:/bin");
    const std::string url = "https://example.test/a b?x=1&y=$(touch " + (folder_ / "pwned") + ");`id`|cat";

    ASSERT_TRUE(Shell::OpenUrl(url));
    // The opener is still waiting for us, so OpenUrl did not wait for it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "url"));
    WriteBytes(folder_ / "release", "");

    ASSERT_TRUE(WaitForFile(folder_ / "url"));
    EXPECT_EQ(ReadBytes(folder_ / "url"), url);
    EXPECT_EQ(ReadBytes(folder_ / "argc"), "1");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
}

TEST_F(ShellTest, MissingOpenerIsReportedNotFatal) {
    ScopedEnv path("PATH", folder_.Path());
    engine::Log::ClearLastLines();
    EXPECT_FALSE(Shell::OpenUrl("https://example.test/"));
    EXPECT_NE(engine::Log::LastLines().find("xdg-open"), std::string::npos);
}

}  // namespace
