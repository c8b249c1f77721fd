/*
 * Builds the tutorial overlay: a hidden root on the popup layer with hidden panels under it, and a
 * TutorialManager on an object of its own that holds pointers to them. The helpers lay out a card
 * from the top down, text first and button last, and return a TutorialPanel that Build stores in
 * the manager. Build makes the panels, adds extras such as the arrows and the second page, then
 * calls Init and registers the manager with the popup manager.
 */
#include "game/scene/TutorialViewBuilder.h"

#include "game/presentation/PopupManager.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/common/LocalizationManager.h"
#include "game/tutorial/TutorialManager.h"

namespace zorvic {

using engine::GameObject;
using engine::Vec2;

namespace {

namespace Look {
inline constexpr float CardWidth = 900;
inline constexpr float Padding = 50;
inline constexpr float ButtonHeight = 120;
inline constexpr float ButtonWidth = 420;
inline constexpr float TextSize = 50;
inline constexpr float ArrowSize = 120;
// Above the joker bar, pointing down at it.
inline constexpr float ArrowY = -410;
// The praise word straddles the top edge of the tournament card.
inline constexpr float PraiseHeight = 150;
inline constexpr float PraiseSize = 104;
inline constexpr float TrophySize = 150;
inline constexpr float CoinSize = 110;
inline constexpr float BonusSize = 96;
}  // namespace Look

// Adds an empty text hung from the card's top edge, `top` below it. The anchors span the card's
// width, so sizeDelta.x is a correction to that width: on a 900 wide card, -2 * 50 leaves 800.
engine::Text* CardText(GameObject* card, float height, float top) {
    GameObject* box = card->CreateChild("Text");
    engine::RectTransform& t = box->Transform();
    t.SetAnchors({0, 1}, {1, 1});
    t.pivot = {0.5f, 1};
    t.sizeDelta = {-2 * Look::Padding, height};
    t.anchoredPosition = {0, -top};
    engine::Text* text = UiKit::Label(box, "", Look::TextSize, Style::TextDark, false);
    // Long copy wraps and may shrink from 50 down to 28, which lets the card heights be fixed in
    // advance.
    text->wrap = true;
    text->autoSize = true;
    text->minFontSize = 28;
    text->lineSpacing = 1.1f;
    return text;
}

// Places the button one padding above the card's bottom edge. Positions count from the card's
// centre, so a card 530 high gives y = -265 + 50 + 60 = -155. cardHeight must be the height the
// card was made with. The caption is looked up once, here, without the Translator that
// UiKit::LabelKey adds.
engine::Button* CardButton(GameObject* card, const char* captionKey, float cardHeight, engine::Color color) {
    return UiKit::MakeButton(card, "GotIt", LocalizationManager::GetString(captionKey),
                             {Look::ButtonWidth, Look::ButtonHeight},
                             {0, -cardHeight / 2 + Look::Padding + Look::ButtonHeight / 2}, color);
}

// A rounded card with a text and, when asked, a got-it button under it.
TutorialPanel Panel(GameObject* root, const char* name, float textHeight, float y, bool gotIt) {
    TutorialPanel panel;
    panel.root = UiKit::Stretched(root, name);
    // The button brings one more padding, to part it from the text: 260 of text gives 530 with a
    // button and 360 without.
    const float height = 2 * Look::Padding + textHeight + (gotIt ? Look::ButtonHeight + Look::Padding : 0);
    GameObject* card = UiKit::Box(panel.root, "Card", {Look::CardWidth, height}, {0, y});
    UiKit::Panel(card, Style::Surface, Style::CardRadius);
    panel.text = CardText(card, textHeight, Look::Padding);
    if (gotIt) panel.gotIt = CardButton(card, "common.got-it", height, Style::Success);
    panel.root->SetActive(false);
    return panel;
}

// Tournaments are open: a praise word over the card, a trophy, the text and
// the way in.
TutorialPanel TournamentEntryPanel(GameObject* root, engine::Text*& praise) {
    constexpr float textHeight = 160;
    // Room kept above the text: the half of the praise word that lies inside the card, then the
    // trophy, 75 + 150 = 225. The whole card comes to 655.
    constexpr float top = Look::PraiseHeight / 2 + Look::TrophySize;
    constexpr float height = top + textHeight + 2 * Look::Padding + Look::ButtonHeight + Look::Padding;
    TutorialPanel panel;
    panel.root = UiKit::Stretched(root, "TournamentEntry");
    GameObject* card = UiKit::Box(panel.root, "Card", {Look::CardWidth, height}, {0, 0});
    UiKit::Panel(card, Style::Surface, Style::CardRadius);
    // Sits under the praise word, raised by 10: the centre is at 327.5 - 75 - 75 + 10 = 187.5.
    GameObject* trophy = UiKit::Box(card, "Trophy", {Look::TrophySize, Look::TrophySize},
                                    {0, height / 2 - Look::PraiseHeight / 2 - Look::TrophySize / 2 + 10});
    UiKit::Icon(trophy, "trophy", Look::TrophySize * 0.8f, Style::Primary);
    panel.text = CardText(card, textHeight, top + Look::Padding / 2);
    panel.gotIt = CardButton(card, "tutorial.tournament-entry-go", height, Style::Primary);
    // Centred on the card's top edge, so 75 of its 150 stick out above. The label goes back
    // through `praise`, apart from the panel.
    GameObject* word = UiKit::Box(card, "Praise", {Look::CardWidth - 180, Look::PraiseHeight}, {0, height / 2});
    praise = UiKit::Label(word, "", Look::PraiseSize, Style::TextLight);
    praise->outlineWidth = 8;
    praise->autoSize = true;
    praise->minFontSize = 60;
    panel.root->SetActive(false);
    return panel;
}

// The welcome gift of a new account: the text, the coins on offer, the
// button that takes them.
TutorialPanel CreateAccountPanel(GameObject* root, engine::Text*& bonus) {
    constexpr float textHeight = 170;
    constexpr float rowHeight = 130;
    // Text, coin row and button, with a padding around each: 150 + 170 + 130 + 120 + 50 = 620.
    constexpr float height = 3 * Look::Padding + textHeight + rowHeight + Look::ButtonHeight + Look::Padding;
    TutorialPanel panel;
    panel.root = UiKit::Stretched(root, "CreateAccount");
    GameObject* card = UiKit::Box(panel.root, "Card", {Look::CardWidth, height}, {0, 0});
    UiKit::Panel(card, Style::Surface, Style::CardRadius);
    panel.text = CardText(card, textHeight, Look::Padding);
    // The row's centre, counted from the card's centre: 310 - 100 - 170 - 65 = -25. The row then
    // covers 40 down to -90, which leaves 50 to the text above and 50 to the button below.
    const float rowY = height / 2 - 2 * Look::Padding - textHeight - rowHeight / 2;
    GameObject* row = UiKit::Box(card, "Bonus", {420, rowHeight}, {0, rowY});
    GameObject* coin = UiKit::Box(row, "Coin", {Look::CoinSize, Look::CoinSize}, {-90, 0});
    // Half the side as radius turns the square into a disc. The star goes on a child, so the Image
    // and the Text sit on separate objects.
    UiKit::Panel(coin, Style::Coin, Look::CoinSize / 2);
    UiKit::Icon(UiKit::Stretched(coin, "Glyph"), "star", Look::CoinSize * 0.55f, {1, 1, 1, 0.95f});
    // The box starts at 120 - 130 = -10, 25 to the right of the coin's edge, and the left
    // alignment makes longer amounts grow away from the coin.
    GameObject* amount = UiKit::Box(row, "Amount", {260, rowHeight}, {120, 0});
    bonus = UiKit::Label(amount, "", Look::BonusSize, Style::TextDark, true, engine::TextAlign::Left);
    panel.gotIt = CardButton(card, "common.receive", height, Style::Success);
    panel.root->SetActive(false);
    return panel;
}

// The arrow hangs from the panel root, not the card, so it stays put whatever the card's height or
// offset. It covers -350 down to -470.
GameObject* Arrow(GameObject* panelRoot) {
    GameObject* arrow = UiKit::Box(panelRoot, "Arrow", {Look::ArrowSize, Look::ArrowSize}, {0, Look::ArrowY});
    UiKit::Icon(arrow, "arrow-down", Look::ArrowSize, Style::Coin);
    return arrow;
}

}  // namespace

// Call it once per popup manager, since each call makes another root and another TutorialManager.
// popups._popup must already be set, as the root is created under it.
TutorialManager* TutorialViewBuilder::Build(PopupManager& popups) {
    GameObject* layer = popups._popup;
    GameObject* root = UiKit::Stretched(layer, "Tutorial");
    // Beside the layer, not on it: its waits outlive the layer's closing.
    auto* tuto = popups.gameObject()->CreateChild("TutorialManager")->AddComponent<TutorialManager>();
    tuto->_root = root;

    // The first tile: a bubble under the title, the tile itself shows through.
    GameObject* bubble = UiKit::Box(root, "FirstTileText", {Look::CardWidth, 230}, {0, 470});
    UiKit::Panel(bubble, Style::Surface, Style::CardRadius);
    GameObject* inner = UiKit::Stretched(bubble, "Text");
    // Replaces the plain stretch with insets: the text gets 800 by 190 of the 900 by 230 bubble.
    inner->Transform().Stretch(Look::Padding, 20, Look::Padding, 20);
    tuto->_firstTileText = UiKit::Label(inner, "", Look::TextSize, Style::TextDark, false);
    tuto->_firstTileText->wrap = true;
    tuto->_firstTileText->autoSize = true;
    tuto->_firstTileBubble = bubble;
    bubble->SetActive(false);

    // The two numbers are the text height and the y of the card's centre, positive upwards. Clue
    // and Shuffle have no button, so a got-it press cannot be what ends them.
    tuto->_general = Panel(root, "General", 260, -60, true);
    tuto->_TextGeneral = tuto->_general.text;
    tuto->_life = Panel(root, "Life", 240, 150, true);
    tuto->_clue = Panel(root, "Clue", 200, -120, false);
    tuto->_clueVideo = Panel(root, "ClueVideo", 260, -120, true);
    tuto->_wrongTile = Panel(root, "WrongTile", 240, 250, true);
    tuto->_noMoreLife = Panel(root, "NoMoreLife", 240, 150, true);
    tuto->_trash = Panel(root, "Trash", 260, -120, true);
    tuto->_shuffle = Panel(root, "Shuffle", 200, -120, false);
    tuto->_endGroup = Panel(root, "EndGroup", 240, 0, true);
    tuto->_bonusVideo = Panel(root, "BonusVideo", 240, 300, true);
    tuto->_tournamentEntry = TournamentEntryPanel(root, tuto->_tournamentEntrySuperlatif);
    tuto->_UsefulImageList = GameplayViewBuilder::PraiseWords();
    // The chrono copy alone: the general card carries the text.
    tuto->_tournamentFirstGame.root = UiKit::Stretched(root, "TournamentFirstGame");
    tuto->_tournamentFirstGame.root->SetActive(false);
    tuto->_createAccount = CreateAccountPanel(root, tuto->_createAccountBonus);

    // Between the card and the joker bar, pointing down at the copy.
    for (TutorialPanel* panel : {&tuto->_trash, &tuto->_shuffle}) panel->arrow = Arrow(panel->root);
    // Two pages on one card: the second has no button, the copy is the way on.
    tuto->_trash.page1 = tuto->_trash.text->gameObject();
    GameObject* card = tuto->_trash.page1->Parent();
    // Starts where the first page does but also takes the button's room: 260 + 120 + 50 = 430,
    // which fills the 530 high card between its paddings. The 260 must match the text height given
    // to the Trash panel.
    tuto->_trash.text2 = CardText(card, 260 + Look::ButtonHeight + Look::Padding, Look::Padding);
    tuto->_trash.page2 = tuto->_trash.text2->gameObject();
    tuto->_trash.page2->SetActive(false);

    // The coin of the next group sits in the middle of the end-of-group card.
    GameObject* endCard = tuto->_endGroup.text->gameObject()->Parent();
    // A child of the panel root, so y counts from there: the slot covers 260 to 400, while the 510
    // high card ends at 255.
    tuto->_endGroup.slot = UiKit::Box(tuto->_endGroup.root, "CoinSlot", {300, 140}, {0, 330});
    (void)endCard;

    root->SetActive(false);
    // Keep this after the assignments above, so that the manager starts with its panels in place.
    tuto->Init();
    popups._tutorial = tuto;
    popups.AttachPopup(tuto->ActivateAction, tuto->UnActivateAction);
    return tuto;
}

}  // namespace zorvic
