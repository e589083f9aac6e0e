/*
 * Drives whole worlds through world.frame() and checks what runs, in what order and on which
 * clock. The first tests cover physics steps, the scaled and real clocks and the stage hooks. The
 * next ones cover a suspended world and how it combines with an app pause. The last ones check
 * which frame calls a component type receives and what happens when components are switched during
 * the update walk. Most results are read from a journal whose take() also empties it, so an extra
 * take() discards earlier lines.
 */
#include "journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

/// Counts physics steps and checks the step's clock.
class StepCounter : public Component {
  public:
    int steps = 0;
    float stepDelta = 0.0f;
    bool flaggedInStep = false;
    // Samples the clock inside the step, where deltaTime is the step's length; after the frame it
    // holds the frame's own length again.
    void fixedUpdate() override {
        ++steps;
        stepDelta = world().time().deltaTime;
        flaggedInStep = world().time().inFixedStep;
    }
};

TEST(Frame, PhysicsStepsPerFrameTime) {
    struct Case {
        float frameTime;  // seconds, before the cap
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Steps last 0.02 s and unused time carries over to the next frame. One capped frame of 1/3 s
    // holds 16 steps with some time left, and three of them make 1 s and 50 steps, where dropping
    // the remainder would give only 48. The time scale shrinks what is stepped: 10 * 0.02 * 0.5 =
    // 0.1 s is 5 steps.
    const Case cases[] = {
        {0.02f, 1.0f, 10, 10},                              // one step a frame
        {1.0f / 60.0f, 1.0f, 60, 50},                       // steps fall between frames
        {0.05f, 1.0f, 2, 5},          {1.0f, 1.0f, 1, 16},  // capped at 1/3 s
        {1.0f, 1.0f, 3, 50},          {0.02f, 0.5f, 10, 5},
        {0.1f, 0.0f, 10, 0},  // stopped time runs frames but no step
    };
    for (const Case& c : cases) {
        // A fresh world per case, so no leftover step time leaks into the next one.
        World world;
        world.time().timeScale = c.timeScale;
        auto& counter = world.activeScene().createObject("Counter").addComponent<StepCounter>();
        for (int i = 0; i < c.frames; ++i)
            world.frame(c.frameTime);
        EXPECT_EQ(counter.steps, c.expectedSteps)
            << c.frameTime << " s x" << c.frames << " at scale " << c.timeScale;
        EXPECT_EQ(world.time().frameCount, c.frames);
        // With no step run the counter's fields still hold their initial values, so there is
        // nothing to compare.
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter.stepDelta, Time::kFixedDeltaTime);
            EXPECT_TRUE(counter.flaggedInStep);
        }
        // The cap applies before the scale: a 1 s frame at scale 0.5 would give 1/6 s, not 1/3 s.
        EXPECT_FLOAT_EQ(world.time().deltaTime, std::min(c.frameTime, Time::kMaxDeltaTime) * c.timeScale);
        EXPECT_FALSE(world.time().inFixedStep);
    }
}

TEST(Frame, ClocksAdvanceScaledAndReal) {
    World world;
    world.time().timeScale = 0.5f;
    world.frame(0.25f);
    // This frame is cut to 1/3 s on the real clock as well, so the unscaled total is 0.25 + 0.333
    // = 0.583 s and the scaled one half of that.
    world.frame(2.0f);
    EXPECT_NEAR(world.time().unscaledTime, 0.25 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(world.time().time, 0.5 * (0.25 + 1.0 / 3.0), 1e-6);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, Time::kMaxDeltaTime);
}

TEST(Frame, HooksRunInStageOrderEveryFrame) {
    Journal j;
    World world;
    // Registered out of order on purpose, so the expected order can come only from the stages.
    const std::pair<FrameStage, const char*> stages[] = {
        {FrameStage::Present, "present"},
        {FrameStage::Ui, "ui"},
        {FrameStage::Render, "render"},
        {FrameStage::Input, "input"},
        {FrameStage::PhysicsContacts, "contacts"},
        {FrameStage::PhysicsSimulate, "simulate"},
    };
    for (const auto& [stage, name] : stages)
        world.addStageHook(stage, [&j, line = name] { j.add(line); });
    // 0.04 s holds two steps, so simulate and contacts run as a pair twice before the other stages
    // run once.
    world.frame(0.04f);
    EXPECT_EQ(j.take(),
              (Lines{"simulate", "contacts", "simulate", "contacts", "input", "render", "ui", "present"}));
    world.time().timeScale = 0.0f;
    world.frame(0.04f);
    EXPECT_EQ(j.take(), (Lines{"input", "render", "ui", "present"}));
}

