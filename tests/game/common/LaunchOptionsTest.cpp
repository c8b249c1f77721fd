/*
 * Checks the command line: how flags become options, which values are refused, and whether the
 * files named on it can be used. Parse looks at the text alone and returns either options or an
 * error message. CheckFiles is a separate step that looks at the disk and returns a problem, or
 * nothing when the run may start.
 */
#include "game/common/LaunchOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvic {
namespace {

TEST(LaunchOptionsTest, ReadsEveryFlag) {
    std::string error;
    // A value is taken as it stands even when it begins with a dash, so "-7200" is the clock
    // offset and not another flag.
    auto o = LaunchOptions::Parse({"--headless", "--autoplay", "--debug", "--frames", "300", "--stop-at-frame", "120", "--fixed-dt", "0.02", "--seed", "42",
                                   "--lang", "pt-BR", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--config", "c.json",
                                   "--screenshot-dir", "shots", "--screenshot-every", "30", "--screenshot-at", "1,5,9",
                                   "--state-out", "s.json", "--window", "720x1280", "--safe-area", "0,80,1080,1740",
                                   "--clock-offset", "-7200", "--open", "daily-gift", "--draw", "cpu"},
                                  error);
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless && o->autoplay && o->debug);
    EXPECT_EQ(o->frames, 300);
    EXPECT_EQ(o->stopAtFrame, 120);
    EXPECT_DOUBLE_EQ(*o->fixedDt, 0.02);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(*o->lang, "pt-BR");
    EXPECT_EQ(o->screenshotEvery, 30);
    // The comma-separated frames are held as a set, so order and repeats in the text do not
    // matter.
    EXPECT_EQ(o->screenshotAt, (std::set<long long>{1, 5, 9}));
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_TRUE(o->windowGiven);
    EXPECT_EQ(o->clockOffset, -7200);
    EXPECT_EQ(*o->open, "daily-gift");
    EXPECT_EQ(o->draw, engine::Renderer::WindowDraw::Cpu);
    ASSERT_TRUE(o->safeArea);
    // Index 3 is the last of the four numbers given, 1740.
    EXPECT_FLOAT_EQ((*o->safeArea)[3], 1740);
}

TEST(LaunchOptionsTest, RefusesUnknownFlagsAndBadValuesWithAMessage) {
    // The cases cover an unknown flag, a flag at the end with no value, text that is not wholly a
    // number ("1x", "2h"), and well-formed values outside the accepted range, such as "10x10" or
    // 9999999999. A list with a gap ("1,,2") or too few members ("1,2,3") is refused as a whole.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "missing value for --frames"},
        {{"--frames", "abc"}, "bad value for --frames"},
        {{"--frames", "-3"}, "bad value for --frames"},
        {{"--stop-at-frame", "0"}, "bad value for --stop-at-frame"},
        {{"--fixed-dt", "0"}, "bad value for --fixed-dt"},
        {{"--seed", "1x"}, "bad value for --seed"},
        {{"--screenshot-at", "1,,2"}, "bad value for --screenshot-at"},
        {{"--window", "10x10"}, "bad value for --window"},
        {{"--safe-area", "1,2,3"}, "bad value for --safe-area"},
        {{"--clock-offset", "2h"}, "bad value for --clock-offset"},
        {{"--clock-offset", "9999999999"}, "bad value for --clock-offset"},
        {{"--open", "nowhere"}, "bad value for --open"},
        {{"--draw", "opengl"}, "bad value for --draw"},
        {{"--draw"}, "missing value for --draw"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(LaunchOptions::Parse(args, error)) << args[0];
        // Looks for the message as a part of the error, so further detail around it is allowed.
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// Named files are checked before the game starts, so a typo stops the run
// with a message instead of playing on defaults or a blank screen.
TEST(LaunchOptionsTest, NamedFilesThatCannotBeUsedStopTheRun) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "launch-files";
    // A run that stopped at a failed ASSERT skips the removal at the end, so leftovers are deleted
    // before the folders are made.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "assets");
    std::filesystem::create_directories(folder / "empty");
    // This file is what makes the folder count as holding a catalogue; "empty" exists without it,
    // and "absent" is not created at all.
    std::ofstream(folder / "assets/levels.json") << "{}";
    std::ofstream(folder / "config.json") << "{}";
    struct Case {
        std::optional<std::string> config, assets;
        const char* message;  // none: the run starts
    };
    // Options that were not given are not checked, so the case with neither passes. The folder
    // passed as a config file shows that existing is not enough: it has to be readable as a file.
    const Case cases[] = {
        {(folder / "config.json").string(), (folder / "assets").string(), nullptr},
        {std::nullopt, std::nullopt, nullptr},
        {(folder / "missing.json").string(), std::nullopt, "cannot read the --config file"},
        {folder.string(), std::nullopt, "cannot read the --config file"},
        {std::nullopt, (folder / "empty").string(), "holds no level catalogue"},
        {std::nullopt, (folder / "absent").string(), "holds no level catalogue"},
    };
    for (const Case& c : cases) {
        LaunchOptions options;
        options.configFile = c.config;
        options.assetsDir = c.assets;
        const auto problem = options.CheckFiles();
        // A problem must be reported exactly when a message is expected. This also guarantees that
        // the dereference below has a value.
        ASSERT_EQ(problem.has_value(), c.message != nullptr) << problem.value_or("");
        if (c.message) {
            EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zorvic
