#include "game/content/LevelManager.h"

#include <algorithm>
#include <future>
#include <mutex>

#include "engine/core/Background.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Allocator.h"
#include "engine/platform/HttpTask.h"
#include "engine/platform/Storage.h"
#include "game/content/CatalogueRules.h"
#include "game/content/CheckedCatalogues.h"
#include "game/content/Worker.h"
#include "game/common/FileUtils.h"
#include "game/common/GameSettings.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic {

std::string LevelManager::PATH() { return engine::Storage::DataDir() + "/levels.json"; }

std::string LevelManager::URL(const std::string& code) {
    std::string path = URLPath;
    // URLPath must keep its "{0}" mark: without it find gives npos and replace throws
    // out_of_range.
    path.replace(path.find("{0}"), 3, code);
    return GameSettings::LevelContentHost() + path;
}

std::optional<LevelsBO> LevelManager::CheckCatalogue(const std::string& text, std::string& error, Checks checks) {
    const auto json = engine::ParseJson<nlohmann::ordered_json>(text, &error);
    if (!json) {
        error = "not valid JSON: " + error;
        return std::nullopt;
    }
    // The same rules as validate-content: a catalogue that would hang, exhaust
    // memory or leave a level that cannot be finished is never used. A text
    // that passed them before, byte for byte, is not checked again.
    const std::string key = checks == Checks::Full ? "" : CheckedCatalogues::Key(text);
    const bool known = checks == Checks::UnlessKnown && CheckedCatalogues::Known(key);
    if (!known) {
        CatalogueRules rules(*json);
        rules.Check();
        if (auto fault = rules.FirstUnplayable()) {
            error = *fault;
            return std::nullopt;
        }
    }
    std::optional<LevelsBO> levels = LevelsBO::FromJson(*json, &error);
    if (levels && !known && checks != Checks::Full) CheckedCatalogues::Remember(key);
    return levels;
}

std::optional<LevelsBO> LevelManager::ReadCatalogue(const std::string& text, std::string& error) {
    auto levels = CheckCatalogue(text, error, Checks::Full);
    if (levels) levels->Initialization();
    return levels;
}

// Both catalogues a start may play, read and checked but not initialised.
struct LevelManager::Candidates {
    std::string assetsDir, dataDir;
    bool shippedFound = false;
    std::optional<LevelsBO> shipped;
    std::string shippedError;
    bool cachedFound = false;
    std::optional<LevelsBO> cached;
    std::string cachedError;
};

LevelManager::Candidates LevelManager::ReadCandidates() {
    Candidates c;
    c.assetsDir = engine::Storage::AssetsDir();
    c.dataDir = engine::Storage::DataDir();
    if (auto text = engine::Storage::ReadResourceText(LocalName)) {
        c.shippedFound = true;
        c.shipped = CheckCatalogue(*text, c.shippedError, Checks::UnlessKnown);
    }
    if (auto cached = FileUtils::GetStoredFileText(PATH())) {
        c.cachedFound = true;
        c.cached = CheckCatalogue(*cached, c.cachedError, Checks::UnlessKnown);
    }
    return c;
}

namespace {
std::mutex gPreloadMutex;
std::future<LevelManager::Candidates> gPreload;
}  // namespace

void LevelManager::PreloadCatalogue() {
    std::lock_guard<std::mutex> lock(gPreloadMutex);
    if (gPreload.valid()) return;
    gPreload = engine::RunInBackground(&LevelManager::ReadCandidates);
}

bool LevelManager::IsPlayable(const LevelsBO& levels) {
    for (const auto& g : levels.levels())
        if (!g.levels.empty()) return true;
    return false;
}

void LevelManager::FinishPreload() {
    std::lock_guard<std::mutex> lock(gPreloadMutex);
    // Waiting does not consume the result: a later GetLevels can still take it.
    if (gPreload.valid()) gPreload.wait();
}