/// Writes its frame calls and what its routines and delayed calls do.
class CoveredGame : public Recorder {
  public:
    using Recorder::Recorder;
    // Starts three waits of 0.04 s: on game time, on real time and as a delayed call. The
    // suspension test checks that none of them ends under the cover.
    void start() override {
        Recorder::start();
        startRoutine(after(seconds(0.04), "game-time routine"));
        startRoutine(after(realSeconds(0.04), "real-time routine"));
        invoke(&CoveredGame::delayed, 0.04f);
    }
    void delayed() { write("delayed call"); }
    // Both parameters are taken by value so that they live in the coroutine's frame; a reference
    // to the caller's temporary string would dangle by the time the wait ends.
    Routine after(RoutineWait wait, std::string line) {
        co_await wait;
        write(line);
    }
};

TEST(Frame, ACoveredWorldStandsStillAndCarriesOnWhereItStood) {
    Journal j;
    World world;
    world.registerScene("Next", {});
    const std::pair<FrameStage, const char*> hostStages[] = {{FrameStage::Input, "input"},
                                                             {FrameStage::Render, "render"},
                                                             {FrameStage::Ui, "ui"},
                                                             {FrameStage::Present, "present"}};
    for (const auto& [stage, name] : hostStages)
        world.addStageHook(stage, [&j, line = name] { j.add(line); });
    Object& game = world.activeScene().createObject("Game");
    game.addComponent<CoveredGame>(j, "G");
    // Runs start and one 0.02 s step, leaving 0.01 s unstepped and the three waits unfinished.
    world.frame(0.03f);
    j.take();
    // A copy, not a reference, so it keeps the clock as it stood before the cover.
    const Time before = world.time();

    // Covered in the middle of a frame's work: the pause at once, the standstill from the next frame.
    world.setSuspended(true);
    EXPECT_EQ(j.take(), (Lines{"G:pause"}));
    game.addComponent<Recorder>(j, "Late");  // would start in the next frame
    // The change is only requested here; the active scene must stay "Untitled" until the cover is
    // lifted.
    world.loadScene("Next");
    Lines covered;
    for (int i = 0; i < 12; ++i) {
        world.frame(0.05f);
        // Awake and onEnable may run for a component added under the cover and are left out. A
        // Late:start, or any line from the game, would end up in covered and fail the comparison.
        for (std::string& line : j.take())
            if (line != "Late:awake" && line != "Late:onEnable") covered.push_back(std::move(line));
    }
    Lines expected;
    for (int i = 0; i < 12; ++i)
        for (const auto& [stage, name] : hostStages)
            expected.push_back(name);
    EXPECT_EQ(covered, expected) << "only the host's stages run under the cover";
    EXPECT_EQ(world.time().time, before.time);
    EXPECT_EQ(world.time().fixedTime, before.fixedTime);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
    // Real time moves on by 12 * 0.05 = 0.6 s, far beyond the 0.04 s waits, so even the real-time
    // routine has to be held back by the suspension itself.
    EXPECT_NEAR(world.time().unscaledTime, before.unscaledTime + 12 * 0.05, 1e-6);
    EXPECT_EQ(world.time().frameCount, before.frameCount + 12);
    EXPECT_EQ(world.activeScene().name(), "Untitled");

    // Lifted: the resume, then frames go on from where the game stood, the late start and the
    // scene change included; a 0.05 s frame after 0.03 s of game time holds four steps in all.
    world.setSuspended(false);
    EXPECT_EQ(j.take(), (Lines{"G:resume", "Late:resume"}));
    world.frame(0.05f);
    const Lines first = j.take();
    // Of the four steps in 0.03 + 0.05 = 0.08 s, one ran before the cover, which leaves three for
    // this frame.
    EXPECT_EQ(std::count(first.begin(), first.end(), "G:fixedUpdate"), 3);
    EXPECT_TRUE(std::count(first.begin(), first.end(), "Late:start"));
    for (const char* line : {"G:game-time routine", "G:real-time routine", "G:delayed call"})
        EXPECT_TRUE(std::count(first.begin(), first.end(), line)) << line;
    EXPECT_NEAR(world.time().time, before.time + 0.05, 1e-6);
    EXPECT_EQ(world.activeScene().name(), "Next");
}

