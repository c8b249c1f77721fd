/*
 * Checks that layout groups put children where their settings say, by building small object trees
 * in a scene, running the layout and comparing the results with hand-worked numbers. World corners
 * are turned into y-down offsets from the parent, so the expected values don't depend on where the
 * group itself stands. One table-driven test covers rows, columns and grids; the tests after it
 * cover nesting with a size fitter, children that are left out, and component lookup. Layout has
 * to run, through LayoutSystem::Apply or a frame after LayoutSystem::Install, before a placement
 * is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ComponentOf.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// Where a child sits inside its group: from the group's top-left corner,
// x to the right and y downwards, and its size.
struct Placement {
    Vec2 offset;
    Vec2 size;
};

// Corner 1 is the top-left one, in world space with y growing upwards.
Vec2 TopLeft(const GameObject& go) { return go.Transform().WorldCorners()[1]; }

// The y difference is taken group minus child, the reverse of x, because world y grows upwards
// while an offset counts downwards.
Placement PlacementIn(const GameObject& group, const GameObject& child) {
    Vec2 g = TopLeft(group), c = TopLeft(child);
    return {{c.x - g.x, g.y - c.y}, child.Transform().Size()};
}

// The index serves to name the child in a failure message; the tolerance of 0.01 absorbs float
// rounding in the world corners.
void ExpectPlacement(const Placement& actual, const Placement& expected, size_t index) {
    SCOPED_TRACE(::testing::Message() << "child " << index);
    EXPECT_NEAR(actual.offset.x, expected.offset.x, 0.01f);
    EXPECT_NEAR(actual.offset.y, expected.offset.y, 0.01f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 0.01f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 0.01f);
}

// GoogleTest builds a new fixture for each test, so tests never share a scene; cases inside one
// test do share it and must clear up after themselves.
class LayoutTest : public ::testing::Test {
protected:
    // A 500 x 300 group in the middle of the canvas.
    GameObject* Group() {
        GameObject* g = scene.CreateObject("Group");
        g->Transform().SetSize(500, 300);
        return g;
    }
    // Children are created in the order of the sizes, which is the order the groups place them in.
    // The returned pointers are plain references to objects made under the group.
    std::vector<GameObject*> Children(GameObject* group, const std::vector<Vec2>& sizes) {
        std::vector<GameObject*> out;
        for (Vec2 s : sizes) {
            GameObject* c = group->CreateChild("Child" + std::to_string(out.size()));
            c->Transform().SetSize(s);
            out.push_back(c);
        }
        return out;
    }
    Scene scene;
};

// Wraps a typed setup so that one table can hold rows, columns and grids alike. The component is
// added when the returned function is called, not when the table is built.
template <class T>
std::function<void(GameObject*)> With(std::function<void(T&)> configure) {
    return [configure](GameObject* g) { configure(*g->AddComponent<T>()); };
}

TEST_F(LayoutTest, GroupsPlaceChildrenWithSpacingPaddingAndAlignment) {
    using H = HorizontalLayoutGroup;
    using V = VerticalLayoutGroup;
    using G = GridLayoutGroup;
    using A = LayoutAlignment;
    struct Case {
        const char* name;
        // Adds and configures the layout component on a fresh 500 x 300 group.
        std::function<void(GameObject*)> makeGroup;
        std::vector<Vec2> sizes;
        // Runs once the children exist and before the layout, for settings that belong on the
        // children.
        std::function<void(std::vector<GameObject*>&)> tweak;
        std::vector<Placement> expected;
    };
    // Together 180 wide, which leaves 320 spare in the group's 500; several cases below rest on
    // these two numbers.
    const std::vector<Vec2> two = {{100, 50}, {80, 40}};
    // Smaller than the grid's cells, so the expected 100 x 80 shows that the grid resizes its
    // children.
    const std::vector<Vec2> cells(7, Vec2(10, 10));
    auto none = [](std::vector<GameObject*>&) {};
    // Where a grid sets no cell size, its cells are 100 x 100. In the case with as many columns as
    // fit, four cells and three gaps take 430 of the 500, while five would need 540, so the fifth
    // child starts a second row.
    const std::vector<Case> cases = {
        {"row, padding and spacing",
         With<H>([](H& h) {
             // Padding is given as left, right, top, bottom: the first child starts at 10, 5 and
             // the second at 10 + 100 + 20 = 130.
             h.padding = {10, 0, 5, 0};
             h.spacing = 20;
         }),
         two, none, {{{10, 5}, {100, 50}}, {{130, 5}, {80, 40}}}},
        {"row, centred", With<H>([](H& h) {
             // The content is 100 + 20 + 80 = 200 wide, so it starts at (500 - 200) / 2 = 150.
             // Heights are centred child by child: (300 - 50) / 2 = 125 and (300 - 40) / 2 = 130.
             h.spacing = 20;
             h.childAlignment = A::MiddleCenter;
         }),
         two, none, {{{150, 125}, {100, 50}}, {{270, 130}, {80, 40}}}},
        {"row, lower right", With<H>([](H& h) {
             // The row starts at 500 - 200 = 300, and each child rests on the bottom edge by its
             // own height: 300 - 50 = 250 and 300 - 40 = 260.
             h.spacing = 20;
             h.childAlignment = A::LowerRight;
         }),
         two, none, {{{300, 250}, {100, 50}}, {{420, 260}, {80, 40}}}},
        {"column, padding and spacing",
         With<V>([](V& v) {
             // The second child starts at 10 + 50 + 5 = 65.
             v.padding = {7, 0, 10, 0};
             v.spacing = 5;
         }),
         two, none, {{{7, 10}, {100, 50}}, {{7, 65}, {80, 40}}}},
        {"column controls and expands widths",
         With<V>([](V& v) {
             // Both children get the inner width, 500 - 10 - 20 = 470, and keep their own heights.
             v.padding = {10, 20, 0, 0};
             v.childControlWidth = true;
             v.childForceExpandWidth = true;
         }),
         two, none, {{{10, 0}, {470, 50}}, {{10, 50}, {470, 40}}}},
        {"row shares the spare width evenly",
         With<H>([](H& h) {
             // With no LayoutElement the current width counts as the preferred one. The spare 320
             // is halved, giving 100 + 160 = 260 and 80 + 160 = 240.
             h.childControlWidth = true;
             h.childForceExpandWidth = true;
         }),
         two, none, {{{0, 0}, {260, 50}}, {{260, 0}, {240, 40}}}},
        {"row shares the spare width by flexible size", With<H>([](H& h) { h.childControlWidth = true; }), two,
         [](std::vector<GameObject*>& c) {
             // The spare 320 is split 1 to 3: 100 + 80 = 180 and 80 + 240 = 320.
             c[0]->AddComponent<LayoutElement>()->flexibleWidth = 1;
             c[1]->AddComponent<LayoutElement>()->flexibleWidth = 3;
         },
         {{{0, 0}, {180, 50}}, {{180, 0}, {320, 40}}}},
        {"row short of room shrinks between min and preferred", With<H>([](H& h) { h.childControlWidth = true; }),
         two,
         [](std::vector<GameObject*>& c) {
             for (GameObject* g : c) {
                 auto* le = g->AddComponent<LayoutElement>();
                 // Two preferred widths need 600 and two minimums 100, so the 500 available lies
                 // 400 / 500 = 0.8 of the way between them: 50 + 0.8 * 250 = 250 each.
                 le->minWidth = 50;
                 le->preferredWidth = 300;
             }
         },
         {{{0, 0}, {250, 50}}, {{250, 0}, {250, 40}}}},
        {"grid, three fixed columns",
         With<G>([](G& g) {
             // Columns step by 100 + 10 and rows by 80 + 20. The fifth child is in column 1 of row
             // 1, at 5 + 110 = 115 and 5 + 100 = 105.
             g.cellSize = {100, 80};
             g.spacing = {10, 20};
             g.padding = {5, 0, 5, 0};
             g.constraint = G::Constraint::FixedColumnCount;
             g.constraintCount = 3;
         }),
         cells, none,
         {{{5, 5}, {100, 80}},
          {{115, 5}, {100, 80}},
          {{225, 5}, {100, 80}},
          {{5, 105}, {100, 80}},
          {{115, 105}, {100, 80}},
          {{225, 105}, {100, 80}},
          {{5, 205}, {100, 80}}}},
        {"grid, two fixed rows",
         With<G>([](G& g) {
             // Five children in two rows need three columns, and they still fill the grid row by
             // row.
             g.constraint = G::Constraint::FixedRowCount;
             g.constraintCount = 2;
         }),
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, none,
         {{{0, 0}, {100, 100}},
          {{100, 0}, {100, 100}},
          {{200, 0}, {100, 100}},
          {{0, 100}, {100, 100}},
          {{100, 100}, {100, 100}}}},
        {"grid, as many columns as fit", With<G>([](G& g) { g.spacing = {10, 10}; }),
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, none,
         {{{0, 0}, {100, 100}},
          {{110, 0}, {100, 100}},
          {{220, 0}, {100, 100}},
          {{330, 0}, {100, 100}},
          {{0, 110}, {100, 100}}}},
        {"grid, centred on the columns it uses",
         With<G>([](G& g) {
             // Two children use two of the three columns, so 200 is centred, not 300: (500 - 200)
             // / 2 = 150.
             g.childAlignment = A::UpperCenter;
             g.constraint = G::Constraint::FixedColumnCount;
             g.constraintCount = 3;
         }),
         two, none, {{{150, 0}, {100, 100}}, {{250, 0}, {100, 100}}}},
        {"grid from the lower right corner",
         With<G>([](G& g) {
             // Three children in two columns make a 200 x 200 block, which stays at the group's
             // upper left. The corner changes the filling order inside it: lower right first, then
             // leftwards, then the row above.
             g.startCorner = G::Corner::LowerRight;
             g.constraint = G::Constraint::FixedColumnCount;
             g.constraintCount = 2;
         }),
         {{1, 1}, {1, 1}, {1, 1}}, none,
         {{{100, 100}, {100, 100}}, {{0, 100}, {100, 100}}, {{100, 0}, {100, 100}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* group = Group();
        c.makeGroup(group);
        auto children = Children(group, c.sizes);
        c.tweak(children);
        LayoutSystem::Apply(scene);
        // Stops here on a mismatch, since the loop below indexes the expected placements by child.
        ASSERT_EQ(children.size(), c.expected.size());
        for (size_t i = 0; i < children.size(); ++i)
            ExpectPlacement(PlacementIn(*group, *children[i]), c.expected[i], i);
        // The frame of zero seconds follows the destroy so that the scene can process it before
        // the next case builds its group.
        group->Destroy();
        scene.Frame(0);
    }
}

TEST_F(LayoutTest, NestedGroupsAndAFittedContentStackUp) {
    GameObject* content = scene.CreateObject("Content");
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
    // where it was.
    content->Transform().pivot = {0.5f, 1};
    content->Transform().SetSize(400, 10);
    // Must be read before the layout resizes the content, as it is compared afterwards.
    float top = TopLeft(*content).y;
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->padding = {0, 0, 20, 30};
    column->spacing = 10;
    // Lets the column size the children from their preferred heights; the two fixed ones are never
    // given a size directly.
    column->childControlHeight = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 2; ++i) content->CreateChild("Fixed")->AddComponent<LayoutElement>()->preferredHeight = 100;
    GameObject* row = content->CreateChild("Row");
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 5;
    // The row has no LayoutElement, so its height has to come from its own group: the taller cell,
    // 70.
    auto cells = Children(row, {{100, 40}, {50, 70}});

    LayoutSystem::Apply(scene);

    // Top padding, two fixed children, the row, the two gaps between them and bottom padding: 340.
    EXPECT_FLOAT_EQ(content->Transform().Size().y, 20 + 100 + 10 + 100 + 10 + 70 + 30);
    // It grew downwards from its top pivot.
    EXPECT_FLOAT_EQ(TopLeft(*content).y, top);
    // The row got the height of its tallest cell and sits below the two others.
    ExpectPlacement(PlacementIn(*content, *row), {{0, 240}, {100, 70}}, 2);
    // The second cell starts after the first and the gap, 100 + 5 = 105, even though that lies
    // past the row's own width of 100.
    ExpectPlacement(PlacementIn(*row, *cells[1]), {{105, 0}, {50, 70}}, 1);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoPlace) {
    GameObject* group = Group();
    group->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    auto c = Children(group, {{50, 40}, {50, 40}, {50, 40}, {50, 40}});
    c[1]->AddComponent<LayoutElement>()->ignoreLayout = true;
    // A position the column would not choose, so that the last check can tell whether the layout
    // moved this child.
    c[1]->Transform().SetPosition({7, 7, 0});
    c[2]->SetActive(false);
    // Hooks the layout into the scene, so the frame below runs it without a call to Apply.
    LayoutSystem::Install(scene);
    scene.Frame(0.016f);
    // The last child comes second in the column, at 40 + 10 = 50; one more counted child would
    // push it to 100.
    ExpectPlacement(PlacementIn(*group, *c[3]), {{0, 50}, {50, 40}}, 3);
    EXPECT_EQ(c[1]->Transform().Position().xy(), Vec2(7, 7));
}

// The layout passes' lookup answers as GetComponent does: the first component
// of a kind or of a kind derived from it, asked again once its type is known.
TEST_F(LayoutTest, ComponentLookupFindsWhatGetComponentFinds) {
    // Holds two kinds of LayoutGroup with other components between, so a lookup by the base must
    // give the vertical one and a lookup by HorizontalLayoutGroup must pass over it.
    GameObject* a = scene.CreateObject("A");
    a->AddComponent<Image>();
    a->AddComponent<VerticalLayoutGroup>();
    a->AddComponent<LayoutElement>();
    a->AddComponent<HorizontalLayoutGroup>();
    GameObject* b = scene.CreateObject("B");
    b->AddComponent<ContentSizeFitter>();
    // The second pass repeats the questions once the types have been met, and alternating the
    // objects shows that an answer for one does not leak into the other.
    for (int pass = 0; pass < 2; ++pass) {
        for (GameObject* go : {a, b}) {
            EXPECT_EQ(ComponentOf<LayoutGroup>(*go), go->GetComponent<LayoutGroup>());
            EXPECT_EQ(ComponentOf<HorizontalLayoutGroup>(*go), go->GetComponent<HorizontalLayoutGroup>());
            EXPECT_EQ(ComponentOf<LayoutElement>(*go), go->GetComponent<LayoutElement>());
            EXPECT_EQ(ComponentOf<ContentSizeFitter>(*go), go->GetComponent<ContentSizeFitter>());
        }
    }
    // Guards against both lookups agreeing merely because both return null.
    EXPECT_NE(ComponentOf<LayoutGroup>(*a), nullptr);
    EXPECT_EQ(ComponentOf<LayoutGroup>(*b), nullptr);
}

}  // namespace
}  // namespace engine
