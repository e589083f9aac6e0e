/*
 * Turns a level number into a race scene: track, checkpoints, cameras, menus and a race manager
 * with its cars. Prepare reads the track, the car models and, with visuals on, the sky; build
 * hands them to a builder whose stages run in a fixed order, as later ones use what earlier ones
 * leave. Cars are not placed here: the manager receives templates, callables that spawn a car when
 * run, so what they use is captured, not borrowed from the builder. With visuals off, the triggers
 * and logic are still made, but the walls, map outline and markers are not drawn.
 */
#include "content/tracks/race_scene.h"

#include "content/look/scene_sky.h"
#include "content/look/sky_preset.h"
#include "content/screens/customised_car.h"
#include "content/screens/place_badges.h"
#include "content/screens/splash_scene.h"
#include "engine/storage/preferences.h"

#include "content/cars/car_template.h"
#include "content/cars/mesh_convert.h"
#include "content/geometry/primitives.h"
#include "content/geometry/track_builder.h"
#include "content/tracks/minimap.h"
#include "content/tracks/race_screens.h"
#include "content/tracks/track_scene.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/camera_switch.h"
#include "race/car_ai.h"
#include "race/checkpoints.h"
#include "race/pause_menu.h"
#include "race/race_manager.h"
#include "race/scenery.h"
#include "race/shake_utility.h"
#include "race/smooth_follow2.h"
#include "race/speed_limiter.h"
#include "race/start_cutscene.h"
#include "race/wrong_way.h"
#include "vehicle/input_system.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/skidmarks_manager.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

#include <array>
#include <memory>

namespace content {

using engine::Object;
using engine::vec3;

namespace {

/// The five computer drivers: name, car and paint. Faster cars join as the levels go on.
struct Opponent {
    const char* name;
    // Passed to spawnCar as the paint number. The player's templates pass 0, so 1 to 5 give each
    // opponent a number of its own.
    int paint;
};
// Entry i pairs with column i of kOpponentCars, so both must keep the same length: on level 0 the
// second opponent drives car 1, the coupe.
constexpr std::array<Opponent, 5> kOpponents{{
    {"Mira Vance", 1},
    {"Tomas Reyes", 2},
    {"Jun Ito", 3},
    {"Lena Brandt", 4},
    {"Omar Haddad", 5},
}};
/// Opponent cars by level, indices into playerCarFiles(); the first levels are within reach of
/// a starting car.
constexpr std::array<std::array<int, 5>, kLevelCount> kOpponentCars{{
    {0, 1, 0, 1, 0},
    {1, 0, 1, 2, 0},
    {1, 2, 3, 1, 0},
    {2, 3, 1, 3, 2},
    {3, 2, 4, 3, 1},
    {4, 3, 2, 4, 3},
    {4, 5, 3, 4, 2},
    {3, 3, 5, 4, 3},
}};
/// Share of each opponent car's own top speed it may use, per level.
constexpr std::array<float, kLevelCount> kOpponentPace{0.80f, 0.82f, 0.84f, 0.86f,
                                                       0.88f, 0.90f, 0.92f, 0.92f};

/// Chase views the camera key cycles through: near, far, dashboard.
void chaseViews(Korvath::CameraSwitch& views) {
    views.cameraView.resize(3);
    // Far enough back that the car sits low in the picture and the road ahead stays in view.
    views.cameraView[0].Distance = 6.0f;
    views.cameraView[0].Height = 1.0f;
    views.cameraView[0].Angle = 8.0f;
    views.cameraView[1].Distance = 8.5f;
    views.cameraView[1].Height = 1.8f;
    views.cameraView[1].Angle = 11.0f;
    views.cameraView[2].Smooth = 0.05f;
    views.cameraView[2].Distance = 0.0f;
    views.cameraView[2].Height = 0.0f;
    views.cameraView[2].Angle = 0.0f;
    views.cameraView[2].DashboardCamera = true;
}

// Result of the prepare step. It need only outlive the build: the car templates take their own
// share of each model.
struct Prepared {
    TrackData track;
    std::shared_ptr<const PaintedSky> sky;
    std::vector<std::shared_ptr<const CarModel>> cars;  // playerCarFiles() order; the templates keep them
};

// Lives just long enough to run build(). It may hold references to the scene and the prepared data
// for that time, but anything stored in the scene for later has to be a copy or a shared pointer.
class RaceSceneBuilder {
  public:
    RaceSceneBuilder(engine::Scene& scene, const Prepared& data, int level, const RaceSceneOptions& options)
        : scene_(scene), data_(data), track_(data.track), level_(level), options_(options) {}

