/*
 * Builds overlay widgets by creating a child object, placing it and adding engine components.
 * Child does the placing for panels, labels and buttons, while Backdrop stretches over its parent
 * instead. The builders stack: CloseButton adjusts a PillButton, which puts a Label inside itself.
 */
#include "sdk/overlay/OverlayKit.h"

#include <algorithm>

namespace sdk {

engine::GameObject* OverlayKit::Child(engine::GameObject* parent, const std::string& name, const Box& box) {
    engine::GameObject* child = parent->CreateChild(name);
    engine::RectTransform& t = child->Transform();
    // One point serves as both anchors and as the pivot, so anchor {1, 1} with position {-28, -28}
    // holds the child's top-right corner 28 units inside the parent's.
    t.SetAnchors(box.anchor, box.anchor);
    t.pivot = box.anchor;
    t.anchoredPosition = box.position;
    t.sizeDelta = box.size;
    return child;
}

engine::Image* OverlayKit::Backdrop(engine::GameObject* parent) {
    engine::GameObject* dim = parent->CreateChild("Backdrop");
    dim->Transform().Stretch();
    auto* image = dim->AddComponent<engine::Image>();
    image->color = OverlayTheme::kBackdrop;
    image->raycastTarget = true;
    return image;
}

engine::Image* OverlayKit::Panel(engine::GameObject* parent, const std::string& name, const Box& box,
                                 engine::Color color, float cornerRadius) {
    auto* image = Child(parent, name, box)->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    image->shadow = true;
    image->shadowOffset = {0, -14};
    image->shadowBlur = 28;
    image->shadowColor = {0, 0, 0, 0.35f};
    return image;
}

engine::Text* OverlayKit::Label(engine::GameObject* parent, const std::string& name, const Box& box,
                                const std::string& text, const TextStyle& style) {
    auto* label = Child(parent, name, box)->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = style.fontSize;
    label->bold = style.bold;
    label->color = style.color;
    label->wrap = true;
    label->autoSize = true;
    // Automatic sizing may shrink long text to 60% of the style's size, so 48 goes no lower than
    // 28.8.
    label->minFontSize = style.fontSize * 0.6f;
    return label;
}

engine::Button* OverlayKit::PillButton(engine::GameObject* parent, const std::string& name, const Box& box,
                                       const std::string& label, engine::Color fill, engine::Color textColor,
                                       std::function<void()> onClick) {
    engine::GameObject* object = Child(parent, name, box);
    auto* image = object->AddComponent<engine::Image>();
    image->color = fill;
    // Half the shorter side rounds the ends fully: a 400 by 120 button gets a radius of 60, and a
    // square one becomes a circle.
    image->cornerRadius = std::min(box.size.x, box.size.y) / 2;
    image->shadow = true;
    image->shadowOffset = {0, -6};
    image->shadowBlur = 10;
    image->shadowColor = {0, 0, 0, 0.22f};
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->onClick += std::move(onClick);
    // The label fills the button and its font follows the height, so a button 120 high starts at
    // 48.
    engine::Text* text = Label(object, "Label", {{0.5f, 0.5f}, {0, 0}, box.size}, label,
                               {box.size.y * 0.4f, true, textColor});
    // Label turns wrapping on; a button's text stays on one line and relies on shrinking to fit.
    text->wrap = false;
    return button;
}

engine::Button* OverlayKit::CloseButton(engine::GameObject* card, engine::Color fill, std::function<void()> onClick) {
    const Box box{{1.0f, 1.0f}, {-28, -28}, {100, 100}};
    engine::Button* button = PillButton(card, "CloseButton", box, "×", fill, OverlayTheme::kWhite, std::move(onClick));
    // Depends on the child name "Label" that PillButton gives its text; change both together.
    engine::Text* glyph = button->gameObject()->Find("Label")->GetComponent<engine::Text>();
    // PillButton would give 40 for this 100-unit button, too small for the glyph. Setting the
    // minimum to 72 as well keeps automatic sizing from shrinking it.
    glyph->fontSize = 72;
    glyph->minFontSize = 72;
    return button;
}

}  // namespace sdk
