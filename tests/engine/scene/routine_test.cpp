/*
 * Checks when World::frame resumes coroutines and delayed calls that belong to a component.
 * Sequencer offers small routines that suspend on a wait and then write to the Journal or a
 * counter, and Fixture puts one on an active object. A test starts routines, advances frames of a
 * chosen length and compares what was written. A routine runs up to its first wait inside
 * startRoutine, so lines can appear before any frame.
 */
#include "journal.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

/// Runs small sequences and writes what they did.
class Sequencer : public Component {
  public:
    explicit Sequencer(Journal& journal) : journal_(&journal) {}

    long endedFrame = -1;  // frame count at which `waitOnce` went on
    int wakes = 0;
    int calls = 0;
    bool flag = false;

    Routine waitOnce(RoutineWait wait) {
        co_await wait;
        endedFrame = world().time().frameCount;
    }
    Routine everyStep() {
        for (;;) {
            co_await physicsStep();
            ++wakes;
            journal_->add("step routine");
        }
    }
    Routine untilFlag() {
        journal_->add("waiting");
        // The named local lives in the coroutine's frame, so the predicate survives the
        // suspension. It captures this, so the Sequencer has to outlive the wait as well.
        ConditionWait flagSet = until([this] { return flag; });
        co_await flagSet;
        journal_->add("flag seen");
    }
    Routine inner(bool waits) {
        journal_->add("inner begin");
        if (waits) co_await nextFrame();
        journal_->add("inner end");
    }
    Routine outer(bool innerWaits) {
        journal_->add("outer begin");
        co_await inner(innerWaits);
        journal_->add("outer end");
        co_await nextFrame();
        journal_->add("outer next frame");
    }
    Routine tick() {
        for (;;) {
            co_await seconds(0.25);
            journal_->add("tick");
        }
    }
    // The text is taken by value so that the coroutine's frame owns it; a reference to the
    // caller's temporary string would dangle once the routine suspends.
    Routine mark(RoutineWait wait, std::string line) {
        co_await wait;
        journal_->add(line);
    }
    void count() { ++calls; }
    void other() { journal_->add("invoke"); }

  private:
    Journal* journal_;
};

// Member order matters: the object needs the world, and the component needs the object and the
// journal. Destruction runs in reverse, so the journal goes last.
struct Fixture {
    Journal j;
    World world;
    Object& object = world.activeScene().createObject("O");
    Sequencer& s = object.addComponent<Sequencer>(j);
};

