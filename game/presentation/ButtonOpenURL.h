#pragma once
#include <string>

#include "engine/core/Component.h"

namespace zorvic {

// A button that opens the product's web site in the browser.
class ButtonOpenURL : public engine::Component {
public:
    // The product web site; the productWebSite setting when left empty.
    std::string URL;

    void Awake() override;
};

// A button that opens the settings panel.
class ButtonOpenSetting : public engine::Component {
public:
    void Start() override;
};

}  // namespace zorvic
