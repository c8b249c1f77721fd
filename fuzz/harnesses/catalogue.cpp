// The level catalogue as the game reads a shipped, cached or downloaded copy:
// the rules check, the records, the language runs and every lookup.
// links: zorvic_game_parsers
#include "engine/core/JsonText.h"
#include "fuzz/Harness.h"
#include "game/content/CatalogueRules.h"
#include "game/content/LevelsBO.h"

using namespace zorvic;

ZORVIC_FUZZ_HARNESS(Catalogue, "catalogue") {
    const std::string text(fuzz::Text(data, size));
    if (const auto json = engine::ParseJson<nlohmann::ordered_json>(text)) {
        CatalogueRules rules(*json);
        rules.Check();
        (void)rules.FirstUnplayable();
    }
    std::string error;
    std::optional<LevelsBO> levels = LevelsBO::Parse(text, &error);
    if (!levels) return;
    for (const char* code : {"en", "fr", "pt-BR", ""}) {
        levels->Initialization(code);
        (void)levels->GetLastGroupForLanguage(code);
        (void)levels->GetLastGroupIndex(code);
        const int last = std::min(levels->LastIndexForLocalization(), 200);
        for (int index = -1; index <= last + 1; ++index) {
            (void)levels->GetListAndLevelFromIndexLevel(index, code);
            (void)levels->GetListFromIndexLevel(index, code);
            (void)levels->GetGroupFromLevelIndex(index);
            (void)levels->GetGroupIndexFromLevelIndex(index);
        }
    }
    for (const ListeLevelBO& list : levels->lists()) (void)levels->GetListFromID(list.id);
}
