/*
 * Checks when coroutine routines run, relative to the scene's steps, and what ends them early. The
 * fixture's owner component starts the routines, Frames steps the scene, and the routines write
 * into a shared trace whose order is then compared. A routine runs inside StartRoutine up to its
 * first real suspension; from there scene.Step resumes it. Nested routines, waits on a handle,
 * stops by the owner and exceptions are all judged by what reached the trace, and some tests also
 * by the count of routines left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

struct Owner : Component {};

struct RoutineTest : ::testing::Test {
    // Must stay declared before owner, whose initialiser already creates an object in it.
    Scene scene;
    Owner* owner = scene.CreateObject("owner")->AddComponent<Owner>();
    std::vector<std::string> trace;

    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
};

// Needs count frames to finish: with 2, step0 comes inside StartRoutine, step1 in the first frame
// and end in the second. With 0 it ends without suspending at all. The trace is held by reference
// and must outlive the routine's run.
Routine Steps(std::vector<std::string>& trace, int count) {
    for (int i = 0; i < count; ++i) {
        trace.push_back("step" + std::to_string(i));
        co_await NextFrame{};
    }
    trace.push_back("end");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    owner->StartRoutine(Steps(trace, 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"step0"}));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"step0", "step1"}));
    Frames(1);
    EXPECT_EQ(trace.back(), "end");
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingAllCancelsTheTails) {
    owner->StartRoutine(Steps(trace, 5));
    owner->StartRoutine(Steps(trace, 5));
    owner->StopAllRoutines();
    Frames(3);
    EXPECT_EQ(trace.size(), 2u);  // only the two first steps ran
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    owner->StartRoutine(Steps(trace, 5));
    scene.Destroy(owner->Object());
    Frames(3);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineTest, StoppingAnEndedRoutineDoesNothing) {
    RoutineHandle h = owner->StartRoutine(Steps(trace, 0));
    // The routine ended inside StartRoutine, so the handle is already false; stopping it, or a
    // made-up id, must be harmless.
    EXPECT_FALSE(h);
    owner->StopRoutine(h);
    RoutineHandle stale{12345};
    owner->StopRoutine(stale);
    EXPECT_EQ(trace, (std::vector<std::string>{"end"}));
}

Routine CountFixed(int& fixedSteps, int total) {
    for (int i = 0; i < total; ++i) {
        co_await NextFixedStep{};
        ++fixedSteps;
    }
}

TEST_F(RoutineTest, FixedStepsFollowSimulatedTimeNotFrames) {
    int fixedSteps = 0;
    owner->StartRoutine(CountFixed(fixedSteps, 1000));
    Frames(30, 1.f / 30);  // one second at 30 fps
    // Fifty per simulated second means 0.02 s a step. A frame of 1/30 s thus covers one or two
    // steps, a frame of 1/60 s none or one, yet both totals agree.
    EXPECT_EQ(fixedSteps, 50);
    Frames(60, 1.f / 60);  // one more second at 60 fps
    EXPECT_EQ(fixedSteps, 100);
}

Routine WaitThen(std::vector<std::string>& trace, float seconds) {
    co_await WaitSeconds{seconds};
    trace.push_back("woke");
}

TEST_F(RoutineTest, WaitSecondsWakesOnTheFirstFrameAtOrPastTheTime) {
    owner->StartRoutine(WaitThen(trace, 0.5f));
    // 29 frames make about 0.483 s, still short of 0.5; the thirtieth reaches it, and rounding in
    // the summed floats must not cost another frame.
    Frames(29, 1.f / 60);
    EXPECT_TRUE(trace.empty());
    Frames(1, 1.f / 60);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineTest, WaitOfZeroSecondsStillWaitsOneFrame) {
    owner->StartRoutine(WaitThen(trace, 0));
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_EQ(trace.size(), 1u);
}

// The child's end resumes the parent in the same frame, so outer-end follows end directly.
Routine Nested(std::vector<std::string>& trace) {
    trace.push_back("outer");
    co_await Steps(trace, 2);
    trace.push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndResumesItsParent) {
    owner->StartRoutine(Nested(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "step0"}));
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "step0", "step1", "end", "outer-end"}));
}

TEST_F(RoutineTest, NestedRoutineThatEndsAtOnceDoesNotSuspendItsParent) {
    // The lambda takes the trace as a parameter instead of capturing it: the closure dies with
    // this statement, while parameters live in the coroutine's own frame. The lambdas below that
    // suspend follow the same rule.
    owner->StartRoutine([](std::vector<std::string>& t) -> Routine {
        co_await Steps(t, 0);
        t.push_back("after");
    }(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"end", "after"}));
}

TEST_F(RoutineTest, StoppingAParentStopsItsNestedChild) {
    RoutineHandle h = owner->StartRoutine(Nested(trace));
    owner->StopRoutine(h);
    Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "step0"}));
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, WaitingOnAnotherRoutine) {
    RoutineHandle other = owner->StartRoutine(Steps(trace, 3));
    owner->StartRoutine([](std::vector<std::string>& t, RoutineHandle h) -> Routine {
        co_await h;
        t.push_back("waiter");
    }(trace, other));
    // Steps(3) ends in the third frame, and the waiter must wake in that same frame.
    Frames(3);
    EXPECT_EQ(trace.back(), "waiter");
    EXPECT_EQ(trace[trace.size() - 2], "end");
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnOwnerNeverRunsItsRest) {
    owner->StartRoutine([](std::vector<std::string>& t, Owner* o) -> Routine {
        t.push_back("before");
        // The call comes from inside the running routine, which goes on to its next co_await; the
        // stop shows in that it is not resumed from there.
        o->StopAllRoutines();
        co_await NextFrame{};
        t.push_back("after");
    }(trace, owner));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, StoppedDuringANestedFirstStepNeverRunsTheParentsRest) {
    owner->StartRoutine([](std::vector<std::string>& t, Owner* o) -> Routine {
        co_await [](Owner* o2) -> Routine {
            // This child ends without suspending, which would normally let the parent run straight
            // on; the stop must prevent that too.
            o2->StopAllRoutines();
            co_return;
        }(o);
        t.push_back("parent rest");
    }(trace, owner));
    Frames(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    Log::StartCapture();
    owner->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    owner->StartRoutine(Steps(trace, 3));
    // The throw comes in the first frame, and the other routine needs three, so it must survive
    // its neighbour's failure.
    Frames(4);
    EXPECT_EQ(trace.back(), "end");
    EXPECT_TRUE(Log::Contains("A routine failed: boom"));
    Log::StopCapture();
}

TEST_F(RoutineTest, ARoutineStartedDuringAFrameWaitsForTheNextOne) {
    owner->StartRoutine([](RoutineTest* t) -> Routine {
        co_await NextFrame{};
        t->owner->StartRoutine(Steps(t->trace, 1));  // started in the frame phase
    }(this));
    // Steps writes step0 at once, inside StartRoutine. An end in this same frame would mean that
    // the new routine had been resumed by the walk that started it.
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"step0"}));
    Frames(1);
    EXPECT_EQ(trace.back(), "end");
}

}  // namespace
