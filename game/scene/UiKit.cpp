/*
 * Creates and dresses UI objects for the view builders, and keeps no state of its own. Stretched
 * and Box make a child object, Panel and Label add a component to an existing one, and MakeButton
 * combines them. The component helpers add a new component on each call, so change a widget
 * through the returned pointer instead of calling them again.
 */
#include "game/scene/UiKit.h"

#include "game/scene/Style.h"
#include "game/common/LocalizationManager.h"
#include "game/common/Translator.h"

namespace zorvic::UiKit {

engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = parent->CreateChild(name);
    go->Transform().Stretch();
    return go;
}

engine::GameObject* Box(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                        engine::Vec2 position) {
    engine::GameObject* go = parent->CreateChild(name);
    go->Transform().SetSize(size);
    go->Transform().anchoredPosition = position;
    return go;
}

engine::Image* Panel(engine::GameObject* go, engine::Color color, float radius, bool shadow) {
    auto* img = go->AddComponent<engine::Image>();
    img->color = color;
    img->cornerRadius = radius;
    img->shadow = shadow;
    return img;
}

engine::Text* Label(engine::GameObject* go, const std::string& text, float size, engine::Color color, bool bold,
                    engine::TextAlign align) {
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = align;
    return t;
}

engine::Text* LabelKey(engine::GameObject* go, const std::string& path, float size, engine::Color color, bool bold,
                       engine::TextAlign align) {
    engine::Text* t = Label(go, LocalizationManager::GetString(path), size, color, bold, align);
    // The text is already filled in above; the Translator gets the path so it can look it up
    // again.
    go->AddComponent<Translator>()->Path = path;
    return t;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size, engine::Vec2 position, engine::Color color, engine::Color textColor) {
    engine::GameObject* go = Box(parent, name, size, position);
    // Capping the radius at half the height keeps low buttons pill-shaped.
    auto* img = Panel(go, color, std::min(Style::ButtonRadius, size.y / 2));
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = img;
    engine::GameObject* label = Stretched(go, "Label");
    // The caption size follows the height up to a limit: a button 120 high gets at most 45.6.
    auto* t = Label(label, caption, std::min(Style::BodySize * 1.1f, size.y * 0.38f), textColor);
    t->autoSize = true;
    t->minFontSize = 20;
    return button;
}

engine::Text* Icon(engine::GameObject* go, const std::string& icon, float size, engine::Color color) {
    return Label(go, "<sprite=\"" + icon + "\" index=0>", size, color, false);
}

void Anchor(engine::GameObject* go, engine::Vec2 anchor, engine::Vec2 offset) {
    auto& t = go->Transform();
    // Read the size before moving the anchors, because a stretched object's size depends on them,
    // then set it again below. The pivot moves to the same point, so the offset runs from the
    // parent's corner or side to the object's matching one.
    engine::Vec2 size = t.Size();
    t.anchorMin = anchor;
    t.anchorMax = anchor;
    t.pivot = anchor;
    t.SetSize(size);
    t.anchoredPosition = offset;
}

}  // namespace zorvic::UiKit