TEST(Routine, TimedWaitsFollowTheirClock) {
    struct Case {
        RoutineWait wait;
        float timeScale;
        long expectedFrame;  // -1: never within the test
    };
    // With frames of 0.25 s, one game second takes 4 frames at scale 1, 8 at scale 0.5 (0.125 s
    // each) and never ends at scale 0. Real seconds ignore the scale, nextFrame ends even with
    // time stopped, and a wait of zero still lasts until the next frame.
    const Case cases[] = {
        {seconds(1.0), 1.0f, 4},     {seconds(1.0), 0.5f, 8},      {seconds(1.0), 0.0f, -1},
        {realSeconds(1.0), 0.0f, 4}, {realSeconds(1.0), 0.5f, 4},  {nextFrame(), 0.0f, 1},
        {seconds(0.0), 1.0f, 1},     {seconds(0.02 * 3), 1.0f, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.world.time().timeScale = c.timeScale;
        // The case expecting frame 3 uses frames of 0.02 s: three of them must satisfy a wait of
        // 0.02 * 3, and rounding must not push it to a fourth.
        const float frameTime = c.expectedFrame == 3 ? 0.02f : 0.25f;
        f.s.startRoutine(f.s.waitOnce(c.wait));
        for (int i = 0; i < 12; ++i)
            f.world.frame(frameTime);
        EXPECT_EQ(f.s.endedFrame, c.expectedFrame)
            << "wait kind " << int(c.wait.kind) << " scale " << c.timeScale;
    }
}

TEST(Routine, StagesRunInFrameOrder) {
    Fixture f;
    auto hook = [&](FrameStage stage, const char* name) {
        f.world.addStageHook(stage, [&f, name] { f.j.add(name); });
    };
    hook(FrameStage::PhysicsSimulate, "simulate");
    hook(FrameStage::PhysicsContacts, "contacts");
    hook(FrameStage::Input, "input");
    hook(FrameStage::Render, "render");
    hook(FrameStage::Ui, "ui");
    hook(FrameStage::Present, "present");
    f.object.addComponent<Recorder>(f.j, "R");
    Recorder& doomed = f.world.activeScene().createObject("D").addComponent<Recorder>(f.j, "D");
    f.world.frame(0.02f);
    f.j.take();

    // The routines are started in a different order from the one expected, so the result shows the
    // stages deciding.
    f.s.startRoutine(f.s.mark(endOfFrame(), "end of frame"));
    f.s.startRoutine(f.s.mark(nextFrame(), "next frame"));
    f.s.startRoutine(f.s.mark(physicsStep(), "physics step"));
    // Requested before the real-seconds routine but expected after it: due calls run once the
    // routines resumed after update are done.
    f.s.invoke(&Sequencer::other, 0.0f);
    f.s.startRoutine(f.s.mark(realSeconds(0.0), "real seconds"));
    f.world.activeScene().destroy(doomed);
    f.world.frame(0.02f);
    EXPECT_EQ(f.j.take(), (Lines{"R:fixedUpdate", "simulate", "contacts", "physics step", "input", "R:update",
                                 "next frame", "real seconds", "invoke", "R:lateUpdate", "render", "ui",
                                 "end of frame", "D:onDisable", "D:onDestroy", "present"}))
        << "a removal happens after end-of-frame routines, before presenting";
}

TEST(Routine, PhysicsStepWakesOncePerStep) {
    Fixture f;
    f.s.startRoutine(f.s.everyStep());
    // Ten frames of 0.05 s make 0.5 s, or 25 steps of 0.02 s. The half step left over must carry
    // into the next frame; dropping it would give 2 steps a frame and 20 wakes.
    for (int i = 0; i < 10; ++i)
        f.world.frame(0.05f);  // 2.5 steps a frame
    EXPECT_EQ(f.s.wakes, 25);
    f.world.time().timeScale = 0.0f;
    f.world.frame(0.05f);
    EXPECT_EQ(f.s.wakes, 25) << "no physics step while time is stopped";
}

TEST(Routine, NestedRoutineRunsAtOnceAndResumesItsCaller) {
    for (bool innerWaits : {true, false}) {
        Fixture f;
        f.s.startRoutine(f.s.outer(innerWaits));
        if (innerWaits) {
            EXPECT_EQ(f.j.take(), (Lines{"outer begin", "inner begin"}));
            // One frame finishes inner and carries outer on in the same go, up to outer's own
            // nextFrame wait.
            f.world.frame(0.02f);
            EXPECT_EQ(f.j.take(), (Lines{"inner end", "outer end"}));
        } else {
            EXPECT_EQ(f.j.take(), (Lines{"outer begin", "inner begin", "inner end", "outer end"}));
        }
        f.world.frame(0.02f);
        EXPECT_EQ(f.j.take(), (Lines{"outer next frame"}));
    }
}

TEST(Routine, ConditionIsTestedEachFrame) {
    Fixture f;
    f.s.startRoutine(f.s.untilFlag());
    f.world.frame(0.02f);
    EXPECT_EQ(f.j.take(), (Lines{"waiting"}));
    f.s.flag = true;
    f.world.frame(0.02f);
    EXPECT_EQ(f.j.take(), (Lines{"flag seen"}));
}

TEST(Routine, DeactivationEndsRoutinesDisablingDoesNot) {
    struct Case {
        const char* action;
        bool keepsRunning;
    };
    for (const Case c : {Case{"disable", true}, Case{"deactivate", false}, Case{"stopAll", false}}) {
        Fixture f;
        f.s.startRoutine(f.s.tick());
        f.world.frame(0.25f);
        EXPECT_EQ(f.j.take(), (Lines{"tick"}));
        // The action is a const char*, so one side becomes a std::string to compare text rather
        // than pointers.
        if (c.action == std::string("disable")) f.s.setEnabled(false);
        if (c.action == std::string("deactivate")) f.object.setActive(false);
        if (c.action == std::string("stopAll")) f.s.stopAllRoutines();
        // First frame after the action: a disabled component still ticks here. The next frame runs
        // with everything switched back on, giving 2 ticks in all; routines that were ended do not
        // come back, giving 0.
        f.world.frame(0.25f);
        f.object.setActive(true);
        f.s.setEnabled(true);
        f.world.frame(0.25f);
        EXPECT_EQ(f.j.take().size(), c.keepsRunning ? 2u : 0u) << c.action;
    }
}

TEST(Routine, StopRoutineEndsOnlyThatOne) {
    Fixture f;
    RoutineId first = f.s.startRoutine(f.s.tick());
    f.s.startRoutine(f.s.mark(seconds(0.5), "other"));
    f.s.stopRoutine(first);
    f.world.frame(0.25f);
    f.world.frame(0.25f);
    EXPECT_EQ(f.j.take(), (Lines{"other"}));
}

TEST(Routine, NothingOfADestroyedComponentRuns) {
    Fixture f;
    f.s.startRoutine(f.s.tick());
    f.s.invoke(&Sequencer::count, 0.25f, 0.25f);
    f.world.frame(0.25f);
    ASSERT_EQ(f.j.take(), (Lines{"tick"}));
    ASSERT_EQ(f.s.calls, 1);

    // Both are due in the frame of the destroy; neither runs, in it or after.
    Ref<Sequencer> ref = f.s;
    f.world.activeScene().destroy(f.s);
    f.world.frame(0.25f);
    EXPECT_FALSE(ref);
    for (int i = 0; i < 4; ++i)
        f.world.frame(0.25f);
    EXPECT_TRUE(f.j.lines.empty());
}

TEST(Routine, InvokeRunsInGameTimeAndCanBeCancelled) {
    Fixture f;
    f.s.invoke(&Sequencer::count, 0.5f);
    EXPECT_TRUE(f.s.isInvoking(&Sequencer::count));
    EXPECT_FALSE(f.s.isInvoking(&Sequencer::other));
    // The four frames below add up to 1 s of real time, twice the delay, so a real-time clock
    // would have fired.
    f.world.time().timeScale = 0.0f;
    for (int i = 0; i < 4; ++i)
        f.world.frame(0.25f);
    EXPECT_EQ(f.s.calls, 0) << "delayed calls wait in game time";
    f.world.time().timeScale = 1.0f;
    f.world.frame(0.25f);
    f.world.frame(0.25f);
    EXPECT_EQ(f.s.calls, 1);
    EXPECT_FALSE(f.s.isInvoking(&Sequencer::count));

    f.s.invoke(&Sequencer::count, 0.25f, 0.25f);
    // The first call comes after 0.25 s and repeats every 0.25 s, so three frames raise the count
    // from 1 to 4.
    for (int i = 0; i < 3; ++i)
        f.world.frame(0.25f);
    EXPECT_EQ(f.s.calls, 4);
    f.s.cancelInvoke(&Sequencer::count);
    f.world.frame(0.25f);
    EXPECT_EQ(f.s.calls, 4);
}

TEST(Routine, StartingOnAnInactiveObjectIsALoggedError) {
    Fixture f;
    f.object.setActive(false);
    // The error count is shared by the whole process, so the test compares against its value
    // beforehand.
    const int errors = Log::errors();
    EXPECT_FALSE(f.s.startRoutine(f.s.tick()));
    EXPECT_EQ(Log::errors(), errors + 1);
}

}  // namespace
}  // namespace engine::testing
