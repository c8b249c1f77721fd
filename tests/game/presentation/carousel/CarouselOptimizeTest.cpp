/*
 * Exercises a carousel that shows a long list of items with a small pool of cards, changing which
 * items the pool covers as the current one moves. Build assembles the pool, Initialisation lays it
 * around a target item, and a few frames let the layout settle before input is sent. Swipe calls
 * the drag handlers directly, and results are read from card ids, positions and the current
 * element. The later tests nest a list or a second carousel inside a card and check that
 * forwarders hand sideways drags to the outer carousel.
 */
#include <string>
#include <vector>

#include "../PresentationScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/presentation/carousel/SecondCarouselOptimze.h"
#include "game/presentation/carousel/SecondScrollRectForOptimize.h"

namespace zorvic {
namespace {

using engine::GameObject;
using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;

// Neighbouring cards lie one card width apart, so 800 is also the step between items in the
// position checks.
constexpr float kCardW = 800;
constexpr float kCardH = 1000;
constexpr float kViewW = 1080;

// A card that counts what the carousel asks of it.
class TestCard : public AbstractCarouselElement {
public:
    // Lets a test prove that nothing was selected again, which the current id alone cannot show.
    int selects = 0;
    bool Initialisation(int id) override { return AbstractCarouselElement::Initialisation(id); }
    void Select() override { ++selects; }
};

class CarouselTest : public testing::PresentationScene {
protected:
    // parentScale shrinks everything from the carousel's parent down, which makes pointer
    // distances differ from local ones.
    void Build(int poolSize, bool vertical = false, float parentScale = 1) {
        // The pool, the settings and the end listener are all in place before EndBuild, so the
        // first frame finds a complete carousel.
        scene.BeginBuild();
        // The slide and scale tests run their routines on this manager, which they fetch through
        // Instance().
        scene.CreateObject("services")->AddComponent<AnimationsManager>();
        GameObject* parent = scene.CreateObject("parent", scene.Canvas());
        parent->Transform().SetSize(1080, 1920);
        parent->Transform().SetLocalScale({parentScale, parentScale, 1});
        root = parent->CreateChild("carousel");
        root->Transform().SetSize(kViewW, 1400);
        carousel = root->AddComponent<CarouselOptimize>();
        carousel->_Rect = &root->Transform();
        carousel->_Setting._IsVertical = vertical;
        carousel->_Container = root->CreateChild("container");
        for (int i = 0; i < poolSize; ++i) {
            GameObject* card = carousel->_Container->CreateChild("card" + std::to_string(i));
            card->Transform().SetSize(kCardW, kCardH);
            cards.push_back(card->AddComponent<TestCard>());
            carousel->_Elements.push_back(cards.back());
        }
        carousel->EndInitialisationAction += [this] { ++endInits; };
        scene.EndBuild();
        Frames(1);
    }

    // The items the pool shows, in pool order, with hidden ones as -1.
    std::vector<int> Shown() const {
        std::vector<int> out;
        // The active flag is looked at before the id, so an id still held by a hidden card is
        // reported as -1.
        for (auto* c : carousel->Elements()) out.push_back(c->gameObject()->activeSelf() ? c->ID() : -1);
        return out;
    }
    float X(int id) const {
        for (auto* c : carousel->Elements())
            if (c->ID() == id) return c->Rect().LocalPosition().x;
        // ADD_FAILURE marks the test as failed without leaving the function, so a value still has
        // to be returned.
        ADD_FAILURE() << "no card shows " << id;
        return 0;
    }
    // A horizontal drag of dx layout units, released at once.
    void Swipe(float dx, Vec2 from = {540, 960}) {
        // The whole distance goes into one Drag, with no frame between press and release. A
        // negative dx leads to higher ids.
        Vec2 to{from.x + dx, from.y};
        carousel->BeginDrag({from, from, {}});
        carousel->Drag({to, from, to - from});
        carousel->EndDrag({to, from, {}});
    }
    int CurrentId() const { return carousel->CurrentElement() ? carousel->CurrentElement()->ID() : -1; }

