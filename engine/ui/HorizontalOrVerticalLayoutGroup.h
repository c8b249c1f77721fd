#pragma once
#include "engine/ui/LayoutContext.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column, `spacing` apart. With childControl the
// group sets the children's sizes from their min/preferred/flexible sizes
// (between min and preferred when short of room, plus a share of the spare
// room by flexible size); without it they keep their sizes. Force-expand
// gives every child a flexible size of at least 1, so the children spread
// over the spare room (and, with childControl, grow into it).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void CalculateLayoutInput(int axis, LayoutContext& ctx) override;
    void SetLayout(int axis, const LayoutContext& ctx) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    LayoutSizes ChildSizes(const GameObject& child, int axis, const LayoutContext& ctx) const;
    void SetAcross(int axis, const LayoutContext& ctx);
    void SetAlong(int axis, const LayoutContext& ctx);
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    // The axis across the row (y for a row, x for a column).
    bool IsAcross(int axis) const { return vertical_ != (axis == 1); }

    bool vertical_;
};

}  // namespace engine
