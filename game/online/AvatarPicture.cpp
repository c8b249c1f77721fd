/*
 * Turns the avatars resource into a table of looks and draws one of them as a disc with an icon.
 * The table is read on the first call of Looks, and both Names and Show work from it. Build only
 * makes the objects; Show must follow to give them a look, as CreateAccountView does for each
 * toggle.
 */
#include "game/online/AvatarPicture.h"

#include <nlohmann/json.hpp>

#include "engine/core/ColorUtility.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace zorvic {
namespace {

// The icon fills a bit over half of the disc, as app icons do.
constexpr float kIconShare = 0.56f;

std::vector<AvatarPicture::Look> ReadLooks() {
    std::vector<AvatarPicture::Look> looks;
    const std::optional<std::string> text = engine::Storage::ReadResourceText("avatars");
    // Parsing without exceptions gives a discarded value on bad text, which fails is_object just
    // as the null of a missing file does.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object() || !json.contains("avatars") || !json["avatars"].is_array()) {
        engine::Log::Error("avatars.json missing or broken: avatars are not drawn");
        return looks;
    }
    for (const nlohmann::json& entry : json["avatars"]) {
        // The name is the key Show searches by, so an entry without one is skipped and the rest
        // are kept.
        if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string()) continue;
        AvatarPicture::Look look;
        look.name = entry["name"].get<std::string>();
        const nlohmann::json icon = entry.value("icon", nlohmann::json());
        look.icon = icon.is_string() ? icon.get<std::string>() : "user";
        // Only a leading prefix is cut: "fa-cat" becomes "cat".
        if (look.icon.rfind("fa-", 0) == 0) look.icon = look.icon.substr(3);
        const nlohmann::json colour = entry.value("backgroundColor", nlohmann::json());
        // The colour of an entry that gives no colour string.
        look.background = {0.35f, 0.38f, 0.50f, 1};
        if (colour.is_string()) engine::ColorUtility::TryParseHtmlString(colour.get<std::string>(), look.background);
        looks.push_back(std::move(look));
    }
    return looks;
}

}  // namespace

const std::vector<AvatarPicture::Look>& AvatarPicture::Looks() {
    // A failed read is kept too: the table then stays empty until the game restarts.
    static const std::vector<Look> looks = ReadLooks();
    return looks;
}

std::vector<std::string> AvatarPicture::Names() {
    std::vector<std::string> names;
    for (const Look& look : Looks()) names.push_back(look.name);
    return names;
}

bool AvatarPicture::Show(const std::string& name) {
    const Look* found = nullptr;
    // On duplicate names the first entry in the file wins.
    for (const Look& look : Looks())
        if (look.name == name) {
            found = &look;
            break;
        }
    gameObject()->SetActive(found != nullptr);
    if (!found) return false;
    if (_Disc) _Disc->color = found->background;
    if (_Icon) _Icon->SetText("<sprite=\"" + found->icon + "\" index=0>");
    return true;
}

AvatarPicture* AvatarPicture::Build(engine::GameObject* parent, const std::string& name, float diameter) {
    engine::GameObject* go = parent->CreateChild(name);
    go->Transform().SetSize({diameter, diameter});
    auto* picture = go->AddComponent<AvatarPicture>();
    picture->_Disc = go->AddComponent<engine::Image>();
    // A diameter of 100 gives a radius of 50, hence a full circle, with an outline of 6 and an
    // icon size of 56.
    picture->_Disc->cornerRadius = diameter / 2;
    picture->_Disc->outlineWidth = diameter * 0.06f;
    picture->_Disc->outlineColor = {1, 1, 1, 0.9f};
    // Neither the disc nor the icon takes touches, so they reach the toggle that holds the
    // picture.
    picture->_Disc->raycastTarget = false;
    engine::GameObject* glyph = go->CreateChild("Icon");
    glyph->Transform().Stretch();
    picture->_Icon = glyph->AddComponent<engine::Text>();
    picture->_Icon->fontSize = diameter * kIconShare;
    picture->_Icon->color = engine::Color::White();
    picture->_Icon->alignment = engine::TextAlign::Center;
    picture->_Icon->raycastTarget = false;
    return picture;
}

}  // namespace zorvic