    GameObject* root = nullptr;
    CarouselOptimize* carousel = nullptr;
    std::vector<TestCard*> cards;
    int endInits = 0;
};

// One expected layout. Up to two cards go before the target: target 9 of 20 items shows 7 to 11,
// while with 10 items it shows 7, 8 and 9 and hides the two cards that would need 10 and 11. A
// target of -3 is laid out as 0.
struct LayoutCase {
    std::string name;
    int items, target;
    std::vector<int> shown;  // pool order, -1 hidden
    int current;
    float currentX;          // right after Initialisation
};

class CarouselLayout : public CarouselTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CarouselLayout, LaysThePoolAroundTheTarget) {
    const LayoutCase& c = GetParam();
    Build(5);
    carousel->Initialisation(c.items, c.target);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(CurrentId(), c.current);
    // For item 0 this is 400 - 540 = -140, because its left edge meets the viewport's; the frames
    // below then bring it to 0.
    EXPECT_FLOAT_EQ(X(c.current), c.currentX);
    EXPECT_EQ(endInits, 0);
    Frames(2);
    // Two frames later the current card is centred and the end is reported.
    EXPECT_EQ(endInits, 1);
    EXPECT_FLOAT_EQ(X(c.current), 0);
    // The next item serves as neighbour, or the previous one when the current is the last: item 9
    // of 10 is compared with 8, expected at -800.
    const int neighbour = c.current + 1 < c.items ? c.current + 1 : c.current - 1;
    EXPECT_FLOAT_EQ(X(neighbour) - X(c.current), kCardW * static_cast<float>(neighbour - c.current));
}

// At 0 the first card starts at the aligned slot: its left edge on the viewport's.
INSTANTIATE_TEST_SUITE_P(Examples, CarouselLayout,
                         ::testing::Values(LayoutCase{"Start", 20, 0, {0, 1, 2, 3, 4}, 0, kCardW / 2 - kViewW / 2},
                                           LayoutCase{"Negative", 20, -3, {0, 1, 2, 3, 4}, 0, kCardW / 2 - kViewW / 2},
                                           LayoutCase{"Middle", 20, 9, {7, 8, 9, 10, 11}, 9, 0},
                                           LayoutCase{"NearEnd", 10, 9, {7, 8, 9, -1, -1}, 9, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CarouselTest, RecyclingMovesOneCardToTheOtherEndAndBack) {
    Build(5);
    carousel->Initialisation(20, 10);
    Frames(3);
    ASSERT_EQ(Shown(), (std::vector<int>{8, 9, 10, 11, 12}));
    // Going from 10 to 11 drops item 8 at the front of the pool and adds 13 at the back.
    Swipe(-200);
    EXPECT_EQ(CurrentId(), 11);
    EXPECT_EQ(Shown(), (std::vector<int>{9, 10, 11, 12, 13}));
    // Two steps of 800 put 13 at 1600 from 11, so a reused card must get a new place as well as a
    // new id.
    EXPECT_FLOAT_EQ(X(13) - X(11), 2 * kCardW);
    Swipe(200);
    EXPECT_EQ(CurrentId(), 10);
    EXPECT_EQ(Shown(), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_FLOAT_EQ(X(8) - X(10), -2 * kCardW);
}

TEST_F(CarouselTest, SwipingThroughEveryItemKeepsThePoolAndTheRange) {
    Build(5);
    carousel->Initialisation(20, 0);
    Frames(3);
    for (int expected = 1; expected < 20; ++expected) {
        Swipe(-300);
        ASSERT_EQ(CurrentId(), expected);
        // No frame has run since the swipe, so the release itself must centre the new card.
        EXPECT_FLOAT_EQ(X(expected), 0);
        for (auto* c : carousel->Elements()) {
            EXPECT_GE(c->ID(), 0);
            EXPECT_LT(c->ID(), 20);
        }
    }
    Swipe(-300);  // past the last item: it stays
    EXPECT_EQ(CurrentId(), 19);
    EXPECT_EQ(carousel->_Container->ChildCount(), 5u);
    // Swiping to the end keeps all five cards in use, from 15 to 19. Laying out directly on the
    // last item differs: it hides the cards that have no item after it.
    EXPECT_EQ(Shown(), (std::vector<int>{15, 16, 17, 18, 19}));
}

TEST_F(CarouselTest, ASwipeMustPassTenPercentOfTheScreen) {
    Build(5);
    carousel->Initialisation(20, 5);
    Frames(3);
    // 1080 px screen: the limit is 108 px, not enough; one pixel more is.
    Swipe(-108);
    EXPECT_EQ(CurrentId(), 5);
    // A refused swipe brings the card back to the centre, so its 108 px do not count towards the
    // next one.
    EXPECT_FLOAT_EQ(X(5), 0);
    Swipe(-109);
    EXPECT_EQ(CurrentId(), 6);
    Swipe(109);
    EXPECT_EQ(CurrentId(), 5);
}

TEST_F(CarouselTest, ASingleCardSnapsBackAfterADragEitherWay) {
    Build(5);
    carousel->Initialisation(1, 0);
    Frames(3);
    // 400 px passes the swipe limit, but there is no neighbour to move to; 60 px stays below it.
    // Either way the card has to return to the centre.
    for (const float dx : {-400.0f, 400.0f, -60.0f}) {
        Swipe(dx);
        Frames(30);
        EXPECT_EQ(CurrentId(), 0) << dx;
        EXPECT_NEAR(X(0), 0, 0.5f) << dx;
    }
}

TEST_F(CarouselTest, WithAReferencePointAReleasePicksTheNearestCard) {
    Build(5);
    GameObject* ref = root->CreateChild("ref");
    // The reference is at x = 750. After the 5 px drag, item 5 lies at -5 and item 6 at 795, which
    // is 755 and 45 away, so 6 wins although the drag is far below the usual limit.
    ref->Transform().SetLocalPosition({kCardW - 50, 0, 0});
    carousel->_RuntimeRefPosition = ref;
    carousel->Initialisation(20, 5);
    Frames(3);
    Swipe(-5);
    EXPECT_EQ(CurrentId(), 6);
}

TEST_F(CarouselTest, ADragKeepsTheCardUnderThePointerInAScaledContainer) {
    Build(5, false, 0.5f);
    carousel->Initialisation(20, 5);
    Frames(3);
    AbstractCarouselElement* card = carousel->CurrentElement();
    const float before = card->Rect().Position().x;
    carousel->BeginDrag({{500, 900}, {500, 900}, {}});
    carousel->Drag({{430, 910}, {500, 900}, {}});
    // Position is in world space. Under a parent scaled by 0.5, following the pointer for 70 px
    // takes a local move of 140, so the carousel has to compensate for the scale.
    EXPECT_FLOAT_EQ(card->Rect().Position().x - before, -70);
    // The pointer also moved 10 px vertically, which a horizontal carousel must ignore.
    EXPECT_FLOAT_EQ(card->Rect().LocalPosition().y, 0);
}

TEST_F(CarouselTest, DistanceScale) {
    Build(1);
    struct Case {
        float distance, scale;
    };
    // The expected values follow 1 - distance / 1000 with a floor of 0.65, reached at 350.
    for (Case c : {Case{0, 1}, Case{100, 0.9f}, Case{200, 0.8f}, Case{350, 0.65f}, Case{1000, 0.65f}})
        EXPECT_NEAR(carousel->Scale({c.distance, 0, 0}, {}), c.scale, 1e-6) << c.distance;
    EXPECT_NEAR(carousel->Scale({60, 80, 0}, {}), 0.9f, 1e-6);  // 3-D distance
}

TEST_F(CarouselTest, NextCardSlideMovesOneStepOrNothingAtTheEnd) {
    Build(5);
    carousel->Initialisation(3, 1);
    Frames(3);
    AnimationsManager* anim = AnimationsManager::Instance();
    engine::RoutineHandle slide = anim->StartRoutine(carousel->SelectNextGroupRoutine());
    // FramesUntil returns -1 if the slide is still running after 60 frames, so this check is also
    // the time limit.
    ASSERT_GT(FramesUntil([&] { return slide.IsDone(); }, 60), 0);
    EXPECT_EQ(CurrentId(), 2);
    // The slide may stop slightly off centre, by at most 8 units, one percent of a card.
    EXPECT_NEAR(X(2), 0, kCardW * 0.01f);
    EXPECT_FALSE(carousel->IsDragging());
    // The last item: the slide ends at once, nothing moves or changes.
    const float x2 = X(2);
    const int selects = static_cast<TestCard*>(carousel->CurrentElement())->selects;
    slide = anim->StartRoutine(carousel->SelectNextGroupRoutine());
    // No frame has run yet, so the routine must finish inside StartRoutine itself.
    EXPECT_TRUE(slide.IsDone());
    Frames(30);
    EXPECT_EQ(CurrentId(), 2);
    // Compared exactly, since even a small drift over the 30 frames would mean that a slide had
    // begun.
    EXPECT_EQ(X(2), x2);
    EXPECT_EQ(static_cast<TestCard*>(carousel->CurrentElement())->selects, selects);
    EXPECT_FALSE(carousel->IsDragging());
}

TEST_F(CarouselTest, ScaleInGrowsAllCardsThenTheCurrentOne) {
    Build(5);
    carousel->Initialisation(20, 5);
    Frames(3);
    AnimationsManager* anim = AnimationsManager::Instance();
    engine::RoutineHandle grow = anim->StartRoutine(carousel->ScaleInCardAnimation());
    // The flag must already be up when StartRoutine returns, or the wait below would end at its
    // first frame.
    EXPECT_TRUE(carousel->ScaleInProgress());
    ASSERT_GT(FramesUntil([&] { return !carousel->ScaleInProgress(); }, 60), 0);
    // The final sizes are read a little after the flag drops. The other cards are at least 800
    // away from the current one, so they rest at the 0.65 floor.
    Frames(12);
    for (auto* c : carousel->Elements())
        EXPECT_EQ(c->Rect().LocalScale().x, c == carousel->CurrentElement() ? 1.0f : 0.65f);
}

// [SECTION] Forwarders

class ForwarderTest : public CarouselTest {
protected:
    void BuildList() {
        Build(5);
        scene.BeginBuild();
        GameObject* list = cards[0]->gameObject()->CreateChild("list");
        scroll = list->AddComponent<engine::ScrollRect>();
        // The list scrolls vertically only, which leaves sideways drags for the carousel around
        // it.
        scroll->horizontal = false;
        forwarder = list->AddComponent<SecondScrollRectForOptimize>();
        forwarder->Carousel = carousel;
        scene.EndBuild();
        carousel->Initialisation(20, 5);
        Frames(3);
    }
    engine::ScrollRect* scroll = nullptr;
    SecondScrollRectForOptimize* forwarder = nullptr;
};

TEST_F(ForwarderTest, ForwardsOnlyDragsAlongTheOuterAxis) {
    BuildList();
    EXPECT_TRUE(forwarder->scrollOtherHorizontally);
    struct Case {
        Vec2 delta;
        bool forwarded;
    };
    const Vec2 press{540, 960};
    // Horizontal travel must be strictly greater than vertical: 30 against 30 stays with the list,
    // 30 against 29 goes to the carousel.
    for (Case c : {Case{{30, 30}, false}, Case{{-30, 30}, false}, Case{{30, 29}, true}, Case{{10, 40}, false}}) {
        const Vec2 at = press + c.delta;
        forwarder->OnBeginDrag({at, press, c.delta});
        EXPECT_EQ(carousel->IsDragging(), c.forwarded) << c.delta.x << "," << c.delta.y;
        // The list is disabled while the carousel holds the drag, so the two do not move together.
        // The end of the drag must enable it again, or it would no longer scroll.
        EXPECT_EQ(scroll->enabled(), !c.forwarded);
        forwarder->OnDrag({at, press, {}});
        forwarder->OnEndDrag({at, press, {}});
        EXPECT_FALSE(carousel->IsDragging());
        EXPECT_TRUE(scroll->enabled());
    }
}

TEST_F(CarouselTest, NestedCarouselForwardsAlongItsParentsAxis) {
    Build(3);
    scene.BeginBuild();
    GameObject* inner = cards[0]->gameObject()->CreateChild("ranking");
    auto* column = inner->AddComponent<CarouselOptimize>();
    column->_Setting._IsVertical = true;
    auto* forwarder = inner->AddComponent<SecondCarouselOptimze>();
    scene.EndBuild();
    Frames(1);
    // The test never sets this field: the forwarder has to find the outer carousel by itself.
    EXPECT_EQ(forwarder->Carousel, carousel);
    EXPECT_TRUE(forwarder->scrollOtherHorizontally);
    const Vec2 press{540, 960}, at{600, 970};
    // Both components sit on one object and receive the same press, the column first. The travel
    // is 60 across and 10 vertically, so the column must let go and the outer carousel must take
    // the drag.
    column->OnBeginDrag({at, press, {}});
    forwarder->OnBeginDrag({at, press, {}});
    EXPECT_FALSE(column->IsDragging());
    EXPECT_TRUE(carousel->IsDragging());
    forwarder->OnEndDrag({at, press, {}});
    // Ending the forwarded drag has to leave the column ready for the next gesture.
    EXPECT_TRUE(column->DragEnabled());
    EXPECT_TRUE(column->enabled());
}

}  // namespace
}  // namespace zorvic