TEST(Frame, TheCoverAndTheBackgroundPauseTheAppTogether) {
    Journal j;
    World world;
    world.activeScene().createObject("Game").addComponent<Recorder>(j, "G");
    // Drops the lines written while the component was added, so that only pauses and resumes
    // remain.
    j.take();
    // A trip to the background while an advert covers the game: the game comes back only when
    // both have ended, whichever ends first.
    world.setSuspended(true);
    world.setApplicationPaused(true);
    world.setApplicationPaused(false);
    EXPECT_TRUE(world.applicationPaused());
    world.setSuspended(false);
    world.setApplicationPaused(true);
    world.setSuspended(true);
    world.setSuspended(false);
    EXPECT_TRUE(world.applicationPaused());
    world.setApplicationPaused(false);
    // No frame runs in this test, so the calls arrive directly from the setters. Only a change of
    // the combined state is reported: the second reason to pause adds no line, and neither does
    // lifting one of two.
    EXPECT_EQ(j.take(), (Lines{"G:pause", "G:resume", "G:pause", "G:resume"}));
}

/// Frame calls reach only the methods a type has a body for, wherever in its bases that body is.
class Updates : public Component {
  public:
    int updates = 0;
    void update() override { ++updates; }
};
// Has no update body of its own; the call must still be found in its base.
class InheritsUpdates : public Updates {
  public:
    int lateUpdates = 0;
    void lateUpdate() override { ++lateUpdates; }
};
class PrivateStep : public Component {
  public:
    int steps = 0;

  private:
    void fixedUpdate() override { ++steps; }
};

TEST(FrameCalls, OnlyOverriddenMethodsAreListedAndEachStillRuns) {
    // The mask is known at compile time and holds one bit per overridden call; the base class's
    // own empty methods must not count, or each component would be listed for every call.
    static_assert(frameCallsOf<Component>() == 0);
    static_assert(frameCallsOf<Updates>() == kUpdateCall);
    static_assert(frameCallsOf<InheritsUpdates>() == (kUpdateCall | kLateUpdateCall));
    static_assert(frameCallsOf<PrivateStep>() == kFixedUpdateCall, "a private override still counts");
    World world;
    Object& o = world.activeScene().createObject("Calls");
    auto& inherits = o.addComponent<InheritsUpdates>();
    auto& step = o.addComponent<PrivateStep>();
    // Frames of exactly one step's length, so update and fixedUpdate both run three times.
    for (int i = 0; i < 3; ++i)
        world.frame(Time::kFixedDeltaTime);
    EXPECT_EQ(inherits.updates, 3);
    EXPECT_EQ(inherits.lateUpdates, 3);
    EXPECT_EQ(step.steps, 3);
}

/// A recorder that may switch others on or off from its update.
class Switcher : public Recorder {
  public:
    using Recorder::Recorder;
    std::function<void()> onUpdate;
    void update() override {
        Recorder::update();
        if (onUpdate) onUpdate();
    }
};

TEST(FrameCalls, ASwitchDuringTheWalkCountsWhenTheWalkReachesTheComponent) {
    Journal j;
    World world;
    Scene& scene = world.activeScene();
    // Step lines are switched off because these tests only look at the order of updates.
    auto add = [&](Object& o) -> Switcher& {
        auto& s = o.addComponent<Switcher>(j, o.name());
        s.logSteps = false;
        return s;
    };
    Switcher& early = add(scene.createObject("early"));
    Switcher& caller = add(scene.createObject("caller"));
    Switcher& off = add(scene.createObject("off"));
    Switcher& doomed = add(scene.createObject("doomed"));
    Switcher& on = add(scene.createObject("on"));
    Object& box = scene.createObject("box");
    add(box);
    world.frame(0.02f);  // every one starts
    early.setEnabled(false);
    on.setEnabled(false);
    // Empties the whole journal but returns only the update lines. The bare call below uses this
    // to discard what the first frame wrote.
    const auto updates = [&] {
        Lines out;
        for (std::string& line : j.take())
            if (line.ends_with(":update")) out.push_back(std::move(line));
        return out;
    };
    updates();

    // Components are visited in creation order, so early has already been passed, while off,
    // doomed, on and box are still ahead and their new state decides. Doomed gets no update even
    // though its removal waits for the end of the frame.
    caller.onUpdate = [&] {
        early.setEnabled(true);
        off.setEnabled(false);
        scene.destroy(doomed);
        on.setEnabled(true);
        box.setActive(false);
    };
    world.frame(0.02f);
    EXPECT_EQ(updates(), (Lines{"caller:update", "on:update"}))
        << "one already passed waits for the next frame";
    // Must be cleared before the next frame: doomed is gone by now, and the callback would pass a
    // dangling reference to destroy.
    caller.onUpdate = nullptr;
    box.setActive(true);
    world.frame(0.02f);
    // Early was enabled in the last frame and now takes its old place at the front; off was never
    // enabled again and stays silent.
    EXPECT_EQ(updates(), (Lines{"early:update", "caller:update", "on:update", "box:update"}));
}

}  // namespace
}  // namespace engine::testing