    // The order matters. The track scene comes first because the tree search looks for its
    // objects; markers() fills slots_ and cameras() sets minimap_, and manager() reads both.
    void build() {
        buildTrackScene(scene_, track_, raceSceneName(level_), options_.visuals,
                        options_.visuals ? data_.sky.get() : nullptr, options_.sounds);
        markers();
        cameras();
        manager();
    }

  private:
    void markers() {
        checkpoints();
        path();
        speedZones();
        wrongWay();
        Object& grid = scene_.createObject("Spawn Positions");
        for (std::size_t i = 0; i < track_.spawnSlots.size(); ++i) {
            Object& slot = scene_.createObject(fmt::format("Spawn {}", i), &grid.transform());
            slot.transform().setPositionAndRotation(track_.spawnSlots[i].position,
                                                    track_.spawnSlots[i].rotation);
            // Kept in the track's order, since manager() passes the list on as the race's spawn
            // positions.
            slots_.emplace_back(slot);
        }
    }

    // Makes a child object with a trigger box at the given place and returns it, so that the
    // caller can add the component that reacts. A caller may turn the trigger flag off again, as
    // wrongWay() does for solid blockers.
    Object& trigger(const std::string& name, Object& parent, const OrientedBox& box) {
        Object& o = scene_.createObject(name, &parent.transform());
        o.transform().setPositionAndRotation(box.centre, box.rotation);
        auto& collider = o.addComponent<engine::BoxCollider>();
        collider.size = box.halfExtents * 2.0f;
        collider.setTrigger(true);
        return o;
    }

    void checkpoints() {
        Object& root = scene_.createObject("Checkpoints");
        auto& manager = root.addComponent<Korvath::Checkpoint_Manager>();
        for (const Checkpoint& c : track_.checkpoints) {
            OrientedBox box;
            // Raised 4 m with a half height of 8 m, an upright gate reaches from 4 m below the
            // checkpoint's pose to 12 m above it, which still catches a car that has left the
            // ground.
            box.centre = c.pose.position + vec3(0.0f, 4.0f, 0.0f);
            box.rotation = c.pose.rotation;
            // Reaches 2 m past each side of the checkpoint's width: 12 m gives a half extent of 8
            // m, so a gate 16 m wide.
            box.halfExtents = vec3(0.5f * c.width + 2.0f, 8.0f, 2.0f);
            Object& gate = trigger(fmt::format("Checkpoint {}", c.index), root, box);
            gate.addComponent<Korvath::Checkpoint_Trigger>().currentCheckpoint = c.index;
            manager.checkpoints.emplace_back(gate);
        }
        manager.totalCheckpoints = static_cast<int>(track_.checkpoints.size());
    }

    void path() {
        Object& root = scene_.createObject("Path_1");
        auto& waypoints = root.addComponent<Korvath::Waypoint_System>();
        for (const Waypoint& w : track_.waypoints) {
            Object& point = scene_.createObject(w.name, &root.transform());
            point.transform().setPosition(w.position);
        }
        waypoints.Collect();
    }

