#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorvic {

// Small factory of the widgets every builder uses, so views share one look.
namespace UiKit {

// A full-size child that stretches over its parent.
engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name);
// A rectangle of the given size at a local position (centre of the parent by default).
engine::GameObject* Box(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                        engine::Vec2 position = {0, 0});
// A rounded, shadowed shape.
engine::Image* Panel(engine::GameObject* go, engine::Color color, float radius, bool shadow = true);
// A label filling its object.
engine::Text* Label(engine::GameObject* go, const std::string& text, float size, engine::Color color,
                    bool bold = true, engine::TextAlign align = engine::TextAlign::Center);
// A label whose text is the translation at `path`, kept up to date.
engine::Text* LabelKey(engine::GameObject* go, const std::string& path, float size, engine::Color color,
                       bool bold = true, engine::TextAlign align = engine::TextAlign::Center);
// A rounded button with a bold caption; the caption object is named "Label".
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size, engine::Vec2 position, engine::Color color,
                           engine::Color textColor = {1, 1, 1, 1});
// An icon-font glyph ("heart", "trophy"...) as text.
engine::Text* Icon(engine::GameObject* go, const std::string& icon, float size, engine::Color color);
// Anchors the object to a side of its parent: anchor (0..1, 0..1), offset from it.
void Anchor(engine::GameObject* go, engine::Vec2 anchor, engine::Vec2 offset);

}  // namespace UiKit
}  // namespace zorvic
