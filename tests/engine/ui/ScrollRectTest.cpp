/*
 * Drives a vertical scroll view by setting its normalised position and by simulated drags, and
 * measures how far the content's top edge lies above the view's. Zero means the list is at its
 * start, 600 means its end is reached, and a negative value means it was pulled beyond the start.
 * Input is queued first and takes effect while frames run, so distances are read only after enough
 * frames have passed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../input/PointerFixture.h"
#include "engine/ui/ScrollRect.h"

namespace engine::testing {
namespace {

// A vertical list: a 400 x 400 viewport over a 400 x 1000 content that
// hangs from the viewport's top edge.
class ScrollRectTest : public PointerFixture {
protected:
    ScrollRectTest() {
        view = Box("View", {540, 960}, {400, 400});
        GameObject* c = view->CreateChild("Content");
        content = &c->Transform();
        // The anchors stretch along the view's top edge, so a sizeDelta of 0 in x means the view's
        // full width, while y is the real height. With the pivot on the top edge, an anchored
        // position of 0 lines both tops up.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        content->anchoredPosition = {0, 0};
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged += [this](Vec2 v) { changes.push_back(v); };
    }
    float ContentTop() const { return content->WorldCorners()[1].y; }
    float ViewTop() const { return view->Transform().WorldCorners()[1].y; }

    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vec2> changes;
};

// Position 1 is the top and 0 the bottom, so 0.25 hides 0.75 x 600 = 450 units above the view.
// Values outside 0 to 1 read back as the nearest end.
TEST_F(ScrollRectTest, NormalisedPositionRoundTripsAndClamps) {
    struct Case {
        float set;
        float read;
        float contentTopAboveView;  // 600 units of the content are hidden
    };
    const std::vector<Case> cases = {
        {1, 1, 0}, {0, 0, 600}, {0.25f, 0.25f, 450}, {1.5f, 1, 0}, {-0.5f, 0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.read, 1e-4f);
        EXPECT_NEAR(ContentTop() - ViewTop(), c.contentTopAboveView, 0.01f);
    }
}

// At 300 units the content is shorter than the view and there is nothing to scroll. Asking for the
// bottom must not push it down, and the position reads 0 although the tops line up.
TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysAtItsPivotEdge) {
    content->sizeDelta = {0, 300};
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentTop(), ViewTop(), 0.01f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndReportsIt) {
    Frames();
    // Drops whatever was reported while the view settled, so that the checks below see the drag's
    // reports alone.
    changes.clear();
    // Up by 300; the drag begins at the first 30-unit step, past the threshold.
    input.Drag({540, 900}, {540, 1200}, 10);
    Frames(12);
    // The step that passes the threshold does not count, which leaves 300 - 30 = 270.
    EXPECT_GE(ContentTop() - ViewTop(), 270.0f);
    ASSERT_FALSE(changes.empty());
    EXPECT_LT(changes.back().y, 1.0f);
    // Released while moving: it glides on, slows down and stops inside the edges.
    float atRelease = ContentTop() - ViewTop();
    Frames(300);
    EXPECT_GT(ContentTop() - ViewTop(), atRelease);
    EXPECT_LE(ContentTop() - ViewTop(), 600.01f);
    // Exactly zero is expected, so the glide has to end and not merely fade.
    EXPECT_EQ(scroll->velocity, Vec2(0, 0));
}

TEST_F(ScrollRectTest, PulledPastTheTopItSpringsBack) {
    // The list is already at its start, so pulling down by 200 opens a gap above the content, seen
    // as a negative distance.
    input.Drag({540, 1000}, {540, 800}, 5);
    Frames(7);
    EXPECT_LT(ContentTop() - ViewTop(), -20.0f);
    Frames(120);
    EXPECT_NEAR(ContentTop(), ViewTop(), 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollRectTest, DisabledItIgnoresDrags) {
    scroll->SetEnabled(false);
    input.Drag({540, 900}, {540, 1200}, 10);
    Frames(12);
    EXPECT_FLOAT_EQ(ContentTop(), ViewTop());
}

TEST_F(ScrollRectTest, ClampedItStopsAtTheEdge) {
    // The same drag as in the spring test, but now no gap may appear even while the pull is going
    // on.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    input.Drag({540, 1000}, {540, 800}, 5);
    Frames(7);
    EXPECT_NEAR(ContentTop(), ViewTop(), 0.01f);
}

}  // namespace
}  // namespace engine::testing
