// The chase camera in the shipped race scenes: a wall, a bank or a crest between the camera and
// the car pulls the camera in, so it never looks through a barrier or from under the ground.
#include "app/race_run.h"
#include "content/tracks/race_scene.h"
#include "content/tracks/track_scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "race/car_ai.h"
#include "race/smooth_follow2.h"
#include "support/source_dir.h"
#include "vehicle/input_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::vec3;

// Float rounding may leave the camera a hair beyond a surface it stopped at.
constexpr float kTolerance = 0.01f;  // metres

struct Wall {
    vec3 centre;
    engine::quat rotation;
    vec3 half;

    /// Whether the segment from a to b passes through the box shrunk by `margin` on every side.
    bool crosses(const vec3& a, const vec3& b, float margin) const {
        const vec3 p = glm::inverse(rotation) * (a - centre), q = glm::inverse(rotation) * (b - centre);
        const vec3 d = q - p, h = half - vec3(margin);
        float enter = 0.0f, leave = 1.0f;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(d[k]) < 1e-9f) {
                if (std::abs(p[k]) >= h[k]) return false;
                continue;
            }
            float t0 = (-h[k] - p[k]) / d[k], t1 = (h[k] - p[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter >= leave) return false;
        }
        return true;
    }
};

/// One race scene, headless, with the computer driving the player's car until told otherwise.
class ChaseRace {
  public:
    explicit ChaseRace(int level) : prefs(folder.path()) {
        engine::installPhysics(world);
        world.provide(&prefs);
        world.provide(&input);
        world.random().reseed(3);
        content::RaceSceneOptions options;
        options.dataDir = (support::sourceDir() / "assets").string();
        options.visuals = false;
        content::registerRaceScene(world, level, options);
        world.loadScene(content::raceSceneName(level));
        frame();
        for (engine::Object* root : world.activeScene().roots())
            for (engine::BoxCollider* box : root->getComponentsInChildren<engine::BoxCollider>(true))
                if (box->object().name() == "Barrier Collider")
                    walls.push_back({box->object().transform().position(),
                                     box->object().transform().rotation(), 0.5f * box->size});
        camera = world.find<Korvath::SmoothFollow2>();
    }

    void frame() {
        input.beginFrame(kDt);
        world.frame(kDt);
        if (observer.frame()) finished = true;
    }

    /// Records the first frame on which a barrier or the ground stands between the car and the
    /// camera, or holds the camera: the sight line from the camera's pivot above the car to the
    /// camera is walked against the barriers' boxes and, point by point, against the ground above.
    void check(const std::string& when) {
        if (!camera || !camera->started || !camera->target || !fault.empty()) return;
        const vec3 eye = camera->transform().position();
        const vec3 pivot = camera->target->position() + vec3(0, camera->height, 0);
        const auto where = [&] { return " at " + std::to_string(eye.x) + ", " + std::to_string(eye.z); };
        for (const Wall& w : walls)
            if (glm::distance(w.centre, eye) < 40.0f && w.crosses(pivot, eye, kTolerance)) {
                fault = when + ": a barrier between the car and the camera" + where();
                return;
            }
        // Ground above a point of the sight line: the line runs under the road or the terrain. A
        // barrier's top above it is the box test's matter.
        constexpr float kLook = 8.0f;
        constexpr int kPoints = 16;
        for (int i = 1; i <= kPoints; ++i) {
            const vec3 at = glm::mix(pivot, eye, float(i) / kPoints);
            const auto above = engine::physicsOf(world.activeScene())
                                   .raycast(at + vec3(0, kLook, 0), vec3(0, -1, 0), kLook,
                                            engine::layerBit(content::kTrackSolidLayer), false);
            if (above && above->collider->object().name() != "Barrier Collider" &&
                kLook - above->distance > kTolerance) {
                fault = when + ": " + above->collider->object().name() + " between the car and the camera" +
                        where();
                return;
            }
        }
    }