    void speedZones() {
        Object& root = scene_.createObject("Speed Zones");
        for (std::size_t i = 0; i < track_.speedZones.size(); ++i) {
            const SpeedZone& zone = track_.speedZones[i];
            auto& limiter = trigger(fmt::format("Speed Zone {}", i), root, zone.box)
                                .addComponent<Korvath::Speed_Limiter>();
            // A zone of 100 mph sets 100 for the computer drivers and 115 for the player.
            limiter.racerSpeed = zone.speedMph;
            // A human gets a little more room than the computer drivers.
            limiter.playerSpeed = zone.speedMph * 1.15f;
        }
    }

    void wrongWay() {
        Object& root = scene_.createObject("Wrong Way Blockers");
        root.addComponent<Korvath::WrongWay_Manager>();
        // One material serves every wall. A null one stands for visuals off and makes the loop
        // below stop after the collider and trigger are set up.
        engine::MaterialPtr wall = options_.visuals
                                       ? litMaterial("Wrong Way", engine::Colour(0.9f, 0.1f, 0.08f, 0.6f),
                                                     0.0f, 0.4f, engine::Colour(0.6f, 0.05f, 0.02f, 1.0f))
                                       : nullptr;
        for (std::size_t i = 0; i < track_.wrongWayBlockers.size(); ++i) {
            const WrongWayBlocker& b = track_.wrongWayBlockers[i];
            Object& o = trigger(fmt::format("Wrong Way {}", i), root, b.box);
            // trigger() has set the flag already; a solid blocker clears it and becomes a wall
            // that stops cars, while the rest only notice them passing.
            o.getComponent<engine::BoxCollider>()->setTrigger(!b.solid);
            o.addComponent<Korvath::WrongWay_Trigger>().showRenderer = b.solid;
            if (!wall) continue;
            o.addComponent<engine::MeshFilter>().mesh =
                toEngineMesh(makeBox("wall", b.box.halfExtents), "Wrong Way Wall");
            o.addComponent<engine::MeshRenderer>().setMaterial(wall);
        }
    }

    void cameras() {
        Object& rig = scene_.createObject("Camera Rig");
        // Walls, banks and crests pull the chase camera in rather than let it look through them.
        rig.addComponent<Korvath::SmoothFollow2>().lineOfSightMask = engine::layerBit(kTrackSolidLayer);
        Object& cam = scene_.createObject("Main Camera", &rig.transform());
        cam.setTag("MainCamera");
        auto& camera = cam.addComponent<engine::Camera>();
        camera.fieldOfView = 55.0f;
        camera.farClip = 3000.0f;
        // Hides the track outline and car markers, which sit in the world on this layer and are
        // meant for the map alone.
        camera.cullingMask &= ~engine::layerBit(kMinimapLayer);
        auto& culling = cam.addComponent<Korvath::CameraCulling>();
        culling.defaultDistance = 3000.0f;
        culling.LayerID1 = culling.LayerID2 = culling.LayerID3 = culling.LayerID4 = kSceneryLayer;
        culling.LayerDistance4 = 900.0f;
        cam.addComponent<Korvath::Shake_Utility>();
        cam.addComponent<engine::AudioListener>();
        chaseViews(scene_.createObject("Camera Switch").addComponent<Korvath::CameraSwitch>());

        minimapCamera();
    }