const LevelsBO& LevelManager::GetLevels() {
    if (_levelsBO) return *_levelsBO;
    std::optional<Candidates> preloaded;
    {
        std::lock_guard<std::mutex> lock(gPreloadMutex);
        // get blocks until the worker is done and leaves the future invalid, so one preload serves
        // one load. After ResetCatalogue the next call reads the texts again, unless a new preload
        // was started.
        if (gPreload.valid()) preloaded = gPreload.get();
    }
    // Read for other folders (a test that moved them): read again.
    if (preloaded && (preloaded->assetsDir != engine::Storage::AssetsDir() ||
                      preloaded->dataDir != engine::Storage::DataDir()))
        preloaded.reset();
    Candidates c = preloaded ? std::move(*preloaded) : ReadCandidates();
    std::optional<LevelsBO> shipped = std::move(c.shipped);
    // Runs before the cache is judged, because OffersAsMuch compares the last index and the
    // English fallback that Initialization sets.
    if (shipped) shipped->Initialization();
    else if (c.shippedFound) engine::Log::Error("LevelManager: shipped catalogue refused: " + c.shippedError);
    else engine::Log::Error("LevelManager: shipped catalogue missing");
    // The cache first, unless it is unreadable or plays less than the copy
    // shipped with this build (a cache older than an update).
    if (c.cachedFound) {
        std::optional<LevelsBO> levels = std::move(c.cached);
        std::string error = c.cachedError;
        if (levels) levels->Initialization();
        // When the check refused the cache, none of these branches runs and the error keeps the
        // message from the check.
        if (levels && !IsPlayable(*levels)) error = "no playable group";
        else if (levels && shipped && !OffersAsMuch(*levels, *shipped))
            error = "it offers fewer levels in " + levels->PlayLanguage() + " than the shipped one";
        else if (levels) _levelsBO = std::move(levels);
        if (!_levelsBO) engine::Log::Warning("LevelManager: cache ignored (" + error + "), using the shipped catalogue");
    }
    // The shipped copy is taken when no cached one was accepted. If both fail, _levelsBO stays
    // unset and the next call tries the whole load again.
    if (!_levelsBO) _levelsBO = std::move(shipped);
    return _levelsBO ? *_levelsBO : _empty;
}

bool LevelManager::OffersAsMuch(const LevelsBO& candidate, const LevelsBO& current) {
    // Playing the device language outweighs the number of levels: a candidate with 10 levels in it
    // beats one with 80 in English. When both agree on the fallback, the last indexes decide and a
    // tie is accepted, so an equal catalogue can still replace the current one.
    if (candidate.FellBackToEnglish() != current.FellBackToEnglish()) return !candidate.FellBackToEnglish();
    return candidate.LastIndexForLocalization() >= current.LastIndexForLocalization();
}

bool LevelManager::HasLevels() { return !GetLevels().levels().empty(); }

// Clamped on read only: the stored progress stays as it is, so a language or
// a catalogue with fewer levels never cuts it for good.
int LevelManager::CurrentLevelIndex() {
    // A stored 120 with a last playable index of 79 gives 79; a last index of -1, from a catalogue
    // that was not initialised, gives 0.
    return ClampIndex(Prefs::Get(PrefKey::CurrentLevelIndex), GetLevels().LastIndexForLocalization());
}

void LevelManager::SetCurrentLevelIndex(int value) { Prefs::Set(PrefKey::CurrentLevelIndex, std::max(value, 0)); }

int LevelManager::Reward(int numberOfTile) {
    // The bounds are inclusive: 20 tiles give 10, 21 give 25, and 31 give 50.
    if (numberOfTile <= 20) return 10;
    if (numberOfTile <= 30) return 25;
    return 50;
}

void LevelManager::UpdateInfos() {
    int index = CurrentLevelIndex();
    // The clamped index leads to the group, the group to the level, and the level to its list.
    // CurrentGroupe must be set first, since GetNextLevelInGroupe searches it. The three members
    // are copies, so they outlive a catalogue swap but keep the old content until the next call.
    const GroupeLevelsBO* group = GetLevels().GetGroupFromLevelIndex(index);
    CurrentGroupe = group ? std::optional<GroupeLevelsBO>(*group) : std::nullopt;
    CurrentLevel = GetNextLevelInGroupe();
    // Cleared up front so that a level whose list is not found does not keep the list of the level
    // before it.
    CurrentList.reset();
    if (CurrentLevel) {
        auto id = CurrentLevel->ListForLocalyzation(GetLevels().PlayLanguage());
        if (id)
            if (const ListeLevelBO* list = GetLevels().GetListFromID(*id)) CurrentList = *list;
    }
}

std::optional<LevelBO> LevelManager::GetNextLevelInGroupe() {
    if (!CurrentGroupe) return std::nullopt;
    // The level returned is the one at the current index, not the one after it, and it is looked
    // for in CurrentGroupe alone.
    int index = CurrentLevelIndex();
    for (const auto& level : CurrentGroupe->levels)
        if (level.index == index) return level;
    return std::nullopt;
}