    /// Takes the player's car back from the computer and stands it still beside the barrier
    /// nearest to it, `gap` metres from the wall, facing along it one way or the other, turned by
    /// `tilt` degrees.
    void parkAlongWall(bool facingAlong, float tilt, float gap) {
        engine::Object* car = world.findWithTag("Player");
        ASSERT_NE(car, nullptr);
        car->getComponent<Korvath::Car_AI>()->setEnabled(false);
        world.find<Korvath::InputSystem>()->setEnabled(true);
        const vec3 p = car->transform().position();
        const Wall* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const Wall& w : walls)
            if (float d = glm::distance(w.centre, p); d < best) best = d, nearest = &w;
        ASSERT_NE(nearest, nullptr);
        const vec3 across = nearest->rotation * vec3(1, 0, 0);
        const float roadSide = glm::dot(p - nearest->centre, across) > 0.0f ? 1.0f : -1.0f;
        constexpr float kHalfWidth = 1.0f;  // metres, a car's half width with its mirrors
        const float foot = nearest->centre.y - nearest->half.y + 0.25f;
        auto* body = car->getComponent<engine::RigidBody>();
        body->setPosition(nearest->centre + across * (roadSide * (nearest->half.x + kHalfWidth + gap)) +
                          vec3(0, foot - nearest->centre.y + 0.6f, 0));
        const vec3 along = nearest->rotation * vec3(0, 0, facingAlong ? 1.0f : -1.0f);
        body->setRotation(glm::angleAxis(glm::radians(tilt), vec3(0, 1, 0)) *
                          engine::lookRotation(along, vec3(0, 1, 0)));
        body->setVelocity(vec3(0));
        body->setAngularVelocity(vec3(0));
    }

    static constexpr float kDt = 1.0f / 60.0f;
    engine::ScratchFolder folder{"korvath-chase"};
    engine::Preferences prefs;
    engine::Input input;
    engine::World world;
    app::RaceObserver observer{world};
    std::vector<Wall> walls;
    Korvath::SmoothFollow2* camera = nullptr;
    bool finished = false;
    std::string fault;
};

// A stretch of racing on every track, then the player reverses along a wall from a standstill,
// both ways round, so that the camera swings from behind the car to in front of it past the wall.
class ChaseCamera : public ::testing::TestWithParam<int> {};

TEST_P(ChaseCamera, NeverLooksThroughABarrierOrTheGround) {
    ChaseRace race(GetParam());
    ASSERT_FALSE(race.walls.empty());
    ASSERT_NE(race.camera, nullptr);
    for (int i = 0; i < 60 * 45 && !race.finished; ++i) {
        race.frame();
        race.check("racing");
    }
    ASSERT_TRUE(race.observer.started());
    // The camera swings the short way round to look back; which way that is at half a turn
    // rests on a few degrees of the car's heading, so each way is tried.
    for (bool facingAlong : {true, false})
        for (float tilt : {-4.0f, 0.0f, 4.0f}) {
            race.parkAlongWall(facingAlong, tilt, 0.3f);
            race.input.keyEvent(engine::Key::Down, true);
            for (int i = 0; i < 60 * 5; ++i) {
                race.frame();
                race.check(std::string("reversing ") + (facingAlong ? "one way" : "the other way") +
                           (tilt < 0.0f   ? ", turned left"
                            : tilt > 0.0f ? ", turned right"
                                          : ""));
            }
            race.input.keyEvent(engine::Key::Down, false);
            // Forward again, so the camera is back behind the car for the next try.
            race.input.keyEvent(engine::Key::Up, true);
            for (int i = 0; i < 60 * 2; ++i)
                race.frame();
            race.input.keyEvent(engine::Key::Up, false);
        }
    EXPECT_EQ(race.fault, "");
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaseCamera, ::testing::Range(0, content::kLevelCount));

}  // namespace