    /// A top-down view of the track's outline and the cars' markers only, without fog, framed in
    /// the HUD.
    void minimapCamera() {
        Object& minimap = scene_.createObject("Minimap Camera");
        auto& follow = minimap.addComponent<Korvath::Minimap_Camera>();
        follow.distance = 1.0f;
        follow.height = 420.0f;
        follow.Angle = 86.0f;
        follow.smooth = 0.2f;
        auto& top = minimap.addComponent<engine::Camera>();
        top.fieldOfView = 60.0f;
        top.farClip = 900.0f;
        top.depth = 1.0f;
        // Corner, then size, as fractions of the screen: 0.81 to 0.98 on x and 0.55 to 0.85 on y.
        // A MinimapViewport given this camera overwrites it to follow the HUD frame.
        top.viewportRect = engine::vec4(0.81f, 0.55f, 0.17f, 0.3f);
        top.clearFlags = engine::CameraClearFlags::SolidColour;
        top.backgroundColour = engine::Colour(0.06f, 0.07f, 0.09f, 1.0f);
        top.cullingMask = engine::layerBit(kMinimapLayer);
        top.renderShadows = false;
        top.postProcessing = false;
        minimap.addComponent<Korvath::DisableFog>();
        minimap_ = &top;
        if (!options_.visuals) return;
        Object& outline = scene_.createObject("Minimap Track");
        outline.setLayer(kMinimapLayer);
        outline.addComponent<engine::MeshFilter>().mesh =
            toEngineMesh(minimapTrackMesh(track_), "Minimap Track");
        auto& renderer = outline.addComponent<engine::MeshRenderer>();
        renderer.setMaterial(minimapMaterial());
        renderer.shadowCasting = engine::ShadowCasting::Off;
        renderer.receiveShadows = false;
    }

    static engine::MaterialPtr minimapMaterial() {
        // The shaders are registered before the lookup. The unlit one is needed because the map
        // meshes carry their colours in their vertices.
        engine::builtin::registerShaders();
        return engine::Material::create(engine::Shader::find(engine::builtin::kUnlit), "Minimap");
    }

    void flyBy(Object& parent, Korvath::Race_Manager& race) {
        // A track without shots returns before startCutscene is touched, so the flag is raised
        // here only when there is something to play.
        if (track_.flyBys.empty()) return;
        Object& o = scene_.createObject("Fly-by", &parent.transform());
        auto& flyBy = o.addComponent<Korvath::Start_Cutscene>();
        for (std::size_t i = 0; i < track_.flyBys.size(); ++i) {
            const FlyByShot& shot = track_.flyBys[i];
            Object& cam = scene_.createObject(fmt::format("Fly-by Shot {}", i), &o.transform());
            cam.transform().setPosition(shot.position);
            cam.transform().lookAt(shot.target);
            auto& camera = cam.addComponent<engine::Camera>();
            camera.farClip = 3000.0f;
            camera.cullingMask &= ~engine::layerBit(kMinimapLayer);
            Korvath::Cutscene_Camera c;
            c.camera = cam;
            c.duration = shot.duration;
            // Every third shot from the second on moves sideways: shots 1, 4 and 7 go Side, while
            // 0, 2, 3 and 5 go Forward.
            c.direction = i % 3 == 1 ? Korvath::Move_Direction::Side : Korvath::Move_Direction::Forward;
            c.intensity = 2.0f;
            flyBy.cutsceneCamera.push_back(c);
        }
        race.startCutscene = true;
    }

    // Returns a callable that spawns the car when run, not now. The lambda captures by value
    // because it outlives this builder: the model is kept alive by its shared_ptr, while the sound
    // bank is a plain pointer that must last as long as the template is used.
    Korvath::ObjectTemplate carTemplate(int model, bool player, const std::string& name, int paint) {
        std::shared_ptr<const CarModel> car = data_.cars[static_cast<std::size_t>(model)];
        const sounds::SoundBank* sounds = options_.sounds;
        const bool visuals = options_.visuals;
        // The player keeps the car's full top speed. Opponents take their level's share, so level_
        // must be a valid index into the table.
        const float pace = player ? 1.0f : kOpponentPace[static_cast<std::size_t>(level_)];
        return [car, sounds, visuals, player, name, paint, pace, model](engine::Scene& scene) -> Object& {
            CarSpawn spawn;
            spawn.player = player;
            spawn.sounds = sounds;
            spawn.visuals = visuals;
            spawn.paint = paint;
            spawn.racerName = name;
            Object& root = spawnCar(scene, *car, spawn);
            // The garage's choices for this car; without a store there are none to wear.
            if (player && scene.world().service<engine::Preferences>())
                screens::fitCustomisation(root, model);
            // The player's own place is on the HUD; a badge over its roof would block the view.
            if (visuals && !player) screens::addPlaceBadges(root, 1.4f);
            auto* controller = root.getComponent<Korvath::TrubekController>();
            // Scaled before the range below is read from it: a top speed of 200 at pace 0.80
            // becomes 160, and the opponent's range runs from 144 to 160.
            controller->maxSpeed *= pace;
            if (!player) {
                auto& random = root.addComponent<Korvath::Random_Car_Speed>();
                random.speedMax = controller->maxSpeed;
                random.speedMin = controller->maxSpeed * 0.9f;
            }
            return root;
        };
    }

