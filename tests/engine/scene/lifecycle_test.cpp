/*
 * Runs a World frame by frame and compares the order in which components hear their lifecycle
 * calls with an exact list. Recorder components write lines such as "A:start" into a shared
 * Journal, and take() hands back the lines written since the last take, so a bare j.take() throws
 * away what a test does not compare. Building, enabling and deactivating write their lines before
 * the call returns, while start, the updates and the removal of destroyed objects wait for
 * world.frame.
 */
#include "journal.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;  // one physics step a frame

TEST(Lifecycle, BuildThenStartsUpdatesAndRemovalInFrameOrder) {
    // Declared before the World, so it is destroyed after it: the recorders keep writing to this
    // journal for as long as the world holds them.
    Journal j;
    World world;
    Scene& scene = world.activeScene();
    Object* carObject = nullptr;

    world.build([&] {
        Object& a = scene.createObject("A");
        a.addComponent<Recorder>(j, "A");
        Recorder& b = scene.createObject("B").addComponent<Recorder>(j, "B");
        // Disabled while the build is still open, so awake comes when the build closes but
        // onEnable is withheld.
        b.setEnabled(false);
        EXPECT_TRUE(j.lines.empty()) << "no component hears anything before its build is whole";
    });
    EXPECT_EQ(j.take(), (Lines{"A:awake", "A:onEnable", "B:awake"}));

    // A spawns a car from a template during its start; the car starts in this same frame.
    scene.findObject("A")->getComponent<Recorder>()->onStart = [&](Recorder&) {
        // The inner build closes inside A's onStart, so C hears awake and onEnable there, and its
        // start still fits into the running start stage, ahead of the first fixedUpdate.
        world.build([&] {
            carObject = &scene.createObject("Car");
            carObject->addComponent<Recorder>(j, "C");
        });
    };
    world.frame(kStep);
    EXPECT_EQ(j.take(), (Lines{"A:start", "C:awake", "C:onEnable", "C:start", "A:fixedUpdate",
                               "C:fixedUpdate", "A:update", "C:update", "A:lateUpdate", "C:lateUpdate"}));

    // B was disabled at creation: it starts on the first frame after it is enabled.
    scene.findObject("B")->getComponent<Recorder>()->setEnabled(true);
    EXPECT_EQ(j.take(), (Lines{"B:onEnable"}));
    // B starts last of the three, yet its steps run between those of A and C: the order follows
    // creation, not the time of enabling.
    world.frame(kStep);
    EXPECT_EQ(j.take(), (Lines{"B:start", "A:fixedUpdate", "B:fixedUpdate", "C:fixedUpdate", "A:update",
                               "B:update", "C:update", "A:lateUpdate", "B:lateUpdate", "C:lateUpdate"}));

    // A destroyed object hears nothing more that frame, then onDisable and onDestroy at its end.
    scene.destroy(*scene.findObject("A"));
    world.frame(kStep);
    EXPECT_EQ(j.take(), (Lines{"B:fixedUpdate", "C:fixedUpdate", "B:update", "C:update", "B:lateUpdate",
                               "C:lateUpdate", "A:onDisable", "A:onDestroy"}));
}

TEST(Lifecycle, ComponentAddedOutsideABuildAwakesAtOnce) {
    Journal j;
    World world;
    Object& o = world.activeScene().createObject("O");
    o.addComponent<Recorder>(j, "A");
    EXPECT_EQ(j.take(), (Lines{"A:awake", "A:onEnable"}));

    Object& hidden = world.activeScene().createObject("Hidden");
    // Inactive before the component is added: awake still comes at once, but onEnable waits for
    // the setActive(true) below, which delivers it without a frame.
    hidden.setActive(false);
    hidden.addComponent<Recorder>(j, "H").logSteps = false;
    EXPECT_EQ(j.take(), (Lines{"H:awake"}));
    world.frame(kStep);
    j.take();
    hidden.setActive(true);
    EXPECT_EQ(j.take(), (Lines{"H:onEnable"}));
}

