/*
 * Builds the shared frame of a full-screen view: a coloured root, two faint discs, a title bar 200
 * high and a body filling the rest. Make does not change the root's active state and attaches no
 * click handler to the back button.
 */
#include "game/scene/ViewFrame.h"

#include "engine/ui/Image.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/common/Translator.h"

namespace zorvic {

ViewFrame ViewFrame::Make(engine::GameObject* parent, const std::string& name, const std::string& titleText,
                          engine::Color background, bool withBack) {
    ViewFrame f;
    f.root = UiKit::Stretched(parent, name);
    f.root->AddComponent<engine::Image>()->color = background;

    // Soft light discs in the corners give the flat colour some depth.
    auto* glow1 = UiKit::Box(f.root, "Glow1", {900, 900});
    // Pushed 260 left and 240 up past the top left corner, so 640 by 660 of the disc's square
    // stays inside.
    UiKit::Anchor(glow1, {0, 1}, {-260, 240});
    UiKit::Panel(glow1, {1, 1, 1, 0.06f}, 450, false);
    auto* glow2 = UiKit::Box(f.root, "Glow2", {700, 700});
    UiKit::Anchor(glow2, {1, 0}, {220, -180});
    UiKit::Panel(glow2, {1, 1, 1, 0.05f}, 350, false);

    auto* bar = f.root->CreateChild("TitleBar");
    bar->Transform().SetAnchors({0, 1}, {1, 1});
    bar->Transform().pivot = {0.5f, 1};
    bar->Transform().sizeDelta = {0, 200};
    bar->Transform().anchoredPosition = {0, 0};
    auto* titleGo = UiKit::Stretched(bar, "Title");
    f.title = UiKit::Label(titleGo, titleText, Style::HeadingSize, Style::TextLight);

    if (withBack) {
        auto* back = UiKit::MakeButton(bar, "BackButton", "<sprite=\"chevron-left\" index=0>", {130, 130}, {0, 0},
                                       {1, 1, 1, 0.18f});
        UiKit::Anchor(back->gameObject(), {0, 0.5f}, {Style::Margin, 0});
        // Stays null when withBack is false, so check it before use.
        f.backButton = back->gameObject();
    }

    f.body = f.root->CreateChild("Body");
    // The top inset must equal the title bar's height set above.
    f.body->Transform().Stretch(0, 0, 0, 200);
    return f;
}

}  // namespace zorvic
