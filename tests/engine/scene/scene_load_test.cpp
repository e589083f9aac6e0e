/*
 * Checks how a World swaps its active scene, either with loadScene or in the background with
 * loadSceneAsync. A SceneRecipe pairs an optional preparation, which may report progress and
 * returns its data, with a build function that creates the objects from that data. Both calls
 * merely request the change: the swap happens at the end of a world.frame, where the old objects
 * leave before the new ones awake and persistent objects stay. A preparation that throws leaves
 * the active scene in place.
 */
#include "journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace engine::testing {
namespace {

/// A recipe whose preparation reports halfway, then waits for the test to let it finish.
struct GatedRecipe {
    // A promise can be fulfilled once and gives out one future, so a GatedRecipe serves a single
    // load.
    std::promise<void> halfway;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id preparedOn;

    SceneRecipe recipe(Journal& j) {
        return {
            [this](const std::function<void(float)>& progress) -> std::shared_ptr<void> {
                // Written before halfway is set, so a test that has waited on halfway can read it
                // without a data race. The lambda holds this, so the gate must outlive the
                // preparation.
                preparedOn = std::this_thread::get_id();
                progress(0.5f);
                halfway.set_value();
                released.wait();
                // shared_ptr<void> drops the type, so the build function below must cast back to
                // the same std::string. The text becomes the first recorder's name, which is why
                // "Track mesh:awake" shows that the prepared data arrived.
                return std::make_shared<std::string>("Track mesh");
            },
            [&j](Scene& scene, std::shared_ptr<void> prepared) {
                const std::size_t before = j.lines.size();
                scene.createObject("Track").addComponent<Recorder>(
                    j, *std::static_pointer_cast<std::string>(prepared));
                scene.createObject("Marshal").addComponent<Recorder>(j, "Marshal");
                EXPECT_EQ(j.lines.size(), before) << "awake waits for the whole scene";
            },
        };
    }
};

// The name is captured by value because the registered recipe outlives this call; the journal is
// captured by reference and has to outlive the world. A null first part means nothing to prepare.
SceneRecipe simpleScene(Journal& j, std::string name) {
    return {nullptr, [&j, name](Scene& scene, std::shared_ptr<void>) {
                Recorder& r = scene.createObject(name).addComponent<Recorder>(j, name);
                // This drops the fixedUpdate lines; update and lateUpdate are still written, as
                // the expected lists below show.
                r.logSteps = false;
            }};
}

struct Fixture {
    Journal j;
    World world;
    Fixture() {
        world.registerScene("Garage", simpleScene(j, "Garage"));
        world.registerScene("Race", simpleScene(j, "Race"));
        Object& level = world.activeScene().createObject("Level");
        level.addComponent<Recorder>(j, "Level").logSteps = false;
        Object& service = world.activeScene().createObject("Service");
        service.addComponent<Recorder>(j, "Service").logSteps = false;
        world.activeScene().makePersistent(service);
        // Gets the start calls out of the way, so the lists in the tests begin with plain updates.
        world.frame(0.02f);
        j.take();
    }
};

TEST(SceneLoad, ReplacesTheActiveSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Fixture f;
    Ref<Object> level = f.world.activeScene().findObject("Level");
    f.world.loadScene("Garage");
    EXPECT_EQ(f.world.activeScene().name(), "Untitled") << "the change waits for the end of the frame";
    f.world.frame(0.02f);
    EXPECT_EQ(f.j.take(), (Lines{"Level:update", "Service:update", "Level:lateUpdate", "Service:lateUpdate",
                                 "Level:onDisable", "Level:onDestroy", "Garage:awake", "Garage:onEnable"}));
    EXPECT_EQ(f.world.activeScene().name(), "Garage");
    EXPECT_FALSE(level);
    // No object here was ever given a tag, so this finds one by the default tag.
    ASSERT_NE(f.world.findWithTag("Untagged"), nullptr);
    EXPECT_TRUE(f.world.persistentScene().findObject("Service"));
    EXPECT_TRUE(f.world.find<Recorder>());

    f.world.frame(0.02f);
    EXPECT_EQ(f.j.take(), (Lines{"Garage:start", "Service:update", "Garage:update", "Service:lateUpdate",
                                 "Garage:lateUpdate"}));
}

TEST(SceneLoad, UnknownNamesAreLoggedErrors) {
    Fixture f;
    const int errors = Log::errors();
    f.world.loadScene("Nowhere");
    EXPECT_EQ(f.world.loadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(Log::errors(), errors + 2);
    f.world.frame(0.02f);
    EXPECT_EQ(f.world.activeScene().name(), "Untitled");
}

/// A file that cannot be used, met while preparing, immediately or in the background: the scene
/// the player is in stays, whole and running, and the failure is heard with its reason.
TEST(SceneLoad, APreparationThatThrowsKeepsTheActiveSceneAndIsHeardWithItsError) {
    Fixture f;
    // The build part is null: after a failed preparation it must not be called.
    f.world.registerScene("Broken", {[](const std::function<void(float)>&) -> std::shared_ptr<void> {
                                         throw std::runtime_error("tracks/level9.json: points[3].x: missing");
                                     },
                                     nullptr});
    std::vector<std::string> heard;
    f.world.addLoadFailureListener([&heard](const std::string& scene, const std::string& error) {
        heard.push_back(scene + " | " + error);
    });
    const int errors = Log::errors();

    f.world.loadScene("Broken");
    ASSERT_NO_THROW(f.world.frame(0.02f));
    EXPECT_EQ(f.world.activeScene().name(), "Untitled");
    EXPECT_TRUE(f.world.activeScene().findObject("Level")) << "the scene the player was in stays";
    EXPECT_EQ(heard, (std::vector<std::string>{"Broken | tracks/level9.json: points[3].x: missing"}));

    auto load = f.world.loadSceneAsync("Broken");
    ASSERT_TRUE(load);
    std::string told;
    // The worker may already have failed by this point. The callback must still hear of it, so the
    // failure cannot be announced from the worker the moment it happens.
    load->onFailed = [&told](const std::string& error) { told = error; };
    f.world.finishPreparing();
    f.world.frame(0.02f);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(load->error(), "tracks/level9.json: points[3].x: missing");
    EXPECT_EQ(told, load->error());
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Log::errors(), errors + 2);
    EXPECT_TRUE(f.world.activeScene().findObject("Level"));
    f.j.take();
    f.world.frame(0.02f);
    EXPECT_EQ(f.j.take(),
              (Lines{"Level:update", "Service:update", "Level:lateUpdate", "Service:lateUpdate"}));
}

TEST(SceneLoad, AsyncPreparesOnAWorkerHoldsAtReadyThenActivates) {
    Fixture f;
    GatedRecipe gate;
    f.world.registerScene("Track", gate.recipe(f.j));
    std::shared_ptr<SceneLoad> load = f.world.loadSceneAsync("Track");
    ASSERT_TRUE(load);
    load->allowSceneActivation = false;

    // Waits until 0.5 has been reported, which the load shows as 0.5 * 0.9 = 0.45.
    gate.halfway.get_future().wait();
    f.world.frame(0.02f);
    EXPECT_FLOAT_EQ(load->progress(), 0.45f) << "preparing maps to 0..0.9";
    EXPECT_NE(gate.preparedOn, std::this_thread::get_id());

    gate.release.set_value();
    while (load->progress() < 0.9f) {
        f.world.frame(0.02f);
        std::this_thread::yield();
    }
    for (int i = 0; i < 3; ++i)
        f.world.frame(0.02f);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(f.world.activeScene().name(), "Untitled") << "held until activation is allowed";
    f.j.take();

    load->allowSceneActivation = true;
    f.world.frame(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(f.world.activeScene().name(), "Track");
    const Lines lines = f.j.take();
    // The same frame first writes the update lines of Level and Service, so just the last six are
    // compared: two for Level leaving and two for each new recorder.
    const Lines tail(lines.end() - 6, lines.end());
    EXPECT_EQ(tail, (Lines{"Level:onDisable", "Level:onDestroy", "Track mesh:awake", "Track mesh:onEnable",
                           "Marshal:awake", "Marshal:onEnable"}));
    EXPECT_TRUE(f.world.persistentScene().findObject("Service"));
}

TEST(SceneLoad, AsyncWithoutPreparationActivatesAtTheNextFrameEnd) {
    Fixture f;
    auto load = f.world.loadSceneAsync("Race");
    EXPECT_FALSE(load->isDone());
    f.world.frame(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(f.world.activeScene().name(), "Race");
}

TEST(SceneLoad, FinishPreparingWaitsForASlowWorkerSoTheNextFrameActivates) {
    Fixture f;
    GatedRecipe gate;
    f.world.registerScene("Track", gate.recipe(f.j));
    std::shared_ptr<SceneLoad> load = f.world.loadSceneAsync("Track");
    ASSERT_TRUE(load);
    // The worker is held past the call, so only a real wait sees it ready.
    std::thread releaser([&gate] {
        // The worker is known to be inside its preparation before the delay begins; the sleep then
        // gives finishPreparing time to be called and block.
        gate.halfway.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.release.set_value();
    });
    f.world.finishPreparing();
    f.world.frame(0.02f);
    // A std::thread that is still joinable when destroyed ends the program, so it is joined before
    // the checks.
    releaser.join();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(f.world.activeScene().name(), "Track");
}

}  // namespace
}  // namespace engine::testing
