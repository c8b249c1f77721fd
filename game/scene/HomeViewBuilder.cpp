#include "game/scene/HomeViewBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/online/CreateAccountView.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/online/WinTournamentView.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/shell/LocalizationManager.h"
#include "game/store/StoreButton.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::Vec2;

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// A holder that stays active for the view's component, and the view root under it.
template <class T>
T* Holder(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* h = UiKit::Stretched(parent, name);
    return h->AddComponent<T>();
}

engine::GameObject* CoinCounter(engine::GameObject* parent, Vec2 anchor, Vec2 offset) {
    auto* pill = UiKit::Box(parent, "Coins", {300, 100});
    UiKit::Anchor(pill, anchor, offset);
    UiKit::Panel(pill, {0, 0, 0, 0.25f}, 50, false);
    auto* text = UiKit::Stretched(pill, "Value");
    auto* counter = pill->AddComponent<StoreButton>();
    counter->_Text = UiKit::Label(text, "", Style::BodySize, Style::Coin);
    return pill;
}

}  // namespace

void BuildHomeView(engine::GameObject* views, GameScene& game) {
    auto* home = Holder<HomeManager>(views, "HomeHolder");
    ViewFrame f = ViewFrame::Make(home->gameObject(), "Home", "", Style::Background, false);
    home->_View = f.root;
    game.home = home;
    game.homeView = f.root;

    auto* logo = UiKit::Box(f.body, "Logo", {1000, 260}, {0, 480});
    auto* logoText = UiKit::Label(logo, "ZORVIC", 190, Style::Primary);
    logoText->outlineWidth = 6;
    logoText->outlineColor = {0.55f, 0.28f, 0, 1};
    auto* tagline = UiKit::Box(f.body, "Tagline", {1000, 80}, {0, 320});
    UiKit::Label(tagline, "<sprite=\"puzzle-piece\" index=0>  WORD LISTS  <sprite=\"puzzle-piece\" index=0>",
                 Style::SmallSize, Style::Muted);

    home->_SoloButton =
        UiKit::MakeButton(f.body, "SoloButton", Tr("home.solo"), {720, 190}, {0, 20}, Style::Primary)->gameObject();
    home->_TournamentButton = UiKit::MakeButton(f.body, "TournamentButton", Tr("home.tournaments"), {720, 190},
                                                {0, -220}, Style::Secondary)
                                  ->gameObject();
    home->_SettingsButton =
        UiKit::MakeButton(f.root, "SettingsButton", "<sprite=\"cog\" index=0>", {130, 130}, {0, 0}, {1, 1, 1, 0.18f})
            ->gameObject();
    UiKit::Anchor(home->_SettingsButton, {1, 1}, {-Style::Margin, -Style::Margin});
    home->_ShopButton = UiKit::MakeButton(f.root, "ShopButton", "<sprite=\"shopping-cart\" index=0>", {130, 130},
                                          {0, 0}, {1, 1, 1, 0.18f})
                            ->gameObject();
    UiKit::Anchor(home->_ShopButton, {0, 1}, {Style::Margin, -Style::Margin});
    CoinCounter(f.root, {0.5f, 1}, {0, -Style::Margin - 15});
    f.root->SetActive(false);
}

namespace {

// A frame with a big icon and a line of text under it.
void Message(ViewFrame& f, const std::string& icon, const std::string& text) {
    auto* ic = UiKit::Box(f.body, "Icon", {300, 300}, {0, 200});
    UiKit::Icon(ic, icon, 220, {1, 1, 1, 0.85f});
    auto* msg = UiKit::Box(f.body, "Message", {860, 300}, {0, -80});
    auto* t = UiKit::Label(msg, text, Style::BodySize, Style::TextLight, false);
    t->wrap = true;
}

// A hidden view with a way back, for screens whose content comes later.
template <class T>
T* MessageView(engine::GameObject* views, const std::string& name, const std::string& title, const std::string& icon,
               const std::string& text) {
    auto* view = Holder<T>(views, name + "Holder");
    ViewFrame f = ViewFrame::Make(view->gameObject(), name, title, Style::Background, true);
    Message(f, icon, text);
    view->_View = f.root;
    view->_BackButton = f.backButton;
    f.root->SetActive(false);
    return view;
}

}  // namespace

void BuildOnlineViews(engine::GameObject* views, GameScene& game) {
    game.tournamentHome = MessageView<HomeTournamentManager>(views, "TournamentHome", Tr("tournaments.title"),
                                                             "trophy", Tr("tournaments.no-tournaments"));
    game.tournamentPreview = MessageView<TournamentPreviewManager>(views, "TournamentPreview", Tr("tournaments.title"),
                                                                   "clock-o", Tr("tournaments.no-tournaments"));
    game.account = MessageView<CreateAccountView>(views, "CreateAccount", Tr("account.title"), "user-circle",
                                                  Tr("account.name-label"));
    game.winTournament = MessageView<WinTournamentView>(views, "WinTournament", Tr("tournament.result.title"),
                                                        "flag-checkered", Tr("tournaments.ended"));
    ViewFrame board = ViewFrame::Make(views, "BoardGame", Tr("home.board-game"), Style::Background, false);
    Message(board, "th", Tr("common.loading"));
    game.boardGameView = board.root;
    board.root->SetActive(false);
}

}  // namespace zorvic
