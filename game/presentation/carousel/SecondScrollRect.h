#pragma once
#include "engine/ui/ScrollRect.h"
#include "game/presentation/carousel/DragForwarder.h"

namespace zorvic {

// Hands the sideways drags of its scroll view to another scroll view.
class SecondScrollRect : public DragForwarder {
public:
    engine::ScrollRect* _myScrollRect = nullptr;  // found beside it when not authored
    engine::ScrollRect* OtherScrollRect = nullptr;

    // A new target; logs when the two scroll views cannot work together.
    void UpdateSecondScroll(engine::ScrollRect* rect);
    void Awake() override;

protected:
    bool HasOwnPart() const override { return _myScrollRect != nullptr; }
    void SetOwnPartEnabled(bool value) override { _myScrollRect->SetEnabled(value); }
    engine::IDragHandler* Target() const override { return OtherScrollRect; }

private:
    void CheckConfiguration() const;
};

}  // namespace zorvic
