/*
 * Drives Shell::OpenUrl with the system's opener replaced, either by a hook that collects links in
 * memory or by a shell script placed first on PATH. The hook and the failure handler are set
 * through static calls and capture test locals by reference, so the fixture clears both after each
 * test. A script answers from another process, so the tests that use one poll for its result, and
 * tests that expect a failure report drain the main-thread queue before they look.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Shell.h"

namespace {

using engine::Shell;
using platform_tests::ReadBytes;
using platform_tests::ScopedEnv;
using platform_tests::TempFolder;
using platform_tests::WriteBytes;

// The deadline (a minute) only bounds a failure.
bool WaitForFile(const std::string& path) {
    // 6000 polls of 10 ms make up the minute. The exists call after the loop gives the answer, so
    // a file that appears during the last sleep still counts.
    for (int i = 0; i < 6000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override {
        Shell::SetOpenHook({});
        Shell::SetFailureHandler({});
        engine::Log::SetQuiet(false);
    }

    // A stand-in for xdg-open, first on PATH, that waits for "release" and
    // then records how many arguments it got and the first one.
    void InstallFakeOpener() {
        const std::string script = folder_ / "xdg-open";
        // The script gives up after 500 sleeps of 0.01 s, so a test that fails before writing
        // "release" does not leave it waiting for good. argc is written first and url appears by a
        // rename, so once url exists both files are complete.
        WriteBytes(script,
                   "#!/bin/sh\n"
                   "n=0\n"
                   "while [ ! -e '" + (folder_ / "release") + "' ] && [ $n -lt 500 ]; do sleep 0.01; n=$((n+1)); done\n"
                   "printf '%s' \"$#\" > '" + (folder_ / "argc") + "'\n"
                   "printf '%s' \"$1\" > '" + (folder_ / "url.tmp") + "'\n"
                   "mv '" + (folder_ / "url.tmp") + "' '" + (folder_ / "url") + "'\n");
        // WriteBytes creates an ordinary file; without the execute bit the script could not be
        // started as a program.
        chmod(script.c_str(), 0755);
    }

    TempFolder folder_;
};

TEST_F(ShellTest, OnlyWebAndMailLinksAreOpened) {
    std::vector<std::string> opened;
    std::vector<std::string> failed;
    Shell::SetOpenHook([&opened](const std::string& url) { opened.push_back(url); });
    Shell::SetFailureHandler([&failed](const std::string& url) { failed.push_back(url); });
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.test/privacy", true}, {"HTTP://example.test/", true},
                 {"mailto:help@example.test?subject=Zorvic", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}, {"/usr/bin/xterm", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Shell::OpenUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), 3u);
    engine::MainThread::Drain();
    // Four links are refused but three are listed: the last case in the table returns false
    // without a report.
    EXPECT_EQ(failed, (std::vector<std::string>{"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm"}));
}

TEST_F(ShellTest, PercentEncodingLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(Shell::PercentEncode("Write your message"), "Write%20your%20message");
    // The é is two bytes in UTF-8, C3 and A9, and each byte is escaped by itself.
    EXPECT_EQ(Shell::PercentEncode("a&b=c?d#é"), "a%26b%3Dc%3Fd%23%C3%A9");
    // The second argument names characters to keep; the @ would otherwise become %40.
    EXPECT_EQ(Shell::PercentEncode("help@zorvic.test", "@"), "help@zorvic.test");
}

TEST_F(ShellTest, AnOpenerThatFindsNoProgramIsReportedOnTheMainThread) {
    // xdg-open's answer when no application handles the link.
    WriteBytes(folder_ / "xdg-open", "#!/bin/sh\nexit 3\n");
    chmod((folder_ / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", folder_.Path() + ":/usr/bin:/bin");
    std::vector<std::string> failed;
    Shell::SetFailureHandler([&failed](const std::string& url) { failed.push_back(url); });
    // The opener did start, so the answer is true; its exit status 3 is known only later and
    // arrives through the handler.
    ASSERT_TRUE(Shell::OpenUrl("https://example.test/"));
    // The report comes when the opener ends; the deadline only bounds a failure.
    for (int i = 0; i < 1000 && failed.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine::MainThread::Drain();
    }
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.test/"});
}

TEST_F(ShellTest, OpenerGetsTheLinkAsOneUntouchedArgumentWithoutBlocking) {
    InstallFakeOpener();
    // The folder comes first so that the script hides an installed xdg-open; the other two supply
    // the sleep and mv it calls.
    ScopedEnv path("PATH", folder_.Path() + ":/usr/bin:/bin");
    // A shell would split this at the space, the & and the ;, and would run the touch, creating
    // "pwned".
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
    // PATH holds only the still empty folder, so the start itself fails and OpenUrl can answer
    // false at once.
    ScopedEnv path("PATH", folder_.Path());
    // Earlier lines are dropped so that the match below can come only from this call.
    engine::Log::ClearLastLines();
    EXPECT_FALSE(Shell::OpenUrl("https://example.test/"));
    EXPECT_NE(engine::Log::LastLines().find("xdg-open"), std::string::npos);
}

}  // namespace
