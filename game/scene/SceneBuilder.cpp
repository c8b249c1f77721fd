/*
 * Puts the whole scene together in one pass: services first, then the views inside the safe area,
 * then the overlay with shop, settings, popups and toast, and last the GameController that ties
 * them together. GameScene is the shared state: each step leaves its pointers there and later
 * steps read them, so the calls cannot be reordered freely. Sibling order is also drawing order,
 * which fixes the sequence inside the canvas and the overlay. Everything happens between
 * BeginBuild and EndBuild, so references can be filled in before components wake.
 */
#include "game/scene/SceneBuilder.h"

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/ConfettiSpawn.h"
#include "game/presentation/PoolManager.h"
#include "game/presentation/SafeArea.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/presentation/Toast.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/scene/DailyRewardViewBuilder.h"
#include "game/scene/HomeViewBuilder.h"
#include "game/scene/RewardsViewBuilder.h"
#include "game/scene/SettingsViewBuilder.h"
#include "game/scene/ShopViewBuilder.h"
#include "game/scene/TutorialViewBuilder.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/WinSoloViewBuilder.h"
#include "game/services/AttributionManager.h"
#include "game/services/BannerArea.h"
#include "game/services/SocialManager.h"
#include "game/services/AdsManagerMediation.h"
#include "game/root/GameController.h"
#include "game/common/GameSettings.h"
#include "game/common/LaunchOptions.h"
#include "game/common/LocalizationManager.h"
#include "game/root/PlayerNotices.h"
#include "game/common/RemoteConfigManager.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

// Supplies the remote values used before any fetch. When the resource is missing the error is
// logged and a default-constructed setting is returned, so the build goes on.
RemoteConfigSetting LoadRemoteDefaults() {
    auto text = engine::Storage::ReadResourceText("remote_config_defaults");
    if (!text) {
        engine::Log::Error("remote_config_defaults missing: remote keys read as 0 until fetched");
        return {};
    }
    return RemoteConfigSetting::FromJson(*text);
}

// Handed to StoreManager as a function, not called during the build, so a coin exists only once
// someone asks for it. The radius of 45 is half of 90, which makes the panel a circle.
engine::GameObject* CoinTemplate(engine::GameObject* parent) {
    engine::GameObject* coin = UiKit::Box(parent, "FlyingCoin", {90, 90});
    UiKit::Panel(coin, Style::Coin, 45, true);
    auto* glyph = UiKit::Stretched(coin, "Glyph");
    UiKit::Icon(glyph, "star", 48, {1, 1, 1, 0.95f});
    return coin;
}

void BuildServices(engine::GameObject* services, GameScene& game, const LaunchOptions& options) {
    services->AddComponent<LocalizationManager>();
    game.levelManager = services->AddComponent<LevelManager>();
    game.storeManager = services->AddComponent<StoreManager>();
    game.remoteConfig = services->AddComponent<RemoteConfigManager>();
    // Set right after the component is added, while the scene is still being built, so the
    // defaults are in place before it wakes.
    game.remoteConfig->_RemoteSetting = LoadRemoteDefaults();
    services->AddComponent<PlayerManager>();
    services->AddComponent<TournamentManager>();
    services->AddComponent<ConfettiSpawn>();
    services->AddComponent<AnimationsManager>();
    auto* sounds = services->AddComponent<SoundManagers>();
    sounds->_setting = SoundSetting::Standard();
    auto* pools = services->AddComponent<PoolManager>();
    pools->_sounds.Pool()._objectToPool = SoundManagers::PlayerTemplate();
    pools->_sounds.Pool()._amountToPool = 4;
    // Idle players wait here; without a container the pool makes none and nothing sounds.
    pools->_sounds.Container = services->CreateChild("AudioPlayers");
    auto* ads = services->AddComponent<AdsManagerMediation>();
    ads->APP_KEY = GameSettings::String("adAppKey");
    ads->AD_PLATFORM = GameSettings::String("adMediationPlatform");
    auto* attribution = services->AddComponent<AttributionManager>();
    // Without an "attributionTokens" entry FromJson gets an empty object.
    attribution->_Setting = AttributionSetting::FromJson(GameSettings::Values().value("attributionTokens", nlohmann::json::object()));
    attribution->_AppToken = GameSettings::String("attributionAppToken");
    // Only the exact text "production" selects the production environment; a missing, empty or
    // misspelt value falls back to the sandbox.
    attribution->_Environment = GameSettings::String("attributionEnvironment") == "production"
                                    ? sdk::AttributionEnvironment::Production
                                    : sdk::AttributionEnvironment::Sandbox;
    services->AddComponent<PlayerNotices>();
    services->AddComponent<SocialManager>();
    // Without the autoplay option this component is not created, and game.autoPlayer keeps its
    // initial value.
    if (options.autoplay) game.autoPlayer = services->AddComponent<AutoPlayer>();
}

