/*
 * Checks the content rules for a level catalogue by feeding CatalogueRules small documents built
 * in memory. OneList wraps a set of answers in an otherwise valid catalogue, and Messages runs the
 * rules and keeps the faults of one kind, so a test can tell Editorial faults from Unplayable
 * ones. The last test compares the rules' own table of drawable characters with the fonts
 * themselves, since a wrong entry would refuse good answers or let undrawable ones in.
 */
#include "game/content/CatalogueRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/Utf8.h"

namespace zorvic::test {
namespace {

using Json = nlohmann::ordered_json;

// One group, one level playing one list with these answers.
Json OneList(const Json& answers) {
    // The JSON library turns a brace list of string-first pairs into an object and other lists
    // into arrays, so the brace depth decides the shape. The level refers to the list by the id
    // "L", and the expected messages below quote that id.
    return Json{{"levels", {{{"theme", {{"backgroundColor", "#1E88E5"}}},
                             {"name", {{"en", "G"}}},
                             {"levels", {{{"index", 0}, {"lists", {{"en", "L"}}}}}}}}},
                {"lists", {{{"id", "L"}, {"title", "T"}, {"titleShort", "t"}, {"answers", answers}}}}};
}

std::vector<std::string> Messages(const Json& document, CatalogueFault::Kind kind) {
    CatalogueRules rules(document);
    // Faults are gathered by Check, so it must run before Faults is read.
    rules.Check();
    std::vector<std::string> found;
    for (const CatalogueFault& fault : rules.Faults())
        if (fault.kind == kind) found.push_back(fault.message);
    return found;
}

TEST(CatalogueRulesTest, RepeatedAnswersAndAnswersStartingAnotherAreFoundWhateverTheirOrder) {
    const struct {
        std::vector<std::string> answers;
        // Complete messages in order. The answer that comes later in the list is quoted first: BEE
        // then BEETLE gives "BEETLE" and "BEE". In the case with "A B", the joined AB starts both
        // ABC and ABD, but one fault is expected, naming ABC.
        std::vector<std::string> editorial;
    } cases[] = {
        {{"CAT", "DOG", "COW"}, {}},
        // Sharing a start is no fault; one being the start of the other is.
        {{"ABC", "ABD", "A B"}, {"list L: answer \"A B\" and \"ABC\": one answer is the start of the other"}},
        {{"BEE", "BEETLE"}, {"list L: answer \"BEETLE\" and \"BEE\": one answer is the start of the other"}},
        {{"BEETLE", "BEE"}, {"list L: answer \"BEE\" and \"BEETLE\": one answer is the start of the other"}},
        // Compared as the tiles spell them: cuts and spaces do not count.
        {{"POMME DE TERRE", "POMME ,DE ,TERRE"},
         {"list L: answer \"POMME ,DE ,TERRE\" appears twice (as \"POMME DE TERRE\")"}},
        {{"RED", "GREEN", "RED"}, {"list L: answer \"RED\" appears twice (as \"RED\")"}},
        {{"ÉTÉ", "ÉTÉS", "ÉTA"}, {"list L: answer \"ÉTÉS\" and \"ÉTÉ\": one answer is the start of the other"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.front());
        EXPECT_EQ(Messages(OneList(c.answers), CatalogueFault::Kind::Editorial), c.editorial);
        // Editorial faults leave the catalogue playable, so the same answers must give nothing of
        // the other kind.
        EXPECT_TRUE(Messages(OneList(c.answers), CatalogueFault::Kind::Unplayable).empty());
    }
}

TEST(CatalogueRulesTest, AnswersThatCanNeverBeRebuiltMakeTheCatalogueUnplayable) {
    const struct {
        const char* answer;
        // A part of the message is enough. The escaped bytes are UTF-8: E2 9D A4 decodes to
        // U+2764, the code point the message must name.
        const char* problem;
    } cases[] = {
        {" , ", "answer \" , \" has no characters besides spaces and commas"},
        {"A, ,B", "answer \"A, ,B\" has an empty piece"},
        {"CAT \xF0\x9F\x90\xB1", "answer \"CAT \xF0\x9F\x90\xB1\" holds U+1F431, which the game's fonts cannot draw"},
        {"\xE2\x9D\xA4", "holds U+2764, which the game's fonts cannot draw"},
        {"\xE7\x8C\xAB", "holds U+732B, which the game's fonts cannot draw"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> faults = Messages(OneList({"DOG", c.answer}), CatalogueFault::Kind::Unplayable);
        // The good answer DOG must add no fault of its own, hence exactly one.
        ASSERT_EQ(faults.size(), 1u) << c.answer;
        EXPECT_NE(faults[0].find(c.problem), std::string::npos) << faults[0];
        EXPECT_NE(CatalogueRules::FirstUnplayableAnswer({"DOG", c.answer}), std::nullopt) << c.answer;
    }
    // No value means playable: accented Latin, Greek and Cyrillic capitals pass.
    EXPECT_EQ(CatalogueRules::FirstUnplayableAnswer({"DOG", "ÇA VA", "ΑΛΦΑ", "ЁЖ"}), std::nullopt);
    // An empty list has no answer to blame, so the reason speaks of the list itself.
    EXPECT_EQ(CatalogueRules::FirstUnplayableAnswer({}), "it has no answers");
}

TEST(CatalogueRulesTest, AListLongerThanALevelCanLayOutIsRefusedBeforeItsAnswersAreRead) {
    Json answers = Json::array();
    // 100000 answers here plus the bad one below make the 100001 in the expected message.
    for (int i = 0; i < 100000; ++i) answers.push_back("W" + std::to_string(i));
    // A bad answer deep in the list is not even looked at.
    answers.push_back(" , ");
    const std::vector<std::string> faults = Messages(OneList(answers), CatalogueFault::Kind::Unplayable);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0], "list L has 100001 answers, more than the 60 tiles a level can lay out");
    for (const std::string& fault : faults) EXPECT_EQ(fault.find("\" , \""), std::string::npos) << fault;
}

TEST(CatalogueRulesTest, TheFontTableAgreesWithTheShippedFonts) {
    // Every character up to the end of the basic plane, and the emoji planes' start.
    for (char32_t c = 0x20; c < 0x1F800; ++c) {
        // Surrogates are halves of UTF-16 pairs and not characters, so they are skipped along with
        // the controls.
        if (engine::Utf8::IsControl(c) || (c >= 0xD800 && c <= 0xDFFF)) continue;
        bool drawn = true;
        // A character counts as drawn only if both the regular and the bold face chosen for it
        // have the glyph.
        for (const bool bold : {false, true}) drawn = drawn && engine::Fonts::HasGlyph(engine::Fonts::FaceFor(c, bold), c);
        // Stops at the first mismatch and prints its code point in hex, rather than reporting
        // thousands of them.
        ASSERT_EQ(CatalogueRules::ShippedFontsDraw(c), drawn) << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace zorvic::test
