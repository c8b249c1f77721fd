#pragma once
#include "game/common/View.h"

namespace zorvic {

// A view whose only control is a way back; used by screens whose full
// content comes with their own features.
class SimpleView : public View {
public:
    engine::GameObject* _BackButton = nullptr;
    void Start() override;

protected:
    virtual void OnBack();
};

}  // namespace zorvic
