// Timed routines: eager start, waits, ending with their object, failures.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

/// Routines written the way game code writes them: members taking parameters by value.
class Waiter : public engine::Component {
    ENGINE_COMPONENT(Waiter)
  public:
    std::vector<std::string> steps;

    void startWaiting(float seconds) { startRoutine(WaitThenNote(seconds)); }
    void startFailing() { startRoutine(FailAfterAFrame()); }
    void startFailingAtOnce() { startRoutine(FailAtOnce()); }
    void startDeactivatingItself() { startRoutine(DeactivateItself()); }
    void startFinishingAtOnce() { startRoutine(FinishAtOnce()); }
    void startCounting() { startRoutine(CountFrames()); }
    int counted = 0;

  private:
    // The coroutine frame keeps its own copy of seconds, so the value is still there after
    // startWaiting has returned; a reference parameter could dangle across the wait.
    engine::Routine WaitThenNote(float seconds) {
        steps.push_back("before");
        co_await engine::waitSeconds(seconds);
        // The frame number goes into the step so that a test can tell on which frame the wait
        // ended, as in "after@3".
        steps.push_back("after@" + std::to_string(world().time().frameCount()));
    }
    engine::Routine FailAfterAFrame() {
        co_await engine::nextFrame();
        steps.push_back("failing");
        throw engine::MissingReference("empty Slider reference");
    }
    engine::Routine FailAtOnce() {
        throw engine::IndexOutOfRange("prices: index 9 outside a list of 8");
        // Never reached, yet it is what makes this function a coroutine. Without it the throw
        // would leave an ordinary call before startRoutine was handed anything.
        co_return;
    }
    engine::Routine DeactivateItself() {
        co_await engine::nextFrame();
        // A coroutine can be destroyed only while it is suspended, so the body runs on to its next
        // co_await after this call: the step below is noted, the one after that wait is not.
        object().setActive(false);  // ends this very routine while it runs
        steps.push_back("went on to its next wait");
        co_await engine::nextFrame();
        steps.push_back("never");
    }
    engine::Routine FinishAtOnce() {
        steps.push_back("done");
        co_return;
    }
    engine::Routine CountFrames() {
        // Has no exit of its own, so a count that stops rising means the routine was ended from
        // outside.
        for (;;) {
            co_await engine::nextFrame();
            ++counted;
        }
    }
};

class RoutineTest : public WorldFixture {
  protected:
    RoutineTest() {
        buildScene([this](engine::Scene& s) { waiter = &s.create("W").add<Waiter>(); });
    }
    Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, ARoutineRunsToItsFirstWaitInsideTheCallThatStartsIt) {
    waiter->startWaiting(1);
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"before"}));
    EXPECT_EQ(world->routineCount(), 1u);
}

TEST_F(RoutineTest, ARoutineThatFinishesInItsFirstStepIsDropped) {
    waiter->startFinishingAtOnce();
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"done"}));
    EXPECT_EQ(world->routineCount(), 0u);
}

struct WaitCase {
    float seconds;
    // Counted from 1, since the routine is started before the first step.
    long long resumesOnFrame;  // frames of 0.1 s
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, AWaitResumesOnTheFirstLaterFrameWhoseGameTimeHasAdvancedEnough) {
    waiter->startWaiting(GetParam().seconds);
    step(5, 0.1f);
    ASSERT_EQ(waiter->steps.size(), 2u);
    EXPECT_EQ(waiter->steps[1], "after@" + std::to_string(GetParam().resumesOnFrame));
}

// Zero and negative waits still suspend and resume on frame 1. A 0.3 s wait is met by three
// frames, rounding of the float sum included, while 0.31 s is still short at 0.3 and needs the
// fourth.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{0, 1}, WaitCase{-1, 1}, WaitCase{0.05f, 1},
                                           WaitCase{0.1f, 1}, WaitCase{0.3f, 3},
                                           WaitCase{0.31f, 4}));

TEST_F(RoutineTest, AZeroSecondWaitStartedInAFrameResumesOnTheNextFrame) {
    step(3, 0.1f);
    waiter->startWaiting(0);
    EXPECT_EQ(waiter->steps.size(), 1u);
    step(1, 0.1f);
    EXPECT_EQ(waiter->steps.back(), "after@4");
}

TEST_F(RoutineTest, SecondWaitsStandStillAtTimeScaleZero) {
    waiter->startWaiting(0.1f);
    world->time().setTimeScale(0);
    step(100);
    EXPECT_EQ(waiter->steps.size(), 1u);
    world->time().setTimeScale(1);
    // Seven default steps have to cover the whole 0.1 s, as the hundred frames at scale 0 used up
    // none of it.
    step(7);
    EXPECT_EQ(waiter->steps.size(), 2u);
}

TEST_F(RoutineTest, AThrowWritesOneWarningAndEndsOnlyThatRoutine) {
    waiter->startCounting();
    waiter->startFailing();
    // The failing routine throws on the first of these frames; the other two add no second
    // warning, while the counter goes on to 3.
    step(3);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Waiter on W: routine: empty Slider reference"}));
    EXPECT_EQ(waiter->counted, 3);
    EXPECT_EQ(world->routineCount(), 1u);
}

TEST_F(RoutineTest, AThrowInTheFirstStepIsReportedAndTheRoutineDropped) {
    waiter->startFailingAtOnce();
    EXPECT_EQ(world->routineCount(), 0u);
    EXPECT_TRUE(logContains("Waiter on W: routine: prices: index 9"));
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesEvenFromInsideOne) {
    // The order of starting matters: the counter resumes first on frame 1 and reaches 1 before the
    // other routine deactivates the object, hence 1 and not 0 below.
    waiter->startCounting();
    waiter->startDeactivatingItself();
    step(3);
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"went on to its next wait"}));
    EXPECT_EQ(world->routineCount(), 0u);
    EXPECT_EQ(waiter->counted, 1) << "the other routine of the object ended as well";
    waiter->object().setActive(true);
    step(3);
    EXPECT_EQ(waiter->counted, 1) << "routines do not come back with the object";
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
    waiter->startCounting();
    // Only requests the destruction, which the step carries out, so the routine still counts until
    // then.
    scene().destroy(waiter->object());
    EXPECT_EQ(world->routineCount(), 1u);
    step(1);
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesEndsThemWithoutAWarning) {
    waiter->startCounting();
    waiter->startWaiting(1);
    waiter->stopAllRoutines();
    step(80);
    EXPECT_EQ(waiter->counted, 0);
    EXPECT_EQ(waiter->steps.size(), 1u);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(RoutineTest, ARoutineStartedOnAnInactiveObjectIsDroppedWithAWarning) {
    waiter->object().setActive(false);
    waiter->startCounting();
    EXPECT_EQ(world->routineCount(), 0u);
    EXPECT_TRUE(logContains("Waiter on W: routine: started on an inactive object"));
}

}  // namespace