TEST(Lifecycle, ActivationReachesDescendantsThatAreActiveThemselves) {
    Journal j;
    World world;
    Scene& scene = world.activeScene();
    Object& root = scene.createObject("Root");
    Object& child = scene.createObject("Child", &root.transform());
    Object& sleeper = scene.createObject("Sleeper", &child.transform());
    child.addComponent<Recorder>(j, "C");
    sleeper.addComponent<Recorder>(j, "S");
    sleeper.setActive(false);
    j.take();

    root.setActive(false);
    EXPECT_EQ(j.take(), (Lines{"C:onDisable"})) << "the sleeper was never enabled";
    root.setActive(true);
    EXPECT_EQ(j.take(), (Lines{"C:onEnable"}));
    EXPECT_FALSE(sleeper.activeInHierarchy());

    // Never-started components on a deactivated branch start only once it is active again.
    root.setActive(false);
    // C has been enabled twice by now, but no frame has run, so it has never started; this frame
    // passes with its branch off and must not start it.
    world.frame(kStep);
    j.take();
    root.setActive(true);
    world.frame(kStep);
    EXPECT_EQ(j.take(), (Lines{"C:onEnable", "C:start", "C:fixedUpdate", "C:update", "C:lateUpdate"}));

    // Reparenting under an inactive object is a deactivation too.
    Object& dark = scene.createObject("Dark");
    dark.setActive(false);
    child.transform().setParent(&dark.transform());
    EXPECT_EQ(j.take(), (Lines{"C:onDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    child.transform().setParent(&root.transform());
    EXPECT_EQ(j.take(), (Lines{"C:onEnable"}));
    EXPECT_TRUE(child.activeInHierarchy());
    // All three objects are switched on now, so Sleeper is active in the hierarchy; switching Root
    // off changes that answer but leaves Sleeper's own flag, activeSelf, true.
    sleeper.setActive(true);
    EXPECT_TRUE(sleeper.activeInHierarchy());
    root.setActive(false);
    EXPECT_FALSE(sleeper.activeInHierarchy()) << "two levels below the object switched off";
    EXPECT_TRUE(sleeper.activeSelf());
}

TEST(Lifecycle, DisabledComponentsStillHearAwakeButNeitherEnableNorStart) {
    Journal j;
    World world;
    Recorder* r = nullptr;
    world.build([&] {
        r = &world.activeScene().createObject("O").addComponent<Recorder>(j, "R");
        r->setEnabled(false);
    });
    for (int i = 0; i < 3; ++i)
        world.frame(kStep);
    EXPECT_EQ(j.take(), (Lines{"R:awake"}));
    // Both switches fall between two frames, so onEnable and onDisable are heard at once, but no
    // start stage finds the component enabled.
    r->setEnabled(true);
    r->setEnabled(false);
    world.frame(kStep);
    EXPECT_EQ(j.take(), (Lines{"R:onEnable", "R:onDisable"})) << "start waits until enabled at a start stage";
}

TEST(Lifecycle, RefsStayValidUntilTheFrameEndsThenReadEmpty) {
    Journal j;
    World world;
    Scene& scene = world.activeScene();
    Object& parent = scene.createObject("Parent");
    Object& child = scene.createObject("Child", &parent.transform());
    Ref<Recorder> part = &child.addComponent<Recorder>(j, "P");
    Ref<Object> parentRef = parent;
    Ref<Object> childRef = child;
    Ref<Transform> childTransform = child.transform();

    scene.destroy(parent);
    EXPECT_TRUE(parentRef && childRef && part) << "removal waits for the end of the frame";
    world.frame(kStep);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parents";
    EXPECT_FALSE(part);
    EXPECT_FALSE(childTransform);
    EXPECT_TRUE(scene.roots().empty());
    // Nothing was taken earlier, so the journal also holds lines from the setup; the last one
    // shows onDestroy closing the sequence.
    EXPECT_EQ(j.take().back(), "P:onDestroy");
}

TEST(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    Journal j;
    World world;
    Object& o = world.activeScene().createObject("O");
    Ref<Recorder> a = &o.addComponent<Recorder>(j, "A");
    Ref<Recorder> b = &o.addComponent<Recorder>(j, "B");
    world.frame(kStep);
    j.take();
    world.activeScene().destroy(*a);
    world.frame(kStep);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_EQ(j.take(), (Lines{"B:fixedUpdate", "B:update", "B:lateUpdate", "A:onDisable", "A:onDestroy"}));
}

TEST(Lifecycle, ApplicationPauseReachesEveryComponentOncePerChange) {
    Journal j;
    World world;
    world.activeScene().createObject("Level").addComponent<Recorder>(j, "L");
    Object& service = world.activeScene().createObject("Service");
    service.addComponent<Recorder>(j, "S");
    world.activeScene().makePersistent(service);
    j.take();

    world.setApplicationPaused(true);
    // Repeats the current state, so it adds no lines. Service was moved to the persistent scene,
    // so the notice has to reach both scenes.
    world.setApplicationPaused(true);
    world.setApplicationPaused(false);
    EXPECT_EQ(j.take(), (Lines{"L:pause", "S:pause", "L:resume", "S:resume"}));
}

}  // namespace
}  // namespace engine::testing
