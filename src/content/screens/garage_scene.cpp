/*
 * Builds the garage scene from loaded files, a showroom set and the handlers behind its buttons.
 * registerGarageScene() registers a recipe in two steps: prepare() reads the car models and track
 * outlines without being given a scene, then the build step makes the set, the screens and, in
 * bind(), the components and listeners that join them. Cars are handed to the car browser as
 * templates. The shown car is found by its Player tag, and the loaders it carries decide which
 * customisation rows appear and whose saved choices get marked.
 */
#include "content/screens/garage_scene.h"
#include "content/look/atmosphere.h"

#include "content/cars/car_template.h"
#include "content/cars/mesh_convert.h"
#include "content/geometry/primitives.h"
#include "content/geometry/track_shape.h"
#include "content/geometry/track_spline.h"
#include "content/screens/customised_car.h"
#include "content/screens/garage_room.h"
#include "content/screens/garage_screens.h"
#include "content/screens/splash_scene.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_settings.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "frontend/car_customisation.h"
#include "frontend/car_loaders.h"
#include "frontend/car_select.h"
#include "frontend/keys/keys.h"
#include "frontend/level_select.h"
#include "frontend/load_settings.h"
#include "frontend/main_utility.h"
#include "frontend/menu_buttons.h"
#include "frontend/settings_menu.h"
#include "rendering/reflections/screen_space_reflection.h"
#include "services/ad_counter_manager.h"

#include <fmt/format.h>

#include <filesystem>

namespace content {

using engine::Object;
using engine::vec3;
using namespace screens;

namespace {

// Coins: the starting balance buys nothing, a first prize (3000) buys the first car or track,
// and everything is bought within about fifteen wins.
constexpr std::array<int, kGarageLevels> kLevelPrices{0, 1500, 2500, 3500, 5000, 6500, 8000, 0};
// In the order of carFileNames(), which also sets the car numbers. The first two cars cost
// nothing.
constexpr std::array<int, 6> kCarPrices{0, 0, 2500, 4000, 6000, 8000};

constexpr vec3 kTarget{0.0f, 0.55f, 0.0f};  // what the showroom camera looks at, metres

// The car on the turntable is drawn on its own layer, which the showroom's probe leaves out: the
// probe stands just over the roof, which would otherwise fill the lower half of its cube, and a
// car's paint mirrors the showroom around it, not itself.
constexpr int kShowroomCarLayer = 11;

// What prepare() hands to the build step. The models are shared and const, so the car templates
// made in bind() can keep them alive after this struct is gone.
struct Prepared {
    std::vector<std::shared_ptr<const CarModel>> cars;
    std::array<LevelCardData, kGarageLevels> levels;
};

/// The showroom camera: circles the car slowly, always looking at it.
class ShowroomOrbit : public engine::Component {
  public:
    float radius = 6.4f;  // metres
    float height = 1.7f;  // metres above the floor
    float degreesPerSecond = 6.0f;
    float yaw = 35.0f;  // degrees

