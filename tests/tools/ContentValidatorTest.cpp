/*
 * Runs the content validator over small faulty asset folders and over the shipped assets, then
 * runs the command built around it. Each fixture case lays one fixture over a valid base in a
 * temporary folder and expects either no error or exactly one containing a given text. The shipped
 * assets are checked in place and must also reach set numbers of levels and decoy words. The
 * command is called as a function with string streams, so its exit code and both outputs can be
 * compared directly.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentValidator.h"
#include "ValidateContentCommand.h"

namespace fs = std::filesystem;
using zorvic::validation::ContentValidator;
using zorvic::validation::RunValidateContent;
using zorvic::validation::ValidationReport;

namespace {

// Both the fixture path here and the source path used further down come from macros that the build
// has to define as strings.
const fs::path kFixtures = fs::path(ZORVIC_TEST_DATA) / "content";

// Joins the errors one per line for the assertion messages, so a failing case shows everything the
// validator reported and not just a count.
std::string AllErrors(const ValidationReport& report) {
  std::string all;
  for (const auto& error : report.Errors()) all += error + "\n";
  return all;
}

// A valid little assets folder with one fixture's files laid over it, so each fixture holds
// only the file that carries its fault.
class OverlaidAssets {
 public:
  // The fixture name keeps the cases apart, and the process id keeps apart test processes that run
  // at the same time.
  explicit OverlaidAssets(const std::string& fixture)
      : _path(fs::temp_directory_path() / ("zorvic-content-" + fixture + "-" + std::to_string(::getpid()))) {
    // Clears what an earlier run with the same process id may have left. A leftover file would
    // make the plain copy of the base fail, since that copy does not overwrite.
    fs::remove_all(_path);
    fs::copy(kFixtures / "base", _path, fs::copy_options::recursive);
    // The order matters: the base goes first and the fixture replaces its files. Without
    // overwrite_existing the copy would throw on the first file both have. A fixture can add or
    // replace files this way, but it cannot remove one from the base.
    fs::copy(kFixtures / fixture, _path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // The folder lives exactly as long as the object, so the object has to outlive any validator
  // that still reads from Path().
  ~OverlaidAssets() { fs::remove_all(_path); }
  const fs::path& Path() const { return _path; }

 private:
  fs::path _path;
};

struct FixtureCase {
  // Names the folder under kFixtures and, with its hyphens replaced, the test case itself.
  const char* fixture;
  const char* expectedError;  // empty: the content must pass
};

// Adds nothing of its own; it lets TEST_P read a FixtureCase through GetParam().
class ContentFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(ContentFixtureTest, ReportsTheFaultWithItsFileAndItem) {
  const OverlaidAssets assets(GetParam().fixture);
  // Validate() finishes while assets is still in scope, so the temporary folder exists for the
  // whole check.
  const ValidationReport report = ContentValidator(assets.Path()).Validate();
  const std::string expected = GetParam().expectedError;
  if (expected.empty()) {
    EXPECT_FALSE(report.HasErrors()) << AllErrors(report);
    return;
  }
  // Exactly one error is required, so a fault that also sets off a second check fails the case.
  // ASSERT stops here because the next line reads Errors()[0].
  ASSERT_EQ(report.Errors().size(), 1u) << AllErrors(report);
  // Looks for a part of the message, so an expected text may leave out the beginning, such as the
  // file name, or the end.
  EXPECT_NE(report.Errors()[0].find(expected), std::string::npos) << AllErrors(report);
}

// To add a case, add a folder under the fixtures and a row here. In huge-decoy-count, 2 +
// 2147483647 = 2147483649 is more than a signed 32-bit integer holds, so the sum has to be formed
// in a wider type. In no-break-space the literal is split before DOG because D is a hex digit and
// would otherwise be read as part of the escape \xA0.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContentFixtureTest,
    testing::Values(
        FixtureCase{"base", ""},
        FixtureCase{"accented-piece-fits", ""},
        FixtureCase{"decoy-crlf", ""},
        FixtureCase{"malformed-json", "levels.json: malformed JSON: parse error at line 2"},
        FixtureCase{"level-without-lists", "levels.json: level 1 has no \"lists\""},
        FixtureCase{"duplicate-index", "levels.json: duplicate level index 0"},
        FixtureCase{"unknown-list-id", "level 1: list id \"L9-en\" for \"en\" resolves to no list"},
        FixtureCase{"blank-answer",
                    "list L0-en, played at level 0 (en): answer \" , \" has no characters besides spaces and commas"},
        FixtureCase{"duplicate-answer", "answer \"POMME ,DE ,TERRE\" appears twice (as \"POMME DE TERRE\")"},
        FixtureCase{"answer-prefix", "answer \"BEETLE\" and \"BEE\": one answer is the start of the other"},
        FixtureCase{"too-many-tiles-in-row", "does not fit the answer row: 7 tiles in the worst cut"},
        FixtureCase{"piece-too-long", "does not fit the answer row: a piece of 13 characters"},
        FixtureCase{"answer-too-wide", "does not fit the answer row: 24 characters"},
        FixtureCase{"too-many-tiles-in-level", "level 1 (en): 2 pieces (worst case) + 59 decoys = 61, over 60"},
        FixtureCase{"huge-decoy-count", "level 1 (en): 2 pieces (worst case) + 2147483647 decoys = 2147483649, over 60"},
        FixtureCase{"decomposed-accent", "answer \"E\xCC\x81TE\xCC\x81\" is not in NFC (U+0301)"},
        FixtureCase{"decoy-control-character", "fake_words_en.txt: the decoy at line 4 holds the control character U+0009"},
        FixtureCase{"language-gap", "language \"fr\" is missing from level 1 but comes back at level 2"},
        FixtureCase{"light-colour", "group 0: backgroundColor \"#FFEB3B\" is too light for white text"},
        FixtureCase{"group-without-name", "group 0 has no name for \"en\""},
        FixtureCase{"missing-translation-key", "Translations/fr.json: missing key \"common.gift\""},
        FixtureCase{"placeholder-count", "Translations/it.json: key \"common.gift\": placeholders differ"},
        FixtureCase{"placeholder-order", "Translations/de.json: key \"common.gift\": placeholders differ"},
        FixtureCase{"empty-decoy-line", "FakeWords/fake_words_en.txt: empty line at line 2"},
        FixtureCase{"decoy-name-two-codes", "FakeWords/fake_tiles_de.txt: the name contains the language codes de, es"},
        FixtureCase{"decoys-missing-for-language", "no decoy file for \"fr\""},
        FixtureCase{"nearby-repeat", "level 1 (en): answer \"RED\" repeats level 0 (en), 1 level before"},
        FixtureCase{"decoy-is-answer", "the decoy \"DOG\" at line 4 is an answer of level 1 (en)"},
        FixtureCase{"decoy-is-early-answer", "the decoy \"RED\" at line 4 is an answer of level 0 (en)"},
        FixtureCase{"decoy-vulgar", "FakeWords (en): the decoy \"CRAP\" at line 4 reads as a vulgar word or a slur"},
        FixtureCase{"fewer-levels", "language \"fr\" plays 1 levels, \"en\" plays 2"},
        FixtureCase{"decoy-count-falls", "group 0: fakeTileCount falls back from 2 at level 0 to 1 at level 1"},
        FixtureCase{"answer-count-falls", "the answer count falls back from 3 at level 0 (en) to 2 at level 1 (en)"},
        FixtureCase{"no-break-space", "level 1 (en): answer \"HOT\xC2\xA0" "DOG\" holds the space U+00A0"},
        FixtureCase{"lower-case-answer", "level 1 (en): answer \"Cat\" holds the lower-case letter a"},
        FixtureCase{"two-apostrophes", "language \"en\" mixes apostrophe styles: U+0027 in level 0 (en): answer"},
        FixtureCase{"glyph-missing", "answer \"\xE7\x8C\xAB\" holds U+732B, which the game's fonts cannot draw"},
        FixtureCase{"unclosed-bracket-title", "level 1 (en): the title \"Things [big\" leaves a bracket word unclosed"},
        FixtureCase{"doubled-percent", "Translations/fr.json: key \"common.gift\" keeps \"%%\""},
        FixtureCase{"letters-fall-between-groups",
                    "group 1 (en): 6.0 letters per level, not more than the 7.0 of group 0 (en)"},
        FixtureCase{"level-light-for-its-group", "level 2 (en): 5 letters in 2 answers, light for group 0 (en)"},
        FixtureCase{"level-heavy-for-its-group", "level 2 (en): 20 letters in 2 answers, heavy for group 0 (en)"},
        FixtureCase{"key-not-listed", "Translations/KEYS.md: key \"common.gift\" of en.json is not listed"},
        FixtureCase{"portuguese-european-in-pt", "Translations/pt.json: key \"common.gift\" says \"teu\", not the Brazilian"},
        FixtureCase{"portuguese-brazilian-in-pt-pt",
                    "Translations/pt-PT.json: key \"common.gift\" says \"seu\", not the European \"teu\""},
        FixtureCase{"french-plain-space", "Translations/fr.json: key \"common.gift\" has a plain space before \"!\""},
        FixtureCase{"french-narrow-space",
                    "Translations/fr.json: key \"common.gift\" has no no-break space (U+00A0) before \"!\""},
        FixtureCase{"french-two-apostrophes", "Translations/fr.json: mixes apostrophe styles"}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so
      // level-without-lists becomes level_without_lists. The results must stay unique, so two
      // fixtures must not differ only by a hyphen against an underscore.
      std::string name = info.param.fixture;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(ShippedContent, PassesAndCoversEveryLanguage) {
  const ValidationReport report = ContentValidator(fs::path(ZORVIC_SOURCE_DIR) / "assets").Validate();
  EXPECT_FALSE(report.HasErrors()) << AllErrors(report);
  const auto& levels = report.Summary().playableLevels;
  // English and French are held to exactly 120 levels, so adding or removing shipped levels means
  // changing these numbers too. The other four languages only need at least 50.
  EXPECT_EQ(levels.at("en"), 120);
  EXPECT_EQ(levels.at("fr"), 120);
  // at() throws for a language the summary does not hold, so a missing language fails the test
  // instead of passing as an empty entry.
  for (const char* language : {"es", "it", "de", "pt"}) EXPECT_GE(levels.at(language), 50) << language;
  // The minimum of 300 applies to each decoy file by itself, so a long file cannot make up for a
  // short one.
  for (const auto& [file, words] : report.Summary().decoyWords) EXPECT_GE(words, 300) << file;
}

struct CommandCase {
  // Holds what follows the program name on a command line; an empty vector stands for a call
  // without arguments.
  std::vector<std::string> arguments;
  int exitCode;
};

TEST(ValidateContentCommand, ExitCodeFollowsTheCommandLineAndTheContent) {
  const std::string base = (kFixtures / "base").string();
  // This folder is used as it is, without the base under it, so it may lack other files as well.
  // That does no harm here because the case looks only at the exit code.
  const std::string broken = (kFixtures / "malformed-json").string();
  // Code 2 means the command line is unusable: no folder, two folders, an unknown option or a
  // folder that does not exist. Code 1 means the folder was read and its content has errors. Code
  // 0 covers valid content and the help text.
  const std::vector<CommandCase> cases = {
      {{}, 2}, {{base, base}, 2}, {{"--strict"}, 2}, {{(kFixtures / "no-such-folder").string()}, 2},
      {{"--help"}, 0}, {{base}, 0}, {{broken}, 1},
  };
  for (const CommandCase& command : cases) {
    // Fresh streams for each case, so a usage text printed by an earlier one cannot satisfy the
    // search below.
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunValidateContent(command.arguments, out, err);
    // Names the failing case by its first argument. The empty case needs its own label because
    // arguments[0] does not exist there.
    EXPECT_EQ(code, command.exitCode) << (command.arguments.empty() ? "(none)" : command.arguments[0]);
    if (code == 2) {
      // The usage text has to arrive on the error stream; printing it to the normal output would
      // fail the case.
      EXPECT_NE(err.str().find("usage: validate-content ASSETS_DIR"), std::string::npos);
    }
  }
}

TEST(ValidateContentCommand, PrintsTheSummary) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunValidateContent({(kFixtures / "base").string()}, out, err), 0);
  // The line break right after the 2 is part of the match, so no other language may follow English
  // in the base summary.
  EXPECT_NE(out.str().find("Levels per language: en 2\n"), std::string::npos) << out.str();
  // Four answers give five pieces because an answer can be cut into several, and the summary
  // counts the worst case. A change to the base fixture usually means new numbers here.
  EXPECT_NE(out.str().find("answers: 4, pieces (worst case): 5, decoy tiles: 1"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Content OK"), std::string::npos);
}

}  // namespace
