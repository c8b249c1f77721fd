#pragma once
#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Routine.h"
#include "game/content/LevelsBO.h"
#include "game/common/Singleton.h"

namespace zorvic {

// The level catalogue and the player's solo progress: loads the catalogue
// from the cache or the shipped copy, refreshes it on focus changes, clamps
// and advances the stored level index.
class LevelManager : public Singleton<LevelManager> {
public:
    static constexpr const char* URLPath = "/zorvic/1.2_levels_{0}.json";
    static constexpr const char* LocalName = "levels";
    static std::string PATH();
    // The download address for a language code.
    static std::string URL(const std::string& code);

    std::optional<GroupeLevelsBO> CurrentGroupe;
    std::optional<LevelBO> CurrentLevel;
    std::optional<ListeLevelBO> CurrentList;

    engine::Action<int> ValidateLevelAction;
    engine::Action<int> ValidateGroupeAction;

    bool FetchInProgress() const { return _fetchInProgress; }
    bool IsReady() const { return _isReady; }
    bool IsOffLine() const { return _isOffLine; }

    // The catalogue, loaded on first use; empty when no text held one.
    const LevelsBO& GetLevels();
    // Starts reading and checking the shipped and the stored catalogue on a
    // worker, so that the first GetLevels only waits for what is left. The
    // folders must be set; a later change of them makes GetLevels read again.
    static void PreloadCatalogue();
    // Waits for a preload nobody took (a run that ends before its first frame).
    static void FinishPreload();
    // What a preload hands over (defined with it).
    struct Candidates;
    bool HasLevels();
    int CurrentLevelIndex();
    // A stored index as read: within 0 and the last level the language plays.
    static int ClampIndex(int stored, int lastPlayable) { return std::max(0, std::min(stored, lastPlayable)); }
    void SetCurrentLevelIndex(int value);
    static int Reward(int numberOfTile);

    void UpdateInfos();
    std::optional<LevelBO> GetNextLevelInGroupe();
    bool GoToNextListInGroup();
    void ValidateLevel();
    int IndexCurrentGroupe();
    int LastIndexForTheLanguage();

    void OnApplicationFocus(bool hasFocus) override;
    // Forgets the catalogue in memory (tests, language change).
    void ResetCatalogue() { _levelsBO.reset(); }

    // A catalogue from text, checked and initialised, as a start reads it;
    // none when it holds no usable catalogue.
    static std::optional<LevelsBO> ReadCatalogue(const std::string& text, std::string& error);

private:
    engine::Routine DownloadRoutine(std::string url, std::string path);
    // Downloads are always checked in full, and remembered once they pass;
    // the shipped and cached copies are checked unless their text passed before.
    enum class Checks { Full, FullAndRemember, UnlessKnown };
    // A catalogue from text, checked but not initialised: it does not depend on the language.
    static std::optional<LevelsBO> CheckCatalogue(const std::string& text, std::string& error, Checks checks);
    static Candidates ReadCandidates();
    static bool IsPlayable(const LevelsBO& levels);
    // The candidate plays the device language (or its English stand-in) at
    // least as far as the catalogue it would replace.
    static bool OffersAsMuch(const LevelsBO& candidate, const LevelsBO& current);

    std::optional<LevelsBO> _levelsBO;
    LevelsBO _empty;
    bool _fetchInProgress = false;
    bool _isReady = false;
    bool _isOffLine = false;
};

}  // namespace zorvic