    static Korvath::ObjectTemplate arrowTemplate(bool player, bool visuals) {
        // One mesh and material for each kind of marker, shared by every car that carries one.
        engine::MeshPtr mesh = visuals ? toEngineMesh(minimapCarMarker(player), "Minimap Marker") : nullptr;
        engine::MaterialPtr material = visuals ? minimapMaterial() : nullptr;
        return [mesh, material](engine::Scene& scene) -> Object& {
            Object& arrow = scene.createObject("Minimap Arrow");
            arrow.setLayer(kMinimapLayer);
            if (!mesh) return arrow;
            arrow.addComponent<engine::MeshFilter>().mesh = mesh;
            auto& renderer = arrow.addComponent<engine::MeshRenderer>();
            renderer.setMaterial(material);
            renderer.shadowCasting = engine::ShadowCasting::Off;
            renderer.receiveShadows = false;
            return arrow;
        };
    }

    /// The scenery objects of the dense tree filler, which the settings may hide.
    std::vector<engine::Ref<Object>> hideableTrees() {
        std::vector<engine::Ref<Object>> out;
        // Found by name, so the track scene must already be built. No such object gives an empty
        // list.
        Object* scenery = scene_.findObject("Scenery");
        if (!scenery) return out;
        for (const InstanceList& list : track_.scenery) {
            if (!list.hideable) continue;
            for (engine::Transform* child : scenery->transform().children())
                if (child->object().name() == sceneryObjectName(list)) out.emplace_back(child->object());
        }
        return out;
    }

    void manager() {
        Object& root = scene_.createObject("Race Manager");
        auto& race = root.addComponent<Korvath::Race_Manager>();
        race.levelID = level_;
        // An unnamed track takes its scene name, so level 0 is titled "Level 1".
        race.trackName = track_.name.empty() ? raceSceneName(level_) : track_.name;
        race.spawnPositions = slots_;
        // One template per car in playerCarFiles() order, so a car's number picks its template.
        // All share the name "Player" and paint 0.
        for (std::size_t i = 0; i < data_.cars.size(); ++i)
            race.playerCarModels.push_back(carTemplate(static_cast<int>(i), true, "Player", 0));
        // One template per opponent, with the car looked up for this level. When level_ is 2, the
        // third opponent gets car 3, the rally.
        for (std::size_t i = 0; i < kOpponents.size(); ++i)
            race.racerCarModels.push_back(carTemplate(kOpponentCars[static_cast<std::size_t>(level_)][i],
                                                      false, kOpponents[i].name, kOpponents[i].paint));
        race.playerArrow = arrowTemplate(true, options_.visuals);
        race.racerArrow = arrowTemplate(false, options_.visuals);
        race.scale = 20.0f;  // markers about 30 m across: a few pixels on the map

        Object& controls = scene_.createObject("Controls", &root.transform());
        controls.addComponent<Korvath::InputSystem>().autoSwitchPlatform = options_.touch;
        controls.addComponent<Korvath::Nitro>();
        Object& menus = scene_.createObject("Menus", &root.transform());
        menus.addComponent<Korvath::Pause_Menu>();
        menus.addComponent<Korvath::GameOver>();
        flyBy(root, race);

        RaceScreensOptions screens;
        screens.trackTitle = race.trackName;
        screens.touch = options_.touch;
        screens.minimapCamera = minimap_;
        screens.sounds = options_.sounds;
        screens.trees = hideableTrees();
        buildRaceScreens(scene_, race, screens);

        Object& marks = scene_.createObject("Skidmarks");
        if (options_.visuals) {
            marks.addComponent<engine::MeshFilter>();
            auto& renderer = marks.addComponent<engine::MeshRenderer>();
            // The trail's opacity is its vertex alpha: blended over the road, never writing depth.
            auto skid = litMaterial("Skidmarks", engine::Colour(0.02f, 0.02f, 0.02f, 1.0f), 0.0f, 0.2f);
            skid->setTransparent(engine::BlendState::alpha());
            renderer.setMaterial(skid);
            renderer.shadowCasting = engine::ShadowCasting::Off;
        }
        // Added with or without visuals; only the mesh filter and renderer beside it depend on the
        // setting.
        marks.addComponent<Korvath::Skidmarks_Manager>();
    }

