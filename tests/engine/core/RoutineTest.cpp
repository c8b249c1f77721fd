/*
 * Drives coroutines and component callbacks one frame at a time and checks in which frame, and in
 * what order, each step runs. The routines of the Recorder component append to its log, often with
 * the frame number, and the tests compare that log after stepping the scene. The frame count
 * starts from zero for each test, so the numbers in the expected strings are exact. Later tests
 * cover task continuations, deferred destruction and the order of lifecycle callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// A fixed step makes waits in seconds come out at a known frame, independent of real time.
constexpr float kDt = 1.0f / 60.0f;

class Recorder : public Component {
public:
    std::vector<std::string> log;
    // The condition WaitFlag waits for; tests set it from outside between frames.
    bool flag = false;

    Routine Steps() {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b");
        co_await NextFrame{};
        log.push_back("c");
    }
    Routine WaitHalfSecond() {
        co_await WaitSeconds(0.5);
        log.push_back("t=" + std::to_string(Time::frameCount()));
    }
    Routine WaitFlag() {
        // The lambda reads the flag through this, so the component has to outlive the waiting
        // routine.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame{};
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        // Awaiting a Routine directly runs it as part of this one, whereas Waiter awaits a handle
        // to a routine that was started separately.
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Forever() {
        // Never ends by itself, so it leaves the scene only when something stops it.
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Waiter(RoutineHandle other) {
        co_await other;
        log.push_back("other-done@" + std::to_string(Time::frameCount()));
    }
    // The task is taken by value, so it lives in the coroutine's own frame while the routine is
    // suspended. A reference to the caller's temporary would dangle after the first suspension.
    Routine AwaitTask(Task<int> t) {
        int v = co_await t;
        log.push_back("task=" + std::to_string(v));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    Scene scene;
    // Initialised from scene, so it must stay declared after it.
    Recorder* rec = scene.CreateObject("rec")->AddComponent<Recorder>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
};

TEST_F(RoutineTest, RunsAtOnceUntilFirstSuspensionThenOncePerFrame) {
    rec->StartRoutine(rec->Steps());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"a"}));
    Frames(1);
    EXPECT_EQ(rec->log.back(), "b");
    Frames(1);
    EXPECT_EQ(rec->log.back(), "c");
    // The routine is removed in the same frame in which it runs off its end, not one later.
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsResumesOnFirstFrameAtOrAfterItsTime) {
    rec->StartRoutine(rec->WaitHalfSecond());
    // 29/60 s is about 0.483 s, still short of the half second.
    Frames(29);
    EXPECT_TRUE(rec->log.empty());
    Frames(1);  // frame 30: 30/60 s
    EXPECT_EQ(rec->log, (std::vector<std::string>{"t=30"}));
}

TEST_F(RoutineTest, WaitUntilIsTestedInTheFrameItStarts) {
    rec->flag = true;
    rec->StartRoutine(rec->WaitFlag());
    // A condition that already holds does not cost a frame: the entry is there before any frame
    // has run.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"flag@0"}));
    rec->log.clear();
    rec->flag = false;
    rec->StartRoutine(rec->WaitFlag());
    Frames(3);
    EXPECT_TRUE(rec->log.empty());
    rec->flag = true;
    Frames(1);
    // Three frames passed with the flag down, so the fourth is the first to see it raised.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"flag@4"}));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideAndOuterResumesWhenItEnds) {
    rec->StartRoutine(rec->Outer());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // A single frame finishes both: the outer routine goes on in the frame in which the inner one
    // ends.
    Frames(1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesAndNestedOnes) {
    rec->StartRoutine(rec->Forever());
    rec->StartRoutine(rec->Outer());
    Frames(1);
    // Cleared so that the log shows only what runs after the deactivation. Making the object
    // active again must not revive a stopped routine, so it stays empty.
    rec->log.clear();
    rec->gameObject()->SetActive(false);
    Frames(3);
    rec->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_TRUE(rec->log.empty());
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCanWaitForAnotherStartedElsewhere) {
    RoutineHandle steps = rec->StartRoutine(rec->Steps());
    // Steps ends in frame 2, and the waiter is resumed in that same frame.
    rec->StartRoutine(rec->Waiter(steps));
    Frames(2);
    EXPECT_EQ(rec->log.back(), "other-done@2");
    EXPECT_TRUE(steps.IsDone());
}

TEST_F(RoutineTest, TaskContinuationRunsOnMainThreadWithinTheFrameLoop) {
    TaskCompletionSource<int> tcs;
    int seen = 0;
    tcs.GetTask().Then([&](const int& v) { seen = v; });
    rec->StartRoutine(rec->AwaitTask(tcs.GetTask()));
    // The result is set while both a callback and a suspended routine are waiting for it. Neither
    // runs inside this call, so code that sets a result does not have to expect foreign code to
    // run in the middle of it.
    tcs.SetResult(7);
    EXPECT_EQ(seen, 0);  // not inline: waits for the frame loop
    Frames(1);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"task=7"}));
}

TEST_F(RoutineTest, DestroyIsDeferredToEndOfFrameAndHandlesThenReadEmpty) {
    GameObject* go = scene.CreateObject("victim");
    go->CreateChild("kid");
    Handle<GameObject> h(go);
    Handle<GameObject> kid(go->Find("kid"));
    // The object stays usable for the rest of the frame. At its end the child goes with its
    // parent, and the handles to both turn false.
    go->Destroy();
    EXPECT_TRUE(h);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(kid);
}

class Lifecycle : public Component {
public:
    // The callbacks use this without a null check, so it has to be set before Awake.
    std::vector<std::string>* out = nullptr;
    void Awake() override { out->push_back("Awake"); }
    void OnEnable() override { out->push_back("OnEnable"); }
    void Start() override { out->push_back("Start"); }
    void Update() override { out->push_back("Update"); }
    void OnDisable() override { out->push_back("OnDisable"); }
    void OnDestroy() override { out->push_back("OnDestroy"); }
};

TEST_F(RoutineTest, LifecycleOrderWithDeferredBuild) {
    std::vector<std::string> calls;
    // Holds back Awake while the object is being put together. Without it AddComponent could call
    // Awake before out is set.
    scene.BeginBuild();
    auto* c = scene.CreateObject("x")->AddComponent<Lifecycle>();
    c->out = &calls;  // wired before Awake, as the builder does
    scene.EndBuild();
    Frames(1);
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    c->gameObject()->Destroy();
    Frames(1);
    // The first frame completes the first four calls. Switching the object off and on adds
    // OnDisable and OnEnable but no second Start. Destroy waits for the end of the frame, so one
    // more Update comes before the final OnDisable and OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnEnable",
                                               "Update", "OnDisable", "OnDestroy"}));
}

}  // namespace
