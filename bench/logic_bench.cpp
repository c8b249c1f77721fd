// Cost of the pure game rules: cutting and judging a list, laying out a
// grid, reading and querying a large catalogue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Storage.h"
#include "game/content/LevelManager.h"
#include "game/content/LevelsBO.h"
#include "game/gameplay/GridLayout.h"
#include "game/gameplay/ListWordGamePlay.h"

namespace {

using zorvic::GridLayout;
using zorvic::GridLayoutInput;
using zorvic::LevelsBO;
using zorvic::ListWordGamePlay;

// Forty answers of one to three words, some with accents, some authored.
std::vector<std::string> FortyAnswers() {
    // The accents are spelled as UTF-8 bytes. A hex escape swallows every hex digit after it, so
    // this works only because T and Q, which follow here, are not hex digits; before a letter from
    // A to F the literal would have to be split.
    const std::vector<std::string> words = {"CHAT", "ORANGE", "\xC3\x89T\xC3\x89", "POMME", "PARAPLUIE",
                                            "LE",   "BIBLIOTH\xC3\x88QUE", "ROUGE", "MONTAGNE", "AVION"};
    std::vector<std::string> answers;
    for (int i = 0; i < 40; ++i) {
        const std::string& a = words[static_cast<size_t>(i) % words.size()];
        // The step of 7 shares no factor with 10, so b also runs through all ten words, and it
        // never equals a: i = 0 pairs CHAT with POMME, i = 1 ORANGE with CHAT. Words repeat every
        // 10 and the shapes below every 15, so answers 30 to 39 duplicate answers 0 to 9.
        const std::string& b = words[static_cast<size_t>(i * 7 + 3) % words.size()];
        // The test on 5 comes first, so 0, 15 and 30 take the comma form although 3 divides them
        // too. That gives 8 answers with a comma, 11 of three words and 21 of two.
        if (i % 5 == 0)
            answers.push_back(a + " ," + b);
        else if (i % 3 == 0)
            answers.push_back(a + " " + b + " " + a);
        else
            answers.push_back(a + " " + b);
    }
    return answers;
}

void BM_CutFortyAnswers(benchmark::State& state) {
    // Seeded once, ahead of the loop: each run starts from the same generator state, but
    // iterations carry on from one another instead of replaying the same draws.
    engine::Random::SetSeed(1);
    const std::vector<std::string> answers = FortyAnswers();
    for (auto _ : state) {
        // The game is built and destroyed inside the loop, so both belong to the measured time.
        ListWordGamePlay game(answers);
        benchmark::DoNotOptimize(game.GetCutWords());
    }
}
BENCHMARK(BM_CutFortyAnswers);

// Plays every answer of the list piece by piece, with one wrong tap each.
void BM_JudgeFortyAnswers(benchmark::State& state) {
    engine::Random::SetSeed(2);
    const std::vector<std::string> answers = FortyAnswers();
    for (auto _ : state) {
        // Playing uses a game up, so each iteration needs a new one; building it and fetching its
        // cuts stay out of the measurement. Its destruction at the end of the iteration is timed.
        state.PauseTiming();
        ListWordGamePlay game(answers);
        // A local vector, so the calls on the game below cannot change the pieces while the loops
        // walk over them.
        const std::vector<std::vector<std::string>> cuts = game.CutWords();
        state.ResumeTiming();
        for (const std::vector<std::string>& pieces : cuts) {
            // No word of FortyAnswers contains a Z, so this can never be a piece of an answer.
            benchmark::DoNotOptimize(game.AddCutWordsToAnswer("ZZ"));
            for (const std::string& piece : pieces) {
                benchmark::DoNotOptimize(game.GetRandomNextCutWord());
                game.AddCutWordsToAnswer(piece);
                // The test runs after every piece, so its cost grows with the number of pieces,
                // while the two calls inside run only when it holds.
                if (game.CheckWordComplete()) {
                    benchmark::DoNotOptimize(game.GetWord());
                    game.ValidateWordComplete();
                }
            }
        }
    }
}
BENCHMARK(BM_JudgeFortyAnswers);

void BM_GridLayoutSixtyTiles(benchmark::State& state) {
    engine::Random::SetSeed(3);
    GridLayoutInput input;
    input.width = 1000;
    input.height = 1100;
    input.tileHeight = 120;
    float total = 0;
    for (int i = 0; i < 60; ++i) {
        // Widths are whole numbers from 160 to 299, and all 60 differ because 37 and 140 share no
        // factor: i = 3 gives 271, i = 4 gives 168.
        input.tileWidths.push_back(160.0f + static_cast<float>((i * 37) % 140));
        total += input.tileWidths.back();
    }
    // Must be the mean of the widths pushed above, so it is taken after the loop; change the tile
    // count and this divisor has to follow.
    input.widthAverage = total / 60;
    for (auto _ : state) benchmark::DoNotOptimize(GridLayout::Compute(input));
}
BENCHMARK(BM_GridLayoutSixtyTiles);

// The prefix is taken by value, so the number is appended to the function's own copy and the
// caller's text stays as it was.
std::string Numbered(std::string prefix, int number) {
    prefix += std::to_string(number);
    return prefix;
}

// 500 groups of 20 levels, each level with an "en" and a "fr" list of 8 answers.
std::string TenThousandLevels() {
    // The ordered type writes members in the order given here, where plain json would sort them by
    // key.
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (int g = 0; g < 500; ++g) {
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (int l = 0; l < 20; ++l) {
            // Runs on across groups from 0 to 9999: group 3, level 5 is 65. The ids "en65" and
            // "fr65" built from it tie the level to its two entries in the lists array, so both
            // places must use the same prefix and number.
            const int index = g * 20 + l;
            // In nlohmann's brace syntax a list whose elements are all pairs starting with a
            // string becomes an object, and anything else an array. That is why "lists" is an
            // object here while the eight plain strings of "answers" below form an array.
            levels.push_back({{"index", index},
                              {"fakeTileCount", 4},
                              {"lists", {{"en", Numbered("en", index)}, {"fr", Numbered("fr", index)}}}});
            for (const char* language : {"en", "fr"})
                lists.push_back({{"id", Numbered(language, index)},
                                 {"language", language},
                                 {"title", Numbered("Liste ", index)},
                                 {"titleShort", Numbered("L", index)},
                                 {"answers", {"POMME", "POIRE", "ABRICOT", "BANANE", "CERISE", "FRAISE", "KIWI", "PRUNE"}}});
        }
        groups.push_back({{"id", Numbered("G", g)},
                          {"name", {{"en", "Group"}, {"fr", "Groupe"}}},
                          {"theme", {{"backgroundColor", "#fea100"}}},
                          {"levels", levels}});
    }
    return nlohmann::ordered_json{{"levels", groups}, {"lists", lists}}.dump();
}

// The yardstick: a plain parse of the same text into a JSON tree, best of a few.
double PlainParseMs(const std::string& text) {
    // Larger than any real time, so the first pass always replaces it. The minimum is kept because
    // interference from other work can only make a pass slower.
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The parsed tree is a temporary that dies at the end of this statement, before the clock
        // is read again, so freeing it counts as part of the parse.
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs `work` as the benchmark's loop and reports its time per iteration
// against the plain parse of the same text.
template <class Work>
void RunAgainstPlainParse(benchmark::State& state, const std::string& text, Work work) {
    // The function needs the time per iteration itself to form the ratio, so it keeps its own wall
    // clock around the whole loop; `work` must therefore not rely on paused timing.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Runs after the loop has ended, so these parses do not count towards the benchmark's time.
    // With 12 ms per iteration and a plain parse of 4 ms, x_plain is 3.
    const double plain = PlainParseMs(text);
    state.counters["plain_parse_ms"] = plain;
    state.counters["x_plain"] = ms / plain;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// What a start does with a catalogue's text: parse, the content rules, the
// records, and the initialisation for the language.
void LoadCatalogue(benchmark::State& state, const std::string& text) {
    engine::Log::SetQuiet(true);
    std::string error;
    // One untimed load comes first: if the text were refused, the loop would measure the refusal
    // and report it as a fast load.
    if (!zorvic::LevelManager::ReadCatalogue(text, error)) {
        state.SkipWithError(("the catalogue does not load: " + error).c_str());
        return;
    }
    RunAgainstPlainParse(state, text, [&] { benchmark::DoNotOptimize(zorvic::LevelManager::ReadCatalogue(text, error)); });
}

void BM_CatalogueLoadShipped(benchmark::State& state) {
    const std::optional<std::string> text = engine::Storage::ReadResourceText(zorvic::LevelManager::LocalName);
    if (!text) {
        state.SkipWithError(("no levels.json in " + engine::Storage::AssetsDir()).c_str());
        return;
    }
    LoadCatalogue(state, *text);
}
BENCHMARK(BM_CatalogueLoadShipped)->Unit(benchmark::kMillisecond);

// The text is built before the call, outside the timed loop, and the temporary lives until
// LoadCatalogue returns.
void BM_CatalogueLoadTenThousandLevels(benchmark::State& state) { LoadCatalogue(state, TenThousandLevels()); }
BENCHMARK(BM_CatalogueLoadTenThousandLevels)->Unit(benchmark::kMillisecond);

// The records alone, without the content rules.
void BM_CatalogueParseTenThousandLevels(benchmark::State& state) {
    const std::string text = TenThousandLevels();
    RunAgainstPlainParse(state, text, [&] { benchmark::DoNotOptimize(LevelsBO::Parse(text, nullptr)); });
}
BENCHMARK(BM_CatalogueParseTenThousandLevels)->Unit(benchmark::kMillisecond);

// A downloaded catalogue whose lists (one, or three) hold 100,000 answers
// each: the game must refuse it quickly (no level can lay out that many tiles).
std::string HundredThousandAnswers(int listCount) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (int l = 0; l < listCount; ++l) {
        // One level per list, joined to it by the id "big0", "big1" and so on.
        levels.push_back({{"index", l}, {"lists", {{"en", Numbered("big", l)}}}});
        nlohmann::ordered_json answers = nlohmann::ordered_json::array();
        for (int a = 0; a < 100000; ++a) answers.push_back(Numbered("ANSWER", a));
        lists.push_back({{"id", Numbered("big", l)}, {"title", "Big"}, {"titleShort", "B"}, {"answers", answers}});
    }
    nlohmann::ordered_json group = {{"name", {{"en", "Group"}}}, {"theme", {{"backgroundColor", "#1E88E5"}}}, {"levels", levels}};
    // The braces around `group` wrap it in an array of one, the same shape as the 500 groups of
    // TenThousandLevels.
    return nlohmann::ordered_json{{"levels", {group}}, {"lists", lists}}.dump();
}

void BM_CatalogueRefuseHundredThousandAnswers(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    // The argument is the number of lists, 1 or 3, so the two runs show how the refusal grows with
    // the text.
    const std::string text = HundredThousandAnswers(static_cast<int>(state.range(0)));
    std::string error;
    // The reverse of the check in LoadCatalogue: here acceptance is the failure, since the loop
    // would then time a full load.
    if (zorvic::LevelManager::ReadCatalogue(text, error)) {
        state.SkipWithError("the catalogue was accepted");
        return;
    }
    RunAgainstPlainParse(state, text, [&] { benchmark::DoNotOptimize(zorvic::LevelManager::ReadCatalogue(text, error)); });
}
BENCHMARK(BM_CatalogueRefuseHundredThousandAnswers)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// One round of what the game asks a catalogue: play position, list, group.
void BM_CatalogueLookups(benchmark::State& state) {
    const LevelsBO catalogue = *LevelsBO::Parse(TenThousandLevels(), nullptr);
    int index = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 10000, so every index is visited once before any repeats, in
        // long jumps: 7919, 5838, 3757.
        index = (index + 7919) % 10000;
        benchmark::DoNotOptimize(catalogue.GetListAndLevelFromIndexLevel(index, "fr"));
        benchmark::DoNotOptimize(catalogue.GetGroupIndexFromLevelIndex(index));
        // The generated catalogue has only "en" and "fr" lists, so this asks for a language that
        // no level offers.
        benchmark::DoNotOptimize(catalogue.GetListFromIndexLevel(index, "pt"));
    }
}
BENCHMARK(BM_CatalogueLookups);

void BM_CatalogueInitialization(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    // Parsed once and initialised again in each iteration, so from the second one on the work runs
    // over a catalogue that is already initialised.
    LevelsBO catalogue = *LevelsBO::Parse(TenThousandLevels(), nullptr);
    for (auto _ : state) {
        catalogue.Initialization("fr");
        benchmark::DoNotOptimize(catalogue.GetLastGroupIndex("fr"));
    }
}
BENCHMARK(BM_CatalogueInitialization);

}  // namespace
