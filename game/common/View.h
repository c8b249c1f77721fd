#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zorvic {

// A full-screen view: the component lives on a holder that stays active,
// and `_View` is the root that is shown and hidden.
class View : public engine::Component {
public:
    engine::GameObject* _View = nullptr;

    bool IsShown() const { return _View && _View->activeInHierarchy(); }

protected:
    void Show() {
        if (_View) _View->SetActive(true);
    }
    void Hide() {
        if (_View) _View->SetActive(false);
    }
};

}  // namespace zorvic