    engine::Scene& scene_;
    const Prepared& data_;
    const TrackData& track_;
    int level_;
    RaceSceneOptions options_;
    std::vector<engine::Ref<Object>> slots_;
    engine::Camera* minimap_ = nullptr;
};

}  // namespace

// Numbers levels from one: level 0 is "Level 1". raceSceneLevel() calls this to map a name back,
// so the format can be changed here alone.
std::string raceSceneName(int level) {
    return fmt::format("Level {}", level + 1);
}

int raceSceneLevel(const std::string& sceneName) {
    // Compares against each level's generated name instead of parsing digits, so the name of any
    // other scene ends as -1.
    for (int level = 0; level < kLevelCount; ++level)
        if (sceneName == raceSceneName(level)) return level;
    return -1;
}

const std::vector<std::string>& playerCarFiles() {
    // The position in this list is the car number used by the opponent table, the templates and
    // the garage fittings, so reordering it changes which car each number means. The static keeps
    // the returned reference valid between calls.
    static const std::vector<std::string> files{"hatchback", "coupe", "muscle", "rally", "gt", "hypercar"};
    return files;
}

// Stores the two steps under the level's scene name and loads nothing itself. The level has to lie
// in 0 to kLevelCount - 1, as the opponent tables are indexed by it.
void registerRaceScene(engine::World& world, int level, const RaceSceneOptions& options) {
    engine::SceneRecipe recipe;
    recipe.prepare = [options, level](const std::function<void(float)>& progress) -> std::shared_ptr<void> {
        auto prepared = std::make_shared<Prepared>();
        prepared->track = loadTrack(fmt::format("{}/tracks/level{}.json", options.dataDir, level));
        progress(0.5f);
        // Every car is loaded, since the manager gets a player template for each and the opponents
        // draw on the same list.
        for (const std::string& file : playerCarFiles())
            prepared->cars.push_back(std::make_shared<const CarModel>(
                loadCarModel(fmt::format("{}/cars/{}.json", options.dataDir, file))));
        if (options.visuals) prepared->sky = paintedSky(skyForLevel(level));
        return prepared;
    };
    recipe.build = [options, level](engine::Scene& scene, std::shared_ptr<void> data) {
        auto prepared = std::static_pointer_cast<Prepared>(data);
        if (!prepared) return;
        scene.world().build([&] {
            RaceSceneBuilder(scene, *prepared, level, options).build();
            Korvath::addConnectivityChecker(scene);
            return 0;
        });
    };
    world.registerScene(raceSceneName(level), std::move(recipe));
}

void registerRaceScenes(engine::World& world, const RaceSceneOptions& options) {
    // Each recipe holds its own copy of options, so a change the caller makes to them afterwards
    // has no effect; the sound bank they point to is shared by all the levels.
    for (int level = 0; level < kLevelCount; ++level)
        registerRaceScene(world, level, options);
}

}  // namespace content
