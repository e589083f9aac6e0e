/*
 * Builds a free-driving scene for a level in two stages. The prepare step reads the track and the
 * car models and gets the sky; the build step turns that data into scene objects: track, cameras
 * and controls first, then the player's car on the first spawn slot. The loaded data passes
 * between the stages in a Prepared object. A small component lets the car go shortly after it
 * starts, as there is no race to do so.
 */
#include "content/tracks/driving_scene.h"

#include "content/cars/car_template.h"
#include "content/cars/mesh_convert.h"
#include "content/geometry/track_builder.h"
#include "content/look/material_library.h"
#include "content/look/scene_sky.h"
#include "content/screens/customised_car.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "frontend/saved_values.h"
#include "race/camera_switch.h"
#include "race/shake_utility.h"
#include "race/smooth_follow2.h"
#include "vehicle/input_system.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/skidmarks_manager.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

#include <memory>

namespace content {

using engine::Object;

namespace {

// Everything the prepare step loads, handed to the build step as a shared_ptr<void> and cast back
// there, so both ends must name this same type.
struct Prepared {
    TrackData track;
    std::vector<CarModel> cars;  // carFileNames() order, so a car's number indexes it
    std::shared_ptr<const PaintedSky> sky;
};

/// Lets the player drive at once: no start line yet, so the car is released as it starts.
class DrivingRelease : public engine::Component {
  public:
    void start() override { startRoutine(release()); }

