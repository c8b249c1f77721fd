/*
 * Starts one run of the game, reports on it and takes it down. The constructor sets up folders,
 * log, store, settings, language and services before the scene that relies on them, and the
 * destructor ends pending work before it closes the store. StartPreloads and FinishPreloads are
 * static, so background loading can begin before a GameBoot exists and be waited for after it is
 * gone. State reads the live scene, while ShutdownAndReport destroys the scene and then corrects
 * that report from the preference store.
 */
#include "game/scene/GameBoot.h"

#include <chrono>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "engine/ui/LayoutSystem.h"
#include "game/content/Worker.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/GamePlayController.h"
#include "game/home/HomeManager.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/DailyReward.h"
#include "game/home/HomeSoloManager.h"
#include "game/home/WinSoloView.h"
#include "game/online/CreateAccountView.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/online/WinTournamentView.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/ViewOpener.h"
#include "game/common/GameSettings.h"
#include "game/common/LocalizationManager.h"
#include "game/root/PlayerNotices.h"
#include "game/common/PreferenceKeys.h"
#include "game/content/LevelManager.h"
#include "game/root/GameController.h"
#include "game/store/StoreManager.h"
#include "sdk/Services.h"

namespace zorvic {
namespace {

// Reads both settings and translated texts, so it must run after GameSettings::Load and the
// language choice, as it does in the constructor.
sdk::DesktopConfig DesktopConfigFromSettings() {
    sdk::DesktopConfig c;
    c.contentBaseUrl = GameSettings::LevelContentHost();
    c.ads.videosAvailable = GameSettings::Bool("rewardedVideoAvailable", true);
    c.ads.interstitialsAvailable = GameSettings::Bool("interstitialAvailable", true);
    c.ads.rewardedSeconds = GameSettings::Number("rewardedVideoSeconds", 5);
    c.ads.bannerHeight = GameSettings::Number("bannerHeight", 150);
    // The house ads speak the player's language; a text the language lacks keeps the English one.
    sdk::AdTexts& t = c.ads.texts;
    // Writes to the target only when a text was found; the key "tag", for example, is looked up as
    // "house-ads.tag".
    const auto text = [](const char* key, std::string& into) {
        std::string found = LocalizationManager::GetString(std::string("house-ads.") + key);
        if (!found.empty()) into = std::move(found);
    };
    text("tag", t.tag);
    text("banner", t.banner);
    text("tagline", t.tagline);
    text("title", t.title);
    text("message", t.message);
    text("caption", t.caption);
    text("sponsor-tag", t.sponsorTag);
    text("sponsor-title", t.sponsorTitle);
    text("sponsor-message", t.sponsorMessage);
    text("reward-in", t.rewardIn);
    text("reward-earned", t.rewardEarned);
    // Our translations write the number as %d; the stand-in fills {0}.
    if (const size_t at = t.rewardIn.find("%d"); at != std::string::npos) t.rewardIn.replace(at, 2, "{0}");
    // These texts are matched to the sheet's fields by position, so their order matters. Unlike
    // the ad texts they have no fallback.
    c.purchaseSheet = {LocalizationManager::GetString("shop.sheet.caption"),
                       LocalizationManager::GetString("shop.sheet.message"),
                       LocalizationManager::GetString("shop.sheet.note"), LocalizationManager::GetString("shop.sheet.buy"),
                       LocalizationManager::GetString("common.cancel")};
    return c;
}

}  // namespace

void GameBoot::StartPreloads(const LaunchOptions& o) {
    // The folders come first because the catalogue preload started below may need them at once.
    engine::Storage::SetAssetsDir(o.assetsDir.value_or(""));
    engine::Storage::SetDataDir(o.dataDir.value_or(""));
    engine::Storage::SetCacheDir(o.cacheDir.value_or(""));
    LevelManager::PreloadCatalogue();
    engine::HttpClient::LoadLibraryInBackground(true);
}

// Depends on the data folder, so call it only after SetDataDir has run.
std::string GameBoot::StorePath() { return engine::Storage::DataDir() + "/prefs.sqlite"; }

// Besides the work begun in StartPreloads, this stops the sound warming that the constructor
// began.
void GameBoot::FinishPreloads() {
    engine::SoundBank::StopWarming();
    LevelManager::FinishPreload();
    engine::HttpClient::FinishLoading();
}

GameBoot::GameBoot(Config config) : config_(std::move(config)) {
    const LaunchOptions& o = config_.options;
    // Set here as well, so that a run booted without StartPreloads has its folders too. The log
    // and store paths below are derived from them.
    engine::Storage::SetAssetsDir(o.assetsDir.value_or(""));
    engine::Storage::SetDataDir(o.dataDir.value_or(""));
    engine::Storage::SetCacheDir(o.cacheDir.value_or(""));
    engine::Log::OpenFile(engine::Storage::DataDir() + "/zorvic.log");
    // A store main waited for stays open.
    const std::string store = config_.memoryPreferences ? "" : StorePath();
    // An in-memory run has an empty name and goes straight to Open; the IsOpen test matters only
    // for the file.
    if (store.empty() || !engine::PreferenceStore::IsOpen(store)) engine::PreferenceStore::Open(store);
    engine::SoundBank::Warm(config_.memoryPreferences ? "" : engine::Storage::CacheDir() + "/sounds");
    GameSettings::Load(o.configFile);
    if (o.lang) engine::Culture::SetOverride(*o.lang);
    else engine::Culture::ClearOverride();
    // Despite its name this runs on every boot. It follows the culture choice and precedes the
    // first text lookups in DesktopConfigFromSettings.
    LocalizationManager::ResetForTests();
    // A given seed makes the random sequence repeatable; otherwise the steady clock's tick count
    // makes it differ from run to run.
    engine::Random::SetSeed(o.seed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    if (config_.fakeSdks) sdk::Services::UseFakes();
    else sdk::Services::UseDesktop(DesktopConfigFromSettings());

    engine::Clock::SetOffsetSeconds(o.clockOffset);

    engine::Time::Reset();
    scene_ = std::make_unique<engine::Scene>();
    input_ = std::make_unique<engine::Input>();
    engine::PhysicsWorld::Install(*scene_);
    engine::LayoutSystem::Install(*scene_);
    game_ = SceneBuilder::Build(*scene_, o);
    // The controller is looked up at each press instead of being captured, so a press while there
    // is none does nothing.
    input_->onBack = [] {
        if (GameController* controller = GameController::Instance()) controller->Back();
    };
    if (o.open) {
        // The opener keeps a plain pointer to the GameScene, so it can be added only after the
        // build has returned one.
        auto* opener = game_->services->AddComponent<ViewOpener>();
        opener->_view = *o.open;
        opener->_game = game_.get();
    }
}

GameBoot::~GameBoot() {
    // Requests still in flight end now, and what waits on them finishes
    // while the scene and the store are there: a score not delivered is
    // queued, not lost.
    engine::HttpClient::Instance().CancelAll();
    // A download being read on a worker hands its record over too.
    Worker::HandOverAll();
    // GameScene holds plain pointers into the scene, so it goes first. After ShutdownAndReport
    // both are already null and these resets do nothing.
    game_.reset();
    scene_.reset();
    input_.reset();
    // What waits for the store to land (purchase confirmations) runs while
    // the services are still there.
    engine::PreferenceStore::Instance().Flush();
    engine::MainThread::Drain();
    sdk::Services::Reset();
    // The clock offset is global state; clearing it keeps it from leaking into the next run in the
    // same process.
    engine::Clock::SetOffsetSeconds(0);
    engine::PreferenceStore::Close();
    // The log closes last so that the steps above can still write to it.
    engine::Log::CloseFile();
}

// The first match wins: settings opened over the solo home give "Settings", not "SoloHome". Each
// pointer is tested because GameScene fields start out null.
std::string GameBoot::CurrentViewName() const {
    const GameScene& g = *game_;
    // Overlays first: they cover whatever is under them.
    if (g.settingsView && g.settingsView->activeInHierarchy()) return "Settings";
    if (g.shopView && g.shopView->activeInHierarchy()) return "Shop";
    if (g.gamePlay && g.gamePlay->IsShown()) return "GamePlay";
    if (g.winSolo && g.winSolo->IsShown()) return "WinSolo";
    if (g.winTournament && g.winTournament->IsShown()) return "WinTournament";
    if (g.account && g.account->IsShown()) return "CreateAccount";
    if (g.tournamentPreview && g.tournamentPreview->IsShown()) return "TournamentPreview";
    if (g.tournamentHome && g.tournamentHome->IsShown()) return "TournamentHome";
    if (g.soloHome && g.soloHome->IsShown()) return "SoloHome";
    if (g.boardGameView && g.boardGameView->activeInHierarchy()) return "BoardGame";
    if (g.homeView && g.homeView->activeInHierarchy()) return "Home";
    return "None";
}

nlohmann::ordered_json GameBoot::ShutdownAndReport(uint64_t frames) {
    // The view, gift and tournament entries can be read only while the scene exists, so the report
    // is taken before anything is destroyed. For the same reason this method cannot be called
    // twice.
    nlohmann::ordered_json s = State(frames);
    // The index limit comes from the level manager, which is gone by the time the stored index is
    // clamped.
    const int limit = game_->levelManager ? game_->levelManager->GetLevels().LastIndexForLocalization() : 0;
    const int coinsBefore = s["coins"].get<int>();
    game_.reset();
    scene_.reset();
    const int coins = Prefs::Get(PrefKey::Piece);
    s["coins"] = coins;
    // Coins stored during shutdown count as earned: with 20 earned, 100 coins before and 130
    // after, the result is 20 + 130 - 100 = 50.
    if (s.contains("coins_earned")) s["coins_earned"] = s["coins_earned"].get<int>() + coins - coinsBefore;
    s["current_level_index"] = LevelManager::ClampIndex(Prefs::Get(PrefKey::CurrentLevelIndex), limit);
    s["first_launch_pending"] = Prefs::GetBool(PrefKey::FirstTimeOpen);
    return s;
}

std::string GameBoot::GiftPopupName() const {
    engine::GameObject* popup = game_->popups ? game_->popups->DailyReward() : nullptr;
    if (!popup || !popup->activeInHierarchy()) return "none";
    const DailyReward* reward = popup->GetComponent<DailyReward>();
    // A visible popup without a DailyReward component is reported as "daily".
    return reward && !reward->IsDailyReward() ? "short" : "daily";
}

// Some keys are present only when their source exists, such as coins_earned with an auto player or
// list_title with a current list, so readers must test for them.
nlohmann::ordered_json GameBoot::State(uint64_t frames) const {
    nlohmann::ordered_json s;
    s["view"] = CurrentViewName();
    s["current_level_index"] = game_->levelManager ? game_->levelManager->CurrentLevelIndex() : 0;
    s["coins"] = game_->storeManager ? game_->storeManager->Pieces() : 0;
    s["frames"] = frames;
    if (game_->autoPlayer) s["coins_earned"] = game_->autoPlayer->CoinsEarned();
    if (game_->autoPlayer) s["tournament_games"] = game_->autoPlayer->TournamentGames();
    s["first_launch_pending"] = Prefs::GetBool(PrefKey::FirstTimeOpen);
    s["language"] = LocalizationManager::GetSystemIsoLanguage();
    if (game_->home) s["gift_state"] = HomeManager::GiftStateName(game_->home->CurrentGiftState());
    s["gift_popup"] = GiftPopupName();
    s["notices"] = PlayerNotices::Told();
    if (game_->levelManager && game_->levelManager->CurrentList) s["list_title"] = game_->levelManager->CurrentList->title;
    if (game_->winTournament && game_->winTournament->HasResult()) {
        s["tournament_time"] = game_->winTournament->Score();
        s["tournament_rank"] = game_->winTournament->RankShown();
        const std::optional<ResponseBO>& posted = game_->winTournament->LastPostOutcome();
        // No outcome yet gives "pending", and an outcome other than success gives "failed".
        s["tournament_posted"] = posted ? (*posted == ResponseBO::success ? "success" : "failed") : "pending";
    }
    return s;
}

}  // namespace zorvic
