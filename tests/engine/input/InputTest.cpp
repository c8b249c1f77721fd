/*
 * Sends presses, moves, releases and SDL events through the input layer and checks which object
 * receives which call. Boxes at known world positions serve as targets, and components on them
 * record or count what arrives. Pointer calls made on the input layer are queued and take effect
 * as Frames dispatches them, so a test steps about one frame for each press, move or release. The
 * first tests ask the Raycaster directly which object lies under a point; the others build on that
 * to cover taps, drags, buttons and mouse events.
 */
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PointerFixture.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::testing {
namespace {

// Writes every pointer call it gets into a shared log.
class Recorder : public Component, public IPointerClickHandler, public IPointerDownHandler, public IDragHandler {
public:
    // The log is borrowed and may be shared by several recorders, which keeps calls to different
    // objects in one order. It has to stay alive as long as events are dispatched.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerClick(const PointerEvent&) override { Add("click"); }
    void OnPointerDown(const PointerEvent&) override { Add("down"); }
    void OnPointerUp(const PointerEvent&) override { Add("up"); }
    void OnBeginDrag(const PointerEvent&) override { Add("begin"); }
    void OnDrag(const PointerEvent& e) override {
        Add("drag");
        // Keeps a copy, so a test can look at the positions after the drag is over.
        lastDrag = e;
    }
    void OnEndDrag(const PointerEvent&) override { Add("end"); }
    PointerEvent lastDrag;

private:
    void Add(const std::string& what) { log_->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* log_;
};

// Taps only, so drags travel further up.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

using Log = std::vector<std::string>;

class InputTest : public PointerFixture {};

TEST_F(InputTest, HitTestFindsTheTopmostTargetTheGroupsAllow) {
    struct Case {
        const char* name;
        // Changes the two boxes before the test point is tried.
        std::function<void(GameObject* a, GameObject* b)> setup;
        Vec2 point;
        const char* expected;  // null: nothing hit
    };
    const std::vector<Case> cases = {
        {"later sibling wins the overlap", [](GameObject*, GameObject*) {}, {130, 130}, "B"},
        {"only the earlier one there", [](GameObject*, GameObject*) {}, {60, 60}, "A"},
        {"outside both", [](GameObject*, GameObject*) {}, {500, 500}, nullptr},
        {"SetAsFirstSibling sends B below", [](GameObject*, GameObject* b) { b->SetAsFirstSibling(); }, {130, 130}, "A"},
        {"blocksRaycasts false passes through",
         [](GameObject*, GameObject* b) { b->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, {130, 130}, "A"},
        {"a disabled group does not block",
         [](GameObject*, GameObject* b) {
             // The group would let the pointer through, but a disabled one has no say, so B is hit
             // as if it had no group.
             auto* g = b->AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         {130, 130}, "B"},
        {"not a raycast target", [](GameObject*, GameObject* b) { b->GetComponent<Graphic>()->raycastTarget = false; },
         {130, 130}, "A"},
        {"inactive object", [](GameObject*, GameObject* b) { b->SetActive(false); }, {130, 130}, "A"},
        {"disabled graphic", [](GameObject*, GameObject* b) { b->GetComponent<Graphic>()->SetEnabled(false); },
         {130, 130}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = scene.CreateObject("Case");
        // A covers 50 to 150 on both axes and B covers 100 to 200. So {130, 130} lies in both and
        // {60, 60} in A alone.
        GameObject* a = Box("A", {100, 100}, {100, 100}, root);
        GameObject* b = Box("B", {150, 150}, {100, 100}, root);
        c.setup(a, b);
        // Asked without running a frame first, so the changes made by setup must count at once.
        GameObject* hit = Raycaster::HitTest(scene.Canvas(), c.point);
        if (c.expected)
            EXPECT_TRUE(hit && hit->name() == c.expected) << (hit ? hit->name() : "nothing");
        else
            EXPECT_EQ(hit, nullptr);
        root->Destroy();
        // Destroy takes effect at the end of a frame. Without this step the old boxes would still
        // be there to be hit in the next case.
        Frames();
    }
}

TEST_F(InputTest, ChildIsAboveItsParentAndAMaskClipsIt) {
    GameObject* parent = Box("Parent", {200, 200}, {100, 100});
    // The parent covers x from 150 to 250 and the child from 210 to 310, so 230 lies in both and
    // 290 only in the part that sticks out.
    GameObject* child = Box("Child", {260, 200}, {100, 100}, parent);
    EXPECT_EQ(Raycaster::HitTest(scene.Canvas(), {230, 200}), child);
    parent->AddComponent<RectMask2D>();
    EXPECT_EQ(Raycaster::HitTest(scene.Canvas(), {230, 200}), child);
    // The part of the child outside the mask is not there for the pointer.
    EXPECT_EQ(Raycaster::HitTest(scene.Canvas(), {290, 200}), nullptr);
}

TEST_F(InputTest, ShortMoveIsATapLongMoveIsADrag) {
    struct Case {
        float move;
        Log expected;
    };
    const std::vector<Case> cases = {
        {0, {"T:down", "T:up", "T:click"}},
        {19, {"T:down", "T:up", "T:click"}},
        {30, {"T:down", "T:begin", "T:drag", "T:up", "T:end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Log log;
        GameObject* t = Box("T", {300, 300}, {200, 200});
        t->AddComponent<Recorder>(&log);
        input.PointerDown({300, 300});
        // The pointer stays inside the box, which reaches from 200 to 400, so the distance alone
        // decides between tap and drag.
        input.PointerMove({300 + c.move, 300});
        input.PointerUp({300 + c.move, 300});
        Frames(3);
        EXPECT_EQ(log, c.expected);
        t->Destroy();
        Frames();
    }
}

TEST_F(InputTest, ReleaseFarAwayWithoutMovesIsNoTap) {
    Log log;
    Box("T", {300, 300}, {200, 200})->AddComponent<Recorder>(&log);
    input.PointerDown({300, 300});
    // The release is still on the target but 50 away from the press. The distance is checked at
    // the release too, so the tap is refused even though no move was reported, and no drag begins
    // either.
    input.PointerUp({350, 300});
    Frames(2);
    EXPECT_EQ(log, (Log{"T:down", "T:up"}));
}

TEST_F(InputTest, ReleaseOnAnotherTargetIsNoTap) {
    GameObject* a = Box("A", {100, 100}, {100, 100});
    GameObject* b = Box("B", {200, 100}, {100, 100});
    auto* ca = a->AddComponent<ClickOnly>();
    auto* cb = b->AddComponent<ClickOnly>();
    // The boxes meet at x = 150. The pointer travels only 10, which would pass as a tap, so it is
    // the change of target that rules out the click.
    input.PointerDown({145, 100});
    input.PointerUp({155, 100});
    Frames(2);
    EXPECT_EQ(ca->clicks + cb->clicks, 0);
    // Within the target's own child, it still counts.
    Box("Inner", {100, 100}, {20, 20}, a);
    // Pressed on A itself and released on Inner, which covers 90 to 110 and has no click handler.
    // The release is traced up to A, the object that took the press, so it counts.
    input.PointerDown({80, 100});
    input.PointerUp({95, 100});
    Frames(2);
    EXPECT_EQ(ca->clicks, 1);
}

TEST_F(InputTest, DragGoesToTheNearestDragHandlerUpTheTree) {
    Log log;
    GameObject* list = Box("List", {400, 400}, {400, 400});
    auto* listRecorder = list->AddComponent<Recorder>(&log);
    GameObject* row = Box("Row", {400, 400}, {300, 100}, list);
    auto* button = row->AddComponent<Button>();
    int clicks = 0;
    button->onClick += [&clicks] { ++clicks; };
    // Ten moves of 10 units each, which with the press and the release makes twelve steps.
    input.Drag({400, 400}, {400, 500}, 10);
    // Runs the press and the first move.
    Frames(2);
    EXPECT_TRUE(button->IsPressed());
    // The first move (10) is under the threshold; the drag begins at the
    // second, and the button lets go.
    Frames();
    EXPECT_FALSE(button->IsPressed());
    // Letting go also gives the row its normal size back, before the pointer is released.
    EXPECT_FLOAT_EQ(row->Transform().LocalScale().x, 1.0f);
    // The remaining eight moves and the release.
    Frames(9);
    ASSERT_FALSE(log.empty());
    // The list logs no down: the press went to the button, which is nearer. Only the drag, which
    // the button does not handle, travels up to the list.
    EXPECT_EQ(log.front(), "List:begin");
    EXPECT_EQ(log.back(), "List:end");
    // Of the ten moves only the first is not reported, including none of it afterwards: the move
    // that begins the drag also counts as a drag.
    EXPECT_EQ(std::count(log.begin(), log.end(), "List:drag"), 9);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(listRecorder->lastDrag.pressPosition, Vec2(400, 400));
    EXPECT_EQ(listRecorder->lastDrag.position, Vec2(400, 500));
    // All twelve steps have been used up by the twelve frames.
    EXPECT_EQ(input.PendingSteps(), 0u);
}

TEST_F(InputTest, EveryEnabledHandlerOnTheObjectReceivesTheDrag) {
    Log log;
    GameObject* view = Box("View", {400, 400}, {400, 400});
    view->AddComponent<Recorder>(&log);
    // The disabled recorder writes to the same log, so a call reaching it would raise the counts
    // from 2 to 3.
    view->AddComponent<Recorder>(&log)->SetEnabled(false);
    view->AddComponent<Recorder>(&log);
    input.Drag({400, 400}, {500, 400}, 1);
    Frames(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "View:begin"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "View:end"), 2);
}

TEST_F(InputTest, ButtonTapsHonourInteractableAndGroups) {
    struct Case {
        bool interactable;
        // Set on the panel above the button, so it reaches the button only by inheritance.
        bool groupInteractable;
        bool ignoreParentGroups;
        int clicks;
    };
    const std::vector<Case> cases = {
        {true, true, false, 1},
        {false, true, false, 0},
        {true, false, false, 0},
        {true, false, true, 1},  // an inner group that ignores its parents decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interactable << c.groupInteractable << c.ignoreParentGroups);
        GameObject* panel = scene.CreateObject("Panel");
        panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        GameObject* go = Box("Button", {300, 300}, {200, 100}, panel);
        // This group keeps its default of being interactable and cuts off the panel's setting, so
        // the button works under a blocked panel.
        if (c.ignoreParentGroups) go->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
        auto* button = go->AddComponent<Button>();
        button->interactable = c.interactable;
        int clicks = 0;
        button->onClick += [&clicks] { ++clicks; };
        input.Tap(go);
        // One frame for the press and one for the release.
        Frames(2);
        EXPECT_EQ(clicks, c.clicks);
        panel->Destroy();
        Frames();
    }
}

TEST_F(InputTest, ButtonShrinksWhilePressed) {
    GameObject* go = Box("Button", {300, 300}, {200, 100});
    // A scale other than 1 shows that pressedScale multiplies the button's own scale: 2 * 0.5 = 1
    // while pressed, and 2 again afterwards, not 1.
    go->Transform().SetLocalScale({2, 2, 1});
    auto* button = go->AddComponent<Button>();
    button->pressedScale = 0.5f;
    input.Tap(go);
    Frames();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FLOAT_EQ(go->Transform().LocalScale().x, 1.0f);
    Frames();
    EXPECT_FLOAT_EQ(go->Transform().LocalScale().x, 2.0f);
    // Hidden while held: it comes back at its own scale.
    input.PointerDown({300, 300});
    Frames();
    go->SetActive(false);
    // Checked without another frame and with the pointer still down, so it is the deactivation
    // that restores the scale.
    EXPECT_FLOAT_EQ(go->Transform().LocalScale().x, 2.0f);
}

TEST_F(InputTest, SdlMouseEventsAreMappedAndTouchCopiesIgnored) {
    GameObject* go = Box("Button", {100, 100}, {50, 50});
    auto* tap = go->AddComponent<ClickOnly>();
    // A window of 200 pixels high, one pixel per unit, y flipped.
    Input::PixelToWorld toWorld = [](Vec2 p) { return Vec2(p.x, 200 - p.y); };
    auto mouse = [&](Uint32 type, Uint32 which) {
        // Zeroed first, so the fields not set below hold no garbage.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = 100;
        e.button.y = 100;
        input.HandleSdlEvent(e, toWorld);
    };
    // SDL marks the mouse events it makes up from touches with this id. Taking them as well would
    // count one touch twice.
    mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
    Frames();
    EXPECT_EQ(tap->clicks, 0);
    mouse(SDL_MOUSEBUTTONDOWN, 0);
    mouse(SDL_MOUSEBUTTONUP, 0);
    // Both events are handled within this one frame, so a quick click is not spread over two.
    Frames();
    EXPECT_EQ(tap->clicks, 1);
}

}  // namespace
}  // namespace engine::testing