  private:
    engine::Routine release() {
        // Waits for the ends of two frames before touching the flags below. Each object is looked
        // up at that point, not in start(), and one that is missing is skipped without holding
        // back the others.
        co_await engine::endOfFrame();
        co_await engine::endOfFrame();
        if (auto* input = world().find<Korvath::InputSystem>()) input->canControl = true;
        if (auto* nitro = world().find<Korvath::Nitro_Feature>()) nitro->raceIsStarted = true;
        if (engine::Object* car = world().findWithTag("Player")) {
            if (auto* c = car->getComponent<Korvath::TrubekController>()) c->Clutch = false;
            if (auto* a = car->getComponent<Korvath::TrubekAudio>()) a->raceIsStarted = true;
        }
    }
};

// Makes one object for a track mesh, with its materials picked by slot name. An empty mesh makes
// no object, and an empty tag leaves the object's tag as it was created.
void addStatic(engine::Scene& scene, const MeshData& mesh, const std::string& name, const std::string& tag,
               bool collides) {
    if (mesh.empty()) return;
    Object& o = scene.createObject(name);
    if (!tag.empty()) o.setTag(tag);
    MaterialLibrary& library = MaterialLibrary::of(scene);
    addMeshRenderer(o, mesh, name, [&](const std::string& slot) { return library.trackSurface(slot); });
    if (!collides) return;
    // One collider covers the whole mesh: the submeshes index the same positions, so their index
    // lists can be joined end to end without offsets.
    auto& collider = o.addComponent<engine::MeshCollider>();
    collider.vertices = mesh.positions;
    for (const Submesh& s : mesh.submeshes)
        collider.indices.insert(collider.indices.end(), s.indices.begin(), s.indices.end());
}

void buildTrack(engine::Scene& scene, const TrackData& track, int level, const PaintedSky& sky) {
    // Comes before the meshes, as addStatic asks this same library for their surfaces.
    MaterialLibrary::of(scene).setPalette(surfaceLookForLevel(level));
    const TrackMeshes& m = track.meshes;
    addStatic(scene, m.road, "Road", "Road", true);
    addStatic(scene, m.kerbs, "Kerbs", "Road", true);
    addStatic(scene, m.lines, "Lines", "", false);
    addStatic(scene, m.verges, "Verges", "Ground", true);
    addStatic(scene, m.terrain, "Terrain", "Ground", true);
    // The barrier mesh is only for show: cars meet the boxes made below instead.
    addStatic(scene, m.barriers, "Barriers", "", false);
    addStatic(scene, m.gantry, "Gantry", "", false);
    for (const OrientedBox& b : track.barrierColliders) {
        Object& o = scene.createObject("Barrier Collider");
        o.transform().setPositionAndRotation(b.centre, b.rotation);
        // The box is stored as half extents and the collider takes a full size, so 0.5 becomes 1.
        o.addComponent<engine::BoxCollider>().size = b.halfExtents * 2.0f;
    }
    Object& sun = scene.createObject("Sun");
    auto& light = sun.addComponent<engine::Light>();
    light.shadows = engine::LightShadows::Soft;
    // Low suns graze the road: a larger bias keeps the asphalt free of acne.
    light.shadowBias = 0.12f;
    light.shadowNormalBias = 1.2f;
    applySky(scene, sky, &light);
}

void buildCameras(engine::Scene& scene) {
    Object& rig = scene.createObject("Camera Rig");
    auto& follow = rig.addComponent<Korvath::SmoothFollow2>();
    (void)follow;
    Object& cam = scene.createObject("Main Camera", &rig.transform());
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClip = 3000.0f;
    cam.addComponent<Korvath::Shake_Utility>();
    cam.addComponent<engine::AudioListener>();
    auto& views = scene.createObject("Camera Switch").addComponent<Korvath::CameraSwitch>();
    // Sized before the views are indexed. View 0 keeps the component's own defaults, view 1 is a
    // chase view, and view 2 is the dashboard camera with no distance or height.
    views.cameraView.resize(3);
    views.cameraView[1].Distance = 7.0f;
    views.cameraView[1].Height = 1.2f;
    views.cameraView[1].Angle = 9.0f;
    views.cameraView[2].Smooth = 0.05f;
    views.cameraView[2].Distance = 0.0f;
    views.cameraView[2].Height = 0.0f;
    views.cameraView[2].Angle = 0.0f;
    views.cameraView[2].DashboardCamera = true;
}

void buildControls(engine::Scene& scene, bool touch) {
    Object& controls = scene.createObject("Controls");
    auto& input = controls.addComponent<Korvath::InputSystem>();
    input.autoSwitchPlatform = touch;
    controls.addComponent<Korvath::Nitro>();
    controls.addComponent<DrivingRelease>();
    Object& marks = scene.createObject("Skidmarks");
    marks.addComponent<engine::MeshFilter>();
    auto& renderer = marks.addComponent<engine::MeshRenderer>();
    // The trail's opacity is its vertex alpha: blended over the road, never writing depth.
    auto skid = lookMaterial("Skidmarks", engine::Colour(0.02f, 0.02f, 0.02f, 1.0f), 0.0f, 0.2f);
    skid->setTransparent(engine::BlendState::alpha());
    renderer.setMaterial(skid);
    renderer.shadowCasting = engine::ShadowCasting::Off;
    marks.addComponent<Korvath::Skidmarks_Manager>();
}

/// The number of the car the player drives: the saved "CarID" when the game keeps a store (an
/// index outside the cars falls back to car 0), else the options' car.
int playerCarNumber(const engine::World& world, const std::string& fallback) {
    const auto& names = carFileNames();
    if (const auto* prefs = world.service<engine::Preferences>())
        return Korvath::savedIndex(*prefs, Korvath::Keys::CarId, static_cast<int>(names.size()));
    // Without a store the car is found by file name; a name not in the list gives 0, the same
    // fallback as a bad saved index.
    const auto it = std::find(names.begin(), names.end(), fallback);
    return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

}  // namespace

std::string drivingSceneName(int level) {
    return fmt::format("Drive {}", level);
}

// Only stores the two steps and returns, so the lambdas hold their own copies of options and
// level. The copy of options.sounds is a bare pointer, so the sound bank must still exist when the
// build step runs.
void registerDrivingScene(engine::World& world, int level, DrivingSceneOptions options) {
    engine::SceneRecipe recipe;
    recipe.prepare = [options, level](const std::function<void(float)>& progress) -> std::shared_ptr<void> {
        auto prepared = std::make_shared<Prepared>();
        prepared->track = loadTrack(fmt::format("{}/tracks/level{}.json", options.dataDir, level));
        progress(0.6f);
        // Loads all the cars, not just the chosen one, because the saved number is read only in
        // the build step.
        for (const std::string& name : carFileNames())
            prepared->cars.push_back(loadCarModel(fmt::format("{}/cars/{}.json", options.dataDir, name)));
        progress(0.7f);
        prepared->sky = paintedSky(skyForLevel(level));
        return prepared;
    };
    recipe.build = [options, level](engine::Scene& scene, std::shared_ptr<void> data) {
        auto prepared = std::static_pointer_cast<Prepared>(data);
        // Without prepared data the scene stays empty.
        if (!prepared) return;
        scene.world().build([&] {
            buildTrack(scene, prepared->track, level, *prepared->sky);
            buildCameras(scene);
            buildControls(scene, options.touch);
            return 0;
        });
        CarSpawn spawn;
        spawn.player = true;
        spawn.sounds = options.sounds;
        // The first spawn slot is pole; a track with no slots puts the car on its start line.
        const Pose pole = prepared->track.spawnSlots.empty() ? prepared->track.startLine
                                                             : prepared->track.spawnSlots.front();
        spawn.position = pole.position;
        spawn.rotation = pole.rotation;
        const int number = playerCarNumber(scene.world(), options.car);
        // The number lies within the list: playerCarNumber bounds it by carFileNames(), and the
        // models were loaded in that order.
        Object& car = spawnCar(scene, prepared->cars[static_cast<std::size_t>(number)], spawn);
        // The garage's choices for this car; without a store there are none to wear.
        if (scene.world().service<engine::Preferences>()) screens::fitCustomisation(car, number);
    };
    world.registerScene(drivingSceneName(level), std::move(recipe));
}

}  // namespace content