// A dark pill low on the screen; it lets taps through.
void BuildToast(engine::GameObject* parent) {
    engine::GameObject* layer = UiKit::Stretched(parent, "Toast");
    // The component sits on the layer, which stays active, and not on the pill, which is switched
    // off below. That way hiding the pill does not disable the Toast that has to show it again.
    auto* toast = layer->AddComponent<Toast>();
    // Above the joker row of level play and the buttons of the win view.
    engine::GameObject* pill = UiKit::Box(layer, "Pill", {860, 130}, {0, -440});
    UiKit::Panel(pill, {0.08f, 0.09f, 0.16f, 0.92f}, 65)->raycastTarget = false;
    toast->_Group = pill->AddComponent<engine::CanvasGroup>();
    toast->_Group->blocksRaycasts = false;
    toast->_Group->interactable = false;
    engine::GameObject* label = UiKit::Box(pill, "Text", {780, 110});
    toast->_Text = UiKit::Label(label, "", Style::BodySize, Style::TextLight, true);
    // A long message shrinks to fit the 780 by 110 box, but not below size 24.
    toast->_Text->autoSize = true;
    toast->_Text->minFontSize = 24;
    toast->_Text->raycastTarget = false;
    toast->_Pill = pill;
    pill->SetActive(false);
}

}  // namespace

std::unique_ptr<GameScene> SceneBuilder::Build(engine::Scene& scene, const LaunchOptions& options) {
    auto game = std::make_unique<GameScene>();
    // Components added from here on wake only at EndBuild. Their fields may therefore be filled in
    // any order until then, but code in between cannot count on a component having set itself up.
    scene.BeginBuild();
    engine::GameObject* canvas = scene.Canvas();
    canvas->AddComponent<engine::Image>()->color = Style::Background;

    game->services = scene.CreateObject("Services", canvas);
    BuildServices(game->services, *game, options);

    game->safeArea = UiKit::Stretched(canvas, "SafeArea");
    game->safeArea->AddComponent<SafeArea>();
    game->views = UiKit::Stretched(game->safeArea, "Views");
    BuildHomeView(game->views, *game);
    BuildSoloHomeView(game->views, *game);
    GameplayBuildRefs refs;
    // Instance() can still be null at this point, since the pool manager may not have woken yet;
    // the component is then taken straight from the services object.
    refs.pools = PoolManager::Instance() ? PoolManager::Instance() : game->services->GetComponent<PoolManager>();
    game->gamePlay = GameplayViewBuilder::Build(game->views, refs);
    game->soloModeSetting = GameplayViewBuilder::ReadSoloModeSetting(GameplayViewBuilder::ReadGameSettings());
    BuildWinSoloView(game->views, *game);
    BuildOnlineViews(game->views, *game);

    // The views take what the banner's placeholder leaves at the bottom.
    auto* column = game->safeArea->AddComponent<engine::VerticalLayoutGroup>();
    // The group has to control heights for the split to work. The views are flexible and come
    // first, the banner has a fixed preferred height and comes second, at the bottom. With 1800
    // units available and a banner of 150 the views get 1650; at the initial height of 0 they get
    // everything.
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    game->views->AddComponent<engine::LayoutElement>()->flexibleHeight = 1;
    auto* banner = game->safeArea->CreateChild("BannerArea");
    banner->AddComponent<engine::LayoutElement>()->preferredHeight = 0;
    banner->AddComponent<BannerArea>();

    // Created after the safe area, so it draws over the views. BuildShopView needs
    // game->storeManager and game->views, and the settings panel needs game->views as well, so
    // both must be set by now.
    game->overlay = UiKit::Stretched(canvas, "Overlay");
    BuildShopView(game->overlay, *game);
    // Either source is enough to turn the debug area on; the game setting counts as false when
    // absent.
    BuildSettingsPanel(game->overlay, *game, options.debug || GameSettings::Bool("debugMenu", false));
    // Confetti bursts from the upper middle of the screen, over the views.
    auto* confetti = UiKit::Stretched(game->overlay, "Confetti");
    auto* burst = UiKit::Box(confetti, "Burst", {10, 10});
    UiKit::Anchor(burst, {0.5f, 0.62f}, {0, 0});
    game->services->GetComponent<ConfettiSpawn>()->Author(burst);
    game->popups = PopupManager::Build(game->overlay);
    // Before the other reward popups, so the counters overlay draws over it.
    BuildDailyRewardPopup(*game->popups);
    RewardsViewBuilder::Build(*game->popups, GameplayViewBuilder::ReadGameSettings());
    TutorialViewBuilder::Build(*game->popups);
    BuildToast(game->overlay);

    BuildNotificationToast(canvas);
    // Added to the canvas after the overlay, so flying coins draw above the shop and the popups.
    auto* coins = UiKit::Stretched(canvas, "CoinFlight");
    game->storeManager->_CoinTemplate = CoinTemplate;
    game->storeManager->_CoinAnimationContainer = coins;
    // Needs BuildHomeView to have run. Without a home view the coin flight has no target set here.
    game->storeManager->_TargetAnimation = game->homeView ? game->homeView->Find("Coins") : nullptr;

    // The controller looks every service up when it is created: it comes last.
    game->gameController = game->services->AddComponent<GameController>();
    // This pointer and the one to avatars lead into the GameScene itself. It lives on the heap, so
    // returning the unique_ptr does not move it, but it must outlive the controller.
    game->gameController->_SoloModeSetting = &game->soloModeSetting;
    game->gameController->_Home = game->homeView;
    game->gameController->_ShopInterface = game->shopView;
    game->gameController->_GameBoardView = game->boardGameView;
    game->gameController->_HomeSoloManager = game->soloHome;
    game->gameController->_WinSoloView = game->winSolo;
    game->gameController->_Avatars = &game->avatars;
    scene.EndBuild();
    return game;
}

}  // namespace zorvic