bool LevelManager::GoToNextListInGroup() {
    auto level = GetNextLevelInGroupe();
    if (!level) return false;
    auto id = level->ListForLocalyzation(GetLevels().PlayLanguage());
    if (!id) return false;
    const ListeLevelBO* list = GetLevels().GetListFromID(*id);
    if (!list) return false;
    // Assigned once every lookup has succeeded, so a false result leaves the current level and
    // list as they were.
    CurrentLevel = *level;
    CurrentList = *list;
    return true;
}

void LevelManager::ValidateLevel() {
    // Listeners get the index of the level just finished, before the progress moves on.
    ValidateLevelAction.Invoke(CurrentLevelIndex());
    // What the level's board and texts left free goes back to the system.
    engine::Allocator::ReleaseFree();
    // The level actually loaded counts rather than the stored index, which matters when the two
    // differ.
    int next = (CurrentLevel ? CurrentLevel->index : CurrentLevelIndex()) + 1;
    // Progress made beyond what this catalogue or language plays is kept.
    const int stored = Prefs::Get(PrefKey::CurrentLevelIndex);
    // With a last playable index of 40 and a stored 100, finishing level 40 gives 41 but 100 is
    // written back.
    if (stored > GetLevels().LastIndexForLocalization()) next = std::max(next, stored);
    SetCurrentLevelIndex(next);
    UpdateInfos();
    // UpdateInfos has already moved CurrentGroupe to the group of the new index.
    if (!CurrentGroupe || CurrentGroupe->levels.empty()) return;
    int current = CurrentLevelIndex();
    int lowest = CurrentGroupe->levels.front().index;
    bool found = false;
    for (const auto& level : CurrentGroupe->levels) {
        lowest = std::min(lowest, level.index);
        if (level.index == current) found = true;
    }
    // Being at the lowest index means that a group was just entered. With groups 0..9 and 10..19,
    // finishing 9 leads to 10 and invokes the action with position 1, that of the new group;
    // finishing 10 leads to 11 and returns here.
    if (found && current != lowest) return;
    ValidateGroupeAction.Invoke(IndexCurrentGroupe());
}

// Gives -1 when no group holds the current index.
int LevelManager::IndexCurrentGroupe() { return GetLevels().GetGroupIndexFromLevelIndex(CurrentLevelIndex()); }

int LevelManager::LastIndexForTheLanguage() {
    std::string code = LocalizationManager::GetSystemIsoLanguage();
    return GetLevels().GetLastGroupForLanguage(code).LastIndexLevelForLocalization(code);
}

void LevelManager::OnApplicationFocus(bool) {
    // One download at a time; the flag is cleared on each way out of DownloadRoutine. Gaining and
    // losing focus are treated alike.
    if (_fetchInProgress) return;
    StartRoutine(DownloadRoutine(URL(LocalizationManager::GetSystemIsoLanguage()), PATH()));
}

engine::Routine LevelManager::DownloadRoutine(std::string url, std::string path) {
    _fetchInProgress = true;
    _isReady = false;
    auto response = co_await engine::HttpGetAsync(url, 15.0, engine::HttpRequest::kContentBodyLimit);
    // A status of 0 means no answer came at all: offline.
    _isOffLine = response.status == 0;
    if (!response.Ok()) {
        // A failed download must not block the next focus change.
        _fetchInProgress = false;
        co_return;
    }
    // Parsing and checking a catalogue of several megabytes takes longer
    // than a frame: a worker does it, the frame thread only initialises.
    struct Checked {
        std::optional<LevelsBO> levels;
        std::string error;
    };
    // Named, not a temporary of the co_await: GCC 12 destroys a capturing lambda in that place twice.
    auto check = [text = response.body] {
        Checked result;
        result.levels = CheckCatalogue(text, result.error, Checks::FullAndRemember);
        return result;
    };
    engine::Task<Checked> checking = Worker::Run(std::move(check));
    Checked checked = co_await checking;
    std::string error = std::move(checked.error);
    std::optional<LevelsBO> levels = std::move(checked.levels);
    if (levels) levels->Initialization();
    if (levels && !IsPlayable(*levels)) {
        error = "no playable group";
        levels.reset();
    } else if (levels && !OffersAsMuch(*levels, GetLevels())) {
        error = "it offers fewer levels in " + levels->PlayLanguage() + " than the catalogue in use";
        levels.reset();
    }
    if (!levels) {
        engine::Log::Warning("LevelManager: downloaded catalogue rejected (" + error + "), cache kept");
        _fetchInProgress = false;
        co_return;
    }
    FileUtils::WriteToFileInBackground(WriteFileParameters(response.body, path));
    co_await engine::NextFrame{};
    _levelsBO = std::move(levels);
    _fetchInProgress = false;
    _isReady = true;
}

}  // namespace zorvic