    // Runs on unscaled time, so a changed time scale neither slows nor stops the orbit. One
    // subtraction is enough to wrap yaw as long as a frame turns less than a full circle, which
    // takes 60 seconds at 6 degrees per second.
    void lateUpdate() override {
        yaw += degreesPerSecond * world().time().unscaledDeltaTime;
        if (yaw >= 360.0f) yaw -= 360.0f;
        const float a = glm::radians(yaw);
        // Subtracting kTarget.y cancels the one inside kTarget, so the camera's y is exactly
        // height (0.55 + 1.15 = 1.7). Yaw 0 stands on the -z side and 90 on +x; the starting 35
        // gives about (3.67, 1.7, -5.24).
        const vec3 at = kTarget + vec3(std::sin(a) * radius, height - kTarget.y, -std::cos(a) * radius);
        transform().setPositionAndRotation(at, engine::lookRotation(kTarget - at, vec3(0, 1, 0)));
    }
};

std::vector<engine::vec2> outlineOf(const TrackShape& shape) {
    const std::vector<TrackSample> samples = sampleCentreLine(shape);
    // Too few samples to draw a loop: the card gets an empty outline.
    if (samples.size() < 3) return {};
    engine::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& s : samples) {
        lo = glm::min(lo, engine::vec2(s.position.x, s.position.z));
        hi = glm::max(hi, engine::vec2(s.position.x, s.position.z));
    }
    // Fit into the card's box (180 x 128 units) keeping the track's shape, with a margin.
    const engine::vec2 box(180.0f, 128.0f);
    // At least one metre on each axis, so that a track without any extent in x or z does not
    // divide by zero below.
    const engine::vec2 span = glm::max(hi - lo, engine::vec2(1.0f));
    // The smaller of the two ratios fits both axes. A track of 900 by 320 m gives ratios 0.2 and
    // 0.4, so the scale is 0.172 and the outline takes 154.8 of the 180 units across.
    const float scale = 0.86f * std::min(box.x / span.x, box.y / span.y);
    const engine::vec2 centre = (lo + hi) * 0.5f;
    std::vector<engine::vec2> points;
    // Thins long tracks out: 1000 samples give a step of 8 and 125 points. The integer division
    // keeps the result below 240 points, the most being 239 samples taken one by one.
    const std::size_t step = std::max<std::size_t>(1, samples.size() / 120);
    for (std::size_t i = 0; i < samples.size(); i += step) {
        const engine::vec2 p(samples[i].position.x, samples[i].position.z);
        // The scale is the same on both axes, and dividing by the box afterwards turns card units
        // into fractions of its width and height, with the track's middle at (0.5, 0.5). Dividing
        // first would distort the shape.
        points.push_back(engine::vec2(0.5f) + (p - centre) * scale / box);
    }
    return points;
}

// Reads everything the scene needs from disk and returns it type-erased, as the recipe wants it.
// The position in the car list becomes the car number, so it has to follow carFileNames() without
// gaps.
std::shared_ptr<void> prepare(const GarageSceneOptions& options) {
    auto prepared = std::make_shared<Prepared>();
    for (const std::string& name : carFileNames())
        prepared->cars.push_back(std::make_shared<const CarModel>(
            loadCarModel(fmt::format("{}/cars/{}.json", options.dataDir, name))));
    for (int n = 0; n < kGarageLevels; ++n) {
        LevelCardData& card = prepared->levels[static_cast<std::size_t>(n)];
        card.title = fmt::format("Track {}", n + 1);
        const std::string file = fmt::format("{}/tracks/level{}.json", options.dataDir, n);
        // A track without a file keeps its numbered title and an empty outline. The title counts
        // from 1 and the files from 0, so level0.json belongs to "Track 1". Car files get no such
        // check.
        if (!std::filesystem::exists(file)) continue;
        const TrackShape shape = loadTrackShape(file);
        card.title = shape.name;
        card.outline = outlineOf(shape);
    }
    return prepared;
}

Korvath::ObjectTemplate garageCar(std::shared_ptr<const CarModel> model, int carNumber,
                                  const sounds::SoundBank* bank) {
    // The template holds its own share of the model, since it may run long after the prepared data
    // is released. The sound bank is a plain pointer and has to outlive the template; it may be
    // null when the scene was registered without sounds.
    return [model, carNumber, bank](engine::Scene& scene) -> Object& {
        return scene.world().build([&]() -> Object& {
            CarSpawn spawn;
            spawn.player = true;
            spawn.sounds = bank;
            Object& car = spawnCar(scene, *model, spawn);
            fitCustomisation(car, carNumber);
            // Comes after fitCustomisation(), so that renderers added by the fitting move to the
            // car's layer too. One left on another layer would show up in the showroom probe's
            // reflections.
            for (engine::RendererComponent* r : car.getComponentsInChildren<engine::RendererComponent>(true))
                r->object().setLayer(kShowroomCarLayer);
            auto& still = car.addComponent<Korvath::Garage_Settings>();
            // Looks at the car's direct children only and goes by name, so an effect that is
            // renamed or nested deeper would not reach the list.
            for (engine::Transform* part : car.transform().children())
                if (part->object().name() == "Exhaust Flame" || part->object().name() == "Nitro Flame")
                    still.particleEffects.push_back(part->object());
            return car;
        });
    };
}

void buildSet(engine::Scene& scene) {
    using engine::Colour;
    auto& env = scene.extension<engine::RenderEnvironment>();
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles(vec3(38.0f, 210.0f, 0.0f));
    auto& light = sun.addComponent<engine::Light>();
    light.intensity = 1.1f;
    light.colour = Colour(1.0f, 0.93f, 0.84f);
    light.shadows = engine::LightShadows::Soft;
    env.sun = light;
    env.fogColour = Colour(0.09f, 0.1f, 0.13f);
    env.fogDensity = 0.012f;

    // Uses the room's default measures: walls 12 m from the turntable and a ceiling at 6.5 m. The
    // probe's size and the halo's height below are plain numbers chosen to fit these, and do not
    // follow a change there.
    GarageRoom{}.build(scene);

    // A polished grey floor: the car, the ceiling panels and the halo mirror in it.
    Object& floor = scene.createObject("Showroom Floor");
    // The cylinder's axis runs along x; a quarter turn about z stands it upright so that the disc
    // lies flat. The plate and the contact shadow are laid down the same way.
    floor.transform().setLocalRotation(engine::eulerToQuat(vec3(0.0f, 0.0f, 90.0f)));
    floor.transform().setPosition(vec3(0.0f, -0.1f, 0.0f));
    addMeshRenderer(floor, makeCylinder("floor", 40.0f, 0.1f, 96), "Showroom Floor", [](const std::string&) {
        return litMaterial("Showroom Floor", Colour(0.1f, 0.105f, 0.115f), 0.0f, 0.9f);
    });
    // The visible floor is a mesh without a collider of its own. This box is 0.2 thick and centred
    // at -0.1, which puts its top at y = 0, the height the room's furnishings stand on.
    auto& ground = scene.createObject("Floor Collider").addComponent<engine::BoxCollider>();
    ground.size = vec3(80.0f, 0.2f, 80.0f);
    ground.object().transform().setPosition(vec3(0.0f, -0.1f, 0.0f));

    // The turntable's plate, a shade lighter than the floor, so the car stands on a stage.
    Object& plate = scene.createObject("Turntable Plate");
    plate.transform().setLocalRotation(engine::eulerToQuat(vec3(0.0f, 0.0f, 90.0f)));
    plate.transform().setPosition(vec3(0.0f, -0.03f, 0.0f));
    addMeshRenderer(plate, makeCylinder("plate", 3.35f, 0.032f, 64), "Turntable Plate",
                    [](const std::string&) {
                        return litMaterial("Turntable Plate", Colour(0.2f, 0.205f, 0.215f), 0.6f, 0.8f);
                    });
    plate.getComponent<engine::MeshRenderer>()->shadowCasting = engine::ShadowCasting::Off;

    // A torus lies around z, so here the quarter turn is about x. With a radius of 3.4 and a tube
    // of 0.03 its inner edge is at 3.37, just outside the plate's 3.35, and its lower part sinks
    // into the floor.
    Object& ring = scene.createObject("Turntable Ring");
    ring.transform().setLocalRotation(engine::eulerToQuat(vec3(90.0f, 0.0f, 0.0f)));
    ring.transform().setPosition(vec3(0.0f, 0.005f, 0.0f));
    addMeshRenderer(ring, makeTorus("ring", 3.4f, 0.03f, 96, 6), "Turntable Ring", [](const std::string&) {
        return litMaterial("Turntable Ring", Colour(0.1f, 0.05f, 0.0f), 0.0f, 0.5f,
                           Colour(3.0f, 1.4f, 0.25f, 1));
    });
    // A glowing halo floating over the turntable: one long, bright ring of light that sweeps
    // across the paint and mirrors in the floor.
    Object& halo = scene.createObject("Light Halo");
    halo.transform().setLocalRotation(engine::eulerToQuat(vec3(90.0f, 0.0f, 0.0f)));
    halo.transform().setPosition(vec3(0.0f, 4.2f, 0.0f));
    addMeshRenderer(halo, makeTorus("halo", 6.0f, 0.07f, 128, 8), "Light Halo", [](const std::string&) {
        return litMaterial("Light Halo", Colour(0.9f, 0.9f, 0.9f), 0.0f, 0.5f, Colour(6, 6, 6.5f, 1));
    });
    // The sun casts soft shadows, and a ring of this size hanging over the stage would lay its own
    // shadow across the set.
    halo.getComponent<engine::MeshRenderer>()->shadowCasting = engine::ShadowCasting::Off;
    Object& shadow = scene.createObject("Contact Shadow");
    shadow.transform().setLocalRotation(engine::eulerToQuat(vec3(0.0f, 0.0f, 90.0f)));
    addMeshRenderer(shadow, makeCylinder("shadow", 1.6f, 0.004f, 48), "Contact Shadow",
                    [](const std::string&) {
                        return litMaterial("Contact Shadow", Colour(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
                    });
    shadow.getComponent<engine::MeshRenderer>()->shadowCasting = engine::ShadowCasting::Off;
    shadow.addComponent<Korvath::ShadowProjector_Settings>();

    auto& probe = scene.createObject("Showroom Probe").addComponent<engine::ReflectionProbe>();
    // Above the car's roof, under the halo: from inside the body the cube would see the car's own
    // dark inner faces and mirror them across the floor as dark bands.
    probe.transform().setPosition(vec3(0.0f, 2.6f, 0.0f));
    probe.mode = engine::ReflectionProbeMode::Realtime;
    probe.refreshInterval = 30;
    probe.size = vec3(25.0f, 14.0f, 25.0f);  // the room's inside
    probe.intensity = 1.0f;
    // Every layer but the car's. This works together with garageCar(), which moves the car's
    // renderers to that layer.
    probe.cullingMask = ~engine::layerBit(kShowroomCarLayer);

    auto& volume = scene.createObject("Post Volume").addComponent<engine::Volume>();
    volume.profile = std::make_shared<engine::VolumeProfile>();
    volume.profile->add<engine::Tonemapping>(true);
    volume.profile->add<engine::MotionBlur>(true).intensity.overrideWith(0.35f);
    // The camera is about 6.5 m from its target (6.4 out and 1.15 up), so a focus at 5.6 m lies
    // some 0.9 m in front of the car's centre. A different orbit radius needs a different focus
    // distance.
    auto& dof = volume.profile->add<engine::DepthOfField>(true);
    dof.mode.overrideWith(engine::DepthOfFieldMode::Bokeh);
    // Focused on the car's near side (the orbit runs 6.4 m from its centre), so the paint stays
    // crisp and only the showroom beyond goes soft.
    dof.focusDistance.overrideWith(5.6f);
    dof.aperture.overrideWith(2.8f);
    auto& reflections = volume.profile->add<Korvath::ScreenSpaceReflection>(true);
    reflections.state.overrideWith(Korvath::ScreenSpaceReflection::State::Enabled);
    // The floor's reflection fades into the probe's near the screen's border, without a seam.
    reflections.edgeFade.overrideWith(0.1f);

    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 42.0f;
    camera.farClip = 400.0f;
    cam.addComponent<engine::AudioListener>();
    // Called once by hand, so that the camera has its place on the circle as soon as the set is
    // built instead of waiting at the origin for its first update.
    cam.addComponent<ShowroomOrbit>().lateUpdate();
}

// A procedural sky in dark tones, close to the set's fog colour. It needs no picture, just tints
// and a sun size.
engine::MaterialPtr lowQualitySkybox() {
    const auto& ids = engine::ShaderIds::get();
    auto sky =
        engine::Material::create(engine::Shader::find(engine::builtin::kSkyboxProcedural), "Garage Sky");
    sky->setColour(ids.skyTint, engine::Colour(0.05f, 0.07f, 0.12f));
    sky->setColour(ids.groundColour, engine::Colour(0.02f, 0.02f, 0.025f));
    sky->setColour("_HorizonColor", engine::Colour(0.16f, 0.13f, 0.12f));
    sky->setFloat(ids.exposure, 1.0f);
    sky->setFloat(ids.sunSize, 0.03f);
    return sky;
}

// Accepts a null button and then does nothing, so a screen may leave a button out. Listeners add
// up: several calls for one button give it several actions.
template <typename F>
void onClick(engine::Button* button, F&& action) {
    if (button) button->onClick.addListener(std::forward<F>(action));
}

/// Shows the customisation rows whose loader the shown car carries, and the car's name.
void refreshCarViews(engine::World& world, const GarageScreens& s) {
    // With no car in the scene the name becomes empty and the rows handled here are hidden. The
    // paint row is not among them.
    Object* car = world.findWithTag("Player");
    if (s.carName) s.carName->text = car ? car->name() : "";
    const auto show = [&](const ChoiceRow& row, bool has) {
        if (row.row) row.row->setActive(has);
    };
    // fitCustomisation() gives a neon loader to every car it fits, while rims, roofs, spoilers and
    // skirts come together and only for a car with CarVariants. The ride height row depends on a
    // child named "Body".
    show(s.neons, car && car->getComponentInChildren<Korvath::Neon_Loader>());
    show(s.rims, car && car->getComponentInChildren<Korvath::Ring_Loader>());
    show(s.roofs, car && car->getComponentInChildren<Korvath::Roof_Loader>());
    show(s.spoilers, car && car->getComponentInChildren<Korvath::Spoiler_Loader>());
    show(s.skirts, car && car->getComponentInChildren<Korvath::Custume_Item_Loader>());
    if (s.rideRow) s.rideRow->setActive(car && car->getComponentInChildren<Korvath::Suspension_Loader>());
}

template <typename Loader, typename KeyOf>
void markRow(const ChoiceRow& row, Object* car, const engine::Preferences* prefs, KeyOf keyOf) {
    // The loader is needed for its car number, which is part of the preference key. Without a car,
    // a loader or preferences the row gets -1, an index that matches no choice.
    const Loader* loader = car ? car->getComponentInChildren<Loader>() : nullptr;
    row.mark(loader && prefs ? prefs->getInt(keyOf(*loader)) : -1);
}

/// Colours the paint buttons with the shown car's own paints, whose first is its signature.
void colourPaintButtons(Object* car, const ChoiceRow& row) {
    // A car without Car_Color leaves the buttons in the colours they had.
    const auto* paint = car ? car->getComponentInChildren<Korvath::Car_Color>() : nullptr;
    if (!paint) return;
    // Button i shows paint i of this car, and stops at the shorter of the two lists. The order
    // differs between cars: car 0 has orange and red swapped, so its button 0 is orange and its
    // button 4 red.
    for (std::size_t i = 0; i < row.choices.size() && i < paint->colors.size(); ++i)
        if (auto* swatch = row.choices[i]->getComponent<engine::UiImage>())
            swatch->colour = paint->colors[i].toColour();
}

/// Marks each row's saved choice for the shown car.
void markChoices(engine::World& world, const GarageScreens& s) {
    // The swatches are coloured anew on each call, since the car may have changed since the last
    // one and paint order goes with the car.
    Object* car = world.findWithTag("Player");
    colourPaintButtons(car, s.paints);
    const auto* prefs = world.service<engine::Preferences>();
    namespace Keys = Korvath::Keys;
    using namespace Korvath;
    markRow<Car_Color>(s.paints, car, prefs, [](const auto& l) { return Keys::carColor(l.carID); });
    markRow<Neon_Loader>(s.neons, car, prefs, [](const auto& l) { return Keys::carNeon(l.carID); });
    markRow<Ring_Loader>(s.rims, car, prefs, [](const auto& l) { return Keys::carRing(l.carID); });
    markRow<Roof_Loader>(s.roofs, car, prefs, [](const auto& l) { return Keys::carRoof(l.carID); });
    markRow<Spoiler_Loader>(s.spoilers, car, prefs, [](const auto& l) { return Keys::carSpoiler(l.carID); });
    // The skirts' key also takes the item name, because this loader is a general one that is told
    // its part group by fitCustomisation().
    markRow<Custume_Item_Loader>(s.skirts, car, prefs,
                                 [](const auto& l) { return Keys::carItem(l.carID, l.itemName); });
}

/// Refreshes what depends on the shown car once the browser has made it.
class CarViewBinding : public engine::Component {
  public:
    GarageScreens screens;
    engine::Ref<Korvath::Car_Suspension> suspension;

    // The car browser has not made its car yet when this component starts, so a refresh right here
    // would find no Player object and hide the rows. Waiting for the end of the first frame gives
    // the browser its turn.
    void start() override { startRoutine(afterFirstFrame()); }
    void refresh() {
        refreshCarViews(world(), screens);
        markChoices(world(), screens);
        // The slider is shared by all cars, so it has to be set again for the car now shown.
        if (auto* s = suspension.get()) s->Update_Slider();
    }
    // Picking a part changes neither the car nor its loaders, so the marks are enough here; row
    // visibility and the slider stay as they are.
    void markChosen() { markChoices(world(), screens); }

  private:
    engine::Routine afterFirstFrame() {
        co_await engine::endOfFrame();
        refresh();
    }
};

void bind(engine::Scene& scene, const GarageSceneOptions& options, const Prepared& prepared,
          GarageScreens& s) {
    // The panels, texts and controls in the screens are dereferenced throughout this function, so
    // they must all exist by now. Only buttons that go through onClick() alone may be null.
    engine::World& world = scene.world();
    Object& garage = scene.createObject("Garage");
    auto& music = garage.addComponent<engine::AudioSource>();
    music.loop = true;
    music.volume = 0.7f;
    auto& click = scene.createObject("Click").addComponent<engine::AudioSource>();
    click.playOnAwake = false;
    // Without a sound bank both sources stay without a clip and the garage is silent; the sources
    // still exist because the utility refers to one.
    if (options.sounds) {
        music.clip = options.sounds->clips().garageMusic;
        click.clip = options.sounds->clips().uiClick;
    }

    auto& utility = garage.addComponent<Korvath::MainUtility>();
    utility.clickSound = click;
    utility.Loading = *s.loading;
    utility.exitMenu = *s.exitMenu;
    utility.totalCoinsText = *s.coins;
    auto& mainMenu = garage.addComponent<Korvath::MainMenu>();
    mainMenu.Loading = *s.loading;
    auto& applier = garage.addComponent<Korvath::Load_Settings>();
    applier.music = music;
    // One material serves twice: the settings component keeps it as its sky, and the environment
    // gets it below so that the scene has a sky from the start.
    applier.skyBox = lowQualitySkybox();
    applier.reflectionIntensityLow = 0.8f;
    scene.extension<engine::RenderEnvironment>().skybox = applier.skyBox;
    addAtmosphere(scene, garageAtmosphere());

    // Level list.
    auto& levels = s.levelList->addComponent<Korvath::LevelSelect>();
    levels.backgroundUI = *s.background;
    levels.carSelectUI = *s.carBrowser;
    levels.purchaseUI = *s.levelPurchase;
    levels.WatchAdsOffer = *s.watchAdsOffer;
    levels.loading = *s.loading;
    levels.TotalScores = *s.coins;
    levels.difficultyLevel = *s.difficulty;
    levels.levelPrices.assign(kLevelPrices.begin(), kLevelPrices.end());
    // Three parallel lists, filled in card order so that an index in each of them is the level
    // number.
    for (const LevelCard& c : s.cards) {
        levels.levelPriceText.push_back(*c.price);
        levels.levelLocks.push_back(*c.lock);
        levels.awardIcons.push_back(*c.medal);
    }
    levels.goldAward = s.gold;
    levels.bronzeAward = s.silver;  // second place looks silver
    levels.silverAward = s.bronze;  // third place looks bronze
    levels.noneAward = s.none;
    levels.levelNames = options.levelScenes;
    // The handlers hold a Ref and test it on every call instead of keeping a plain reference,
    // which would dangle if the component went before the button.
    engine::Ref<Korvath::LevelSelect> levelRef = levels;
    s.difficulty->onValueChanged.addListener([levelRef](int) {
        if (levelRef) levelRef->Set_Difficulty();
    });
    // The offer is worded once, at build time, and copied into the handler. A track without a file
    // would read "Unlock Track 2 for 1500 coins?" for n = 1.
    for (int n = 0; n < kGarageLevels; ++n) {
        engine::Ref<engine::UiText> offer = *s.levelPurchaseText;
        const std::string line =
            fmt::format("Unlock {} for {} coins?", prepared.levels[static_cast<std::size_t>(n)].title,
                        kLevelPrices[static_cast<std::size_t>(n)]);
        // The text is set before SelectLevel(), so that the purchase panel already names the right
        // track if the selection opens it.
        onClick(s.cards[static_cast<std::size_t>(n)].button, [levelRef, offer, line, n] {
            if (offer) offer->text = line;
            if (levelRef) levelRef->SelectLevel(n);
        });
    }
    onClick(s.levelBuy, [levelRef] {
        if (levelRef) levelRef->BuyLevel();
    });
    onClick(s.offroad, [levelRef] {
        if (levelRef) levelRef->SelectLevel_Offroad();
    });

    // Car browser.
    Object& showroom = scene.createObject("Showroom");
    Object& spot = scene.createObject("Showroom Spot");
    spot.transform().setEulerAngles(vec3(0.0f, 200.0f, 0.0f));
    auto& cars = showroom.addComponent<Korvath::CarSelect>();
    cars.spawnPoint = spot;
    // The index is the car number: it picks the price below and goes into the preference keys of
    // the loaders. No car is spawned here; the browser runs the templates.
    for (std::size_t i = 0; i < prepared.cars.size(); ++i)
        cars.cars.push_back(garageCar(prepared.cars[i], static_cast<int>(i), options.sounds));
    cars.carPrices.assign(kCarPrices.begin(), kCarPrices.end());
    cars.lockIcon = *s.lockIcon;
    cars.buyButton = s.buyCar->object();
    cars.Price = *s.pricePanel;
    cars.noEnoughScores = *s.notEnoughCoins;
    cars.purchaseUI = *s.carPurchase;
    cars.colorPicker = *s.paints.row;
    cars.TotalScores = *s.coins;
    cars.carPriceText = *s.priceText;
    cars.levelSelect = levels;
    cars.Loading = *s.loading;
    utility.carSelect = cars;

    // Customisation controls.
    Object& tuning = *s.customisePanel;
    auto& paint = tuning.addComponent<Korvath::Select_CarColor>();
    auto& neon = tuning.addComponent<Korvath::Car_Neon>();
    auto& ring = tuning.addComponent<Korvath::Car_Ring>();
    auto& roof = tuning.addComponent<Korvath::Car_Roof>();
    auto& spoiler = tuning.addComponent<Korvath::Car_Spoiler>();
    auto& item = tuning.addComponent<Korvath::Custume_Item>();
    // Unlike the other controls this one has an object of its own, outside the customise panel,
    // because CarViewBinding also updates its slider while that panel is closed.
    auto& ride = scene.createObject("Ride Height Control").addComponent<Korvath::Car_Suspension>();
    ride.suspensionDistance = *s.rideHeight;
    engine::Ref<Korvath::Car_Suspension> rideRef = ride;
    s.rideHeight->onValueChanged.addListener([rideRef](float) {
        if (rideRef) rideRef->Set_Suspension();
    });
    // Links a row's buttons to one method of a component. The method pointer's class is taken from
    // the Ref, so a method of another component does not compile. Button i passes i, so the third
    // paint button calls Select_Color(2).
    const auto choices = [](const ChoiceRow& row, auto ref,
                            void (std::remove_pointer_t<decltype(ref.get())>::*select)(int)) {
        for (std::size_t i = 0; i < row.choices.size(); ++i)
            onClick(row.choices[i], [ref, select, i] {
                if (ref) (ref.get()->*select)(static_cast<int>(i));
            });
    };
    choices(s.paints, engine::Ref<Korvath::Select_CarColor>(paint), &Korvath::Select_CarColor::Select_Color);
    choices(s.neons, engine::Ref<Korvath::Car_Neon>(neon), &Korvath::Car_Neon::Select_Neon);
    choices(s.rims, engine::Ref<Korvath::Car_Ring>(ring), &Korvath::Car_Ring::Select_Ring);
    choices(s.roofs, engine::Ref<Korvath::Car_Roof>(roof), &Korvath::Car_Roof::Select_Roof);
    choices(s.spoilers, engine::Ref<Korvath::Car_Spoiler>(spoiler), &Korvath::Car_Spoiler::Select_Spoiler);
    choices(s.skirts, engine::Ref<Korvath::Custume_Item>(item), &Korvath::Custume_Item::Select_Item);

    auto& views = showroom.addComponent<CarViewBinding>();
    views.screens = s;
    views.suspension = ride;
    engine::Ref<Korvath::CarSelect> carRef = cars;
    engine::Ref<CarViewBinding> viewRef = views;
    // Added after the selecting listeners above, because the marks are read back from the saved
    // choices and would otherwise show the previous one.
    for (const ChoiceRow* row : {&s.paints, &s.neons, &s.rims, &s.roofs, &s.spoilers, &s.skirts})
        for (engine::Button* choice : row->choices)
            onClick(choice, [viewRef] {
                if (viewRef) viewRef->markChosen();
            });
    // The refresh follows at once and looks the car up by tag, so it relies on the browser having
    // exchanged the car by the time NextCar() returns. The same holds for PrevCar().
    onClick(s.nextCar, [carRef, viewRef] {
        if (carRef) carRef->NextCar();
        if (viewRef) viewRef->refresh();
    });
    onClick(s.prevCar, [carRef, viewRef] {
        if (carRef) carRef->PrevCar();
        if (viewRef) viewRef->refresh();
    });
    onClick(s.buyCar, [carRef] {
        if (carRef) carRef->Buy_CurrentCar();
    });
    onClick(s.carBuyConfirm, [carRef] {
        if (carRef) carRef->BuyCar();
    });
    onClick(s.race, [carRef] {
        if (carRef) carRef->SelectCar();
    });

    // Panels opened and closed through the utility's methods.
    engine::Ref<Korvath::MainUtility> u = utility;
    // Makes a handler that opens a panel. The target is dereferenced when the handler is made, not
    // when it runs, so it must not be null even if the button is. setFalse below follows the same
    // rule.
    const auto setTrue = [u](Object* target) {
        return [u, t = engine::Ref<Object>(*target)] {
            if (u && t) u->SetTrue(*t);
        };
    };
    const auto setFalse = [u](Object* target) {
        return [u, t = engine::Ref<Object>(*target)] {
            if (u && t) u->SetFalse(*t);
        };
    };
    onClick(s.settingsButton, setTrue(s.settings.shade));
    onClick(s.settings.close, setFalse(s.settings.shade));
    onClick(s.exitButton, setTrue(s.exitMenu));
    onClick(s.exitNo, setFalse(s.exitMenu));
    engine::Ref<Korvath::MainMenu> menuRef = mainMenu;
    onClick(s.exitYes, [menuRef] {
        if (menuRef) menuRef->Exit();
    });
    s.exitMenu->addComponent<MRECViewer>();
    onClick(s.levelCancel, setFalse(s.levelPurchase));
    onClick(s.carBuyCancel, setFalse(s.carPurchase));
    onClick(s.notEnoughClose, setFalse(s.notEnoughCoins));
    onClick(s.watchAdsClose, setFalse(s.watchAdsOffer));
    const auto freeCoins = [u] {
        if (u) u->OnClick_GetFreeCoins();
    };
    onClick(s.freeCoins, freeCoins);
    // Two listeners on one button: the offer closes and the request for free coins goes out. The
    // panel for too few coins does the same.
    onClick(s.watchAdsWatch, setFalse(s.watchAdsOffer));
    onClick(s.watchAdsWatch, freeCoins);
    onClick(s.notEnoughWatch, setFalse(s.notEnoughCoins));
    onClick(s.notEnoughWatch, freeCoins);
    onClick(s.backToLevels, setFalse(s.carBrowser));
    onClick(s.backToLevels, setTrue(s.levelList));
    onClick(s.backToLevels, setTrue(s.background));
    onClick(s.customise, setFalse(s.carBrowser));
    onClick(s.customise, setTrue(s.customisePanel));
    // Refreshed on opening as well, so that the rows, marks and slider fit the car shown at that
    // moment.
    onClick(s.customise, [viewRef] {
        if (viewRef) viewRef->refresh();
    });
    onClick(s.customiseClose, setFalse(s.customisePanel));
    onClick(s.customiseClose, setTrue(s.carBrowser));
    // The chooser opens with the saved scheme marked; the buttons live and go with the rows.
    const auto markControls = [w = &world, row = s.controlChoices] {
        // Reads the preference at click time, not at build time, so a scheme saved since then is
        // marked correctly. Without preferences nothing is marked.
        const auto* prefs = w->service<engine::Preferences>();
        row.mark(prefs ? prefs->getInt(Korvath::Keys::ControlType) : -1);
    };
    onClick(s.controls, setTrue(s.controlChooser));
    onClick(s.controls, markControls);
    onClick(s.controlClose, setFalse(s.controlChooser));
    auto& chooser = s.controlChooser->addComponent<Korvath::ControllSelection>();
    engine::Ref<Korvath::ControllSelection> chooserRef = chooser;
    for (std::size_t i = 0; i < s.controlChoices.choices.size(); ++i) {
        // The position in the row is the value passed to SelectControl(), so reordering the
        // buttons would change what an already saved scheme means. Choosing also closes the panel.
        onClick(s.controlChoices.choices[i], [chooserRef, i, panel = engine::Ref<Object>(*s.controlChooser)] {
            if (!chooserRef) return;
            chooserRef->SelectControl(static_cast<int>(i));
            if (panel) chooserRef->SetFalse(*panel);
        });
        // Added after the selection, so that it marks the new scheme and not the one before.
        onClick(s.controlChoices.choices[i], markControls);
    }

    // Settings.
    bindSettingsMenu(*s.canvas, s.settings);

    // Every button clicks.
    for (engine::Button* b : s.canvas->getComponentsInChildren<engine::Button>(true))
        b->onClick.addListener([u] {
            // Comes last because it covers just the buttons that are on the canvas by now. One
            // added later has to get its click sound separately.
            if (u) u->Click_Sound();
        });
}

}  // namespace

void registerGarageScene(engine::World& world, GarageSceneOptions options) {
    // Default scene names, counting from 1: "Level 1" for level 0. They have to match the names
    // under which the level scenes are registered.
    if (options.levelScenes.empty())
        for (int n = 0; n < kGarageLevels; ++n)
            options.levelScenes.push_back(fmt::format("Level {}", n + 1));
    engine::SceneRecipe recipe;
    // Both steps capture their own copy of the options, so the caller's may go away after
    // registration; the sound bank behind its pointer may not. The progress callback is not used.
    recipe.prepare = [options](const std::function<void(float)>&) { return prepare(options); };
    recipe.build = [options](engine::Scene& scene, std::shared_ptr<void> data) {
        // The cast is unchecked and relies on the data coming from prepare(). With null data the
        // scene is left empty.
        auto prepared = std::static_pointer_cast<Prepared>(data);
        if (!prepared) return;
        scene.world().build([&] {
            buildSet(scene);
            // The screens struct is local to this step. bind() therefore copies what its handlers
            // and CarViewBinding need later, and must not capture a reference to it.
            GarageScreens screens = buildGarageScreens(scene, prepared->levels, kLevelPrices);
            bind(scene, options, *prepared, screens);
            Korvath::addConnectivityChecker(scene);
            // Gives build() a value to return; nothing reads it.
            return 0;
        });
    };
    world.registerScene(kGarageScene, std::move(recipe));
}

}  // namespace content
