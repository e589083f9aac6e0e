/*
 * Builds a scene that shows many engine features at once: lit materials, three kinds of light,
 * fog, particles and a camera, with a panel of working controls on top. The world comes first,
 * because that step registers the built-in shaders which its materials then look up by name. Small
 * helpers create the repeated parts and return the object or text, so the caller can adjust it
 * further. Everything is owned by the scene; what must live on after building is held by
 * components or captured by the click handler.
 */
#include "showcase_scene.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_theme.h"

namespace showcase {
namespace {

using namespace engine;

// The base colour is converted to linear values, but the emission is passed on unchanged and may
// exceed 1, as the lamp's red of 6 does. Emission and its keyword are set only for a colour above
// black, so other materials do without that shader variant.
MaterialPtr lit(const Colour& base, float metallic, float smoothness,
                const Colour& emission = Colour::black()) {
    const ShaderIds& ids = ShaderIds::get();
    auto m = Material::create(Shader::find(builtin::kLit));
    m->setColour(ids.baseColour, base.linear());
    m->setFloat(ids.metallic, metallic);
    m->setFloat(ids.smoothness, smoothness);
    if (emission.maxComponent() > 0.0f) {
        m->setColour(ids.emission, emission);
        m->enableKeyword(ids.emissionKeyword);
    }
    return m;
}

// Position is the centre for the cubes and spheres used here, and angles are in degrees. The scale
// is left to the caller through the returned object.
Object& shape(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, vec3 position,
              vec3 euler = {}) {
    Object& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    o.addComponent<MeshFilter>().mesh = std::move(mesh);
    o.addComponent<MeshRenderer>().materials = {std::move(material)};
    return o;
}

void buildWorld(Scene& scene) {
    // Must come before the first Shader::find, including those inside lit.
    builtin::registerShaders();
    const ShaderIds& ids = ShaderIds::get();
    RenderEnvironment& env = scene.extension<RenderEnvironment>();
    auto sky = Material::create(Shader::find(builtin::kSkyboxProcedural));
    sky->setColour(ids.skyTint, Colour(0.45f, 0.6f, 0.9f));
    sky->setColour(ids.groundColour, Colour(0.35f, 0.33f, 0.3f));
    sky->setFloat(ids.sunSize, 0.05f);
    sky->setFloat(ids.exposure, 1.2f);
    env.skybox = sky;
    env.fog = true;
    env.fogMode = FogMode::ExponentialSquared;
    env.fogColour = Colour(0.62f, 0.7f, 0.82f);
    // With the usual squared formula, exp(-(distance x density)^2), objects 10 units away keep
    // about 99 % of their own colour and those 80 units away about 40 %.
    env.fogDensity = 0.012f;

    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles(
        {35.0f, 145.0f, 0.0f});  // low, from behind the props, so shadows fall toward the viewer
    Light& sunLight = sun.addComponent<Light>();
    sunLight.colour = Colour(1.0f, 0.95f, 0.86f);
    sunLight.intensity = 2.2f;
    sunLight.shadows = LightShadows::Soft;
    // Tells the environment which of the scene's lights is the sun.
    env.sun = sunLight;

    shape(scene, "Ground", Mesh::plane(80.0f, 8), lit(Colour(0.36f, 0.42f, 0.3f), 0.0f, 0.25f), {0, 0, 0});
    // A unit cube scaled to 0.5 in height and centred at 0.25 stands exactly on the ground, with
    // its top at 0.5. The props rest on that height: spheres of radius 0.8 at 1.3, and the 1.2 box
    // at 1.1. Moving or resizing the plinth means moving them too.
    shape(scene, "Plinth", Mesh::cube(1.0f), lit(Colour(0.9f, 0.9f, 0.88f), 0.0f, 0.4f), {0, 0.25f, 4})
        .transform()
        .setLocalScale({6.0f, 0.5f, 3.0f});
    shape(scene, "Chrome sphere", Mesh::sphere(0.8f, 48, 24), lit(Colour(0.95f, 0.95f, 0.97f), 1.0f, 0.95f),
          {-1.8f, 1.3f, 4});
    shape(scene, "Paint sphere", Mesh::sphere(0.8f, 48, 24), lit(Colour(0.8f, 0.08f, 0.06f), 0.2f, 0.85f),
          {0.2f, 1.3f, 4});
    shape(scene, "Rough box", Mesh::cube(1.2f), lit(Colour(0.2f, 0.35f, 0.75f), 0.0f, 0.1f), {2.3f, 1.1f, 4},
          {0, 30, 0});
    // Four units tall and centred at 2, so its foot is on the ground.
    shape(scene, "Pillar", Mesh::cube(1.0f), lit(Colour(0.7f, 0.68f, 0.64f), 0.0f, 0.2f), {-5, 2.0f, 9})
        .transform()
        .setLocalScale({0.8f, 4.0f, 0.8f});
    shape(scene, "Lamp", Mesh::sphere(0.15f), lit(Colour::black(), 0.0f, 0.5f, Colour(6.0f, 3.0f, 0.8f)),
          {3.8f, 0.6f, 2.2f});

    Object& lamp = scene.createObject("Lamp light");
    // The same position as the glowing sphere above, so the light appears to come from it. Keep
    // the two in step.
    lamp.transform().setPosition({3.8f, 0.6f, 2.2f});
    Light& point = lamp.addComponent<Light>();
    point.type = LightType::Point;
    point.colour = Colour(1.0f, 0.55f, 0.2f);
    point.intensity = 3.0f;
    point.range = 5.0f;

    Object& spot = scene.createObject("Spot");
    spot.transform().setPosition({-4.0f, 4.0f, 1.0f});
    // Aimed after it is placed, since the direction depends on the position. The target is about
    // 5.5 units away, well within the range of 12.
    spot.transform().lookAt({-2.5f, 0.0f, 4.5f});
    Light& spotLight = spot.addComponent<Light>();
    spotLight.type = LightType::Spot;
    spotLight.colour = Colour(0.5f, 0.7f, 1.0f);
    spotLight.intensity = 4.0f;
    spotLight.range = 12.0f;
    spotLight.spotAngle = 40.0f;

    Object& smoke = scene.createObject("Smoke");
    smoke.transform().setPosition({4.5f, 0.1f, 6.0f});
    // Tips the emitter so that the smoke leaves upward instead of along the ground.
    smoke.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& particles = smoke.addComponent<ParticleSystem>();
    // At 18 particles a second, each living 3 seconds, about 54 exist at once when the flow is
    // steady.
    particles.rateOverTime = 18.0f;
    particles.lifetime = 3.0f;
    particles.startSpeed = 1.2f;
    particles.size = {0.3f, 1.6f};
    particles.colour = {Colour(0.8f, 0.8f, 0.82f, 0.5f), Colour(0.8f, 0.8f, 0.85f, 0.0f)};
    // Points sideways and up rather than down, so the smoke drifts and keeps rising.
    particles.gravity = {0.4f, 0.3f, 0.0f};

    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.5f, 2.6f, -3.5f});
    // Has to follow setPosition for the same reason as the spot light.
    eye.transform().lookAt({0.0f, 1.0f, 4.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.antiAliasing = AntiAliasing::Taa;
}

// Both anchors and the pivot share one point, so size is the real size and position is the offset
// from that point of the parent. With anchor {0, 1} this is the top left corner, and y runs
// negative downward: the panel at {24, -24} sits 24 units in from the left and 24 from the top.
Object& uiRect(Scene& scene, const char* name, Transform& parent, vec2 anchor, vec2 position, vec2 size) {
    Object& o = scene.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

// Always hung from the parent's top left corner. The text is returned so that callers can change
// its colour or alignment.
UiText& label(Scene& scene, const char* name, Transform& parent, vec2 position, vec2 size, std::string text,
              float fontSize) {
    Object& o = uiRect(scene, name, parent, {0, 1}, position, size);
    UiText& t = o.addComponent<UiText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.colour = UiTheme::text;
    return t;
}

void buildInterface(Scene& scene) {
    Object& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();

    Object& panel = uiRect(scene, "Panel", root.transform(), {0, 1}, {24, -24}, {360, 300});
    UiImage& back = panel.addComponent<UiImage>();
    back.colour = UiTheme::panel;
    back.cornerRadius = UiTheme::cornerRadius;
    Transform& p = panel.transform();
    label(scene, "Title", p, {20, -14}, {320, 40}, "<b>Engine test scene</b>", 26);
    UiText& status = label(scene, "Status", p, {20, -52}, {320, 30},
                           "Sun <color=#ffb347>soft shadows</color>, fog on", 17);
    status.colour = UiTheme::textDim;

    Object& buttonObject = uiRect(scene, "Button", p, {0, 1}, {20, -96}, {150, 48});
    UiImage& buttonImage = buttonObject.addComponent<UiImage>();
    buttonImage.colour = UiTheme::accent;
    buttonImage.cornerRadius = 8;
    Button& button = buttonObject.addComponent<Button>();
    UiText& buttonText =
        label(scene, "Button label", buttonObject.transform(), {0, 0}, {150, 48}, "<b>PRESS</b>", 20);
    // The label helper has fixed it to a corner; these lines stretch it over the whole button
    // instead. With anchors at 0 and 1, a size delta of zero means exactly the parent's size, so
    // the label follows if the button is resized.
    buttonText.object().getComponent<UiRect>()->anchorMin = vec2(0);
    buttonText.object().getComponent<UiRect>()->anchorMax = vec2(1);
    buttonText.object().getComponent<UiRect>()->sizeDelta = vec2(0);
    buttonText.object().getComponent<UiRect>()->anchoredPosition = vec2(0);
    buttonText.align = TextAlign::Centre;
    int presses = 0;
    // The handler outlives this function, so it keeps its own copy of the counter, and mutable
    // lets that copy grow from press to press. The text is held as a Ref and tested before use,
    // because it may be gone by the time of a click.
    button.onClick.addListener([status = Ref<UiText>(status), presses]() mutable {
        ++presses;
        if (status) status->text = "Pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
    });

    // A 48-unit tall touch area around a thin bar; the fill grows inside the bar.
    Object& sliderObject = uiRect(scene, "Slider", p, {0, 1}, {20, -170}, {220, 48});
    // Invisible, but it gives the whole touch area something for the pointer to hit.
    sliderObject.addComponent<UiImage>().colour = Colour::clear();
    Object& bar = uiRect(scene, "Bar", sliderObject.transform(), {0, 0.5f}, {0, 0}, {220, 10});
    UiImage& barImage = bar.addComponent<UiImage>();
    barImage.colour = UiTheme::panelRaised;
    barImage.cornerRadius = 5;
    // The bar and the fill ignore the pointer, so that it reaches the slider object behind them.
    barImage.raycastTarget = false;
    // Starts without any size, because the slider lays it out through fillRect.
    Object& fill = uiRect(scene, "Fill", bar.transform(), {0, 0}, {0, 0}, {0, 0});
    UiImage& fillImage = fill.addComponent<UiImage>();
    fillImage.colour = UiTheme::accent;
    fillImage.cornerRadius = 5;
    fillImage.raycastTarget = false;
    Slider& slider = sliderObject.addComponent<Slider>();
    slider.fillRect = *fill.getComponent<UiRect>();
    // Set after fillRect is linked, so that the starting value shows in the bar.
    slider.setValue(0.5f);

    Object& toggleObject = uiRect(scene, "Toggle", p, {0, 1}, {260, -170}, {48, 48});
    toggleObject.addComponent<UiImage>().colour = UiTheme::panelRaised;
    // An inset of 10 centres the 28-unit mark in the 48-unit box: (48 - 28) / 2.
    Object& check = uiRect(scene, "Check", toggleObject.transform(), {0, 1}, {10, -10}, {28, 28});
    UiImage& checkImage = check.addComponent<UiImage>();
    checkImage.colour = UiTheme::accent;
    checkImage.cornerRadius = 4;
    Toggle& toggle = toggleObject.addComponent<Toggle>();
    toggle.graphic = checkImage;
    // Comes after the graphic is linked, so that the mark matches the state from the start.
    toggle.setIsOn(true);

    Object& gauge = uiRect(scene, "Gauge", p, {0, 1}, {20, -234}, {56, 56});
    UiImage& gaugeImage = gauge.addComponent<UiImage>();
    gaugeImage.colour = UiTheme::accent;
    gaugeImage.type = ImageType::Filled;
    gaugeImage.fillMethod = FillMethod::Radial360;
    // The label below spells out 70 % as fixed text, so change both together.
    gaugeImage.setFillAmount(0.7f);
    // The disc gives the radial fill a round outline; the image's own rectangle is square.
    gaugeImage.sprite = discSprite();
    label(scene, "Gauge label", p, {92, -238}, {240, 48}, "Radial fill 70 %", 17).colour = UiTheme::textDim;
}

}  // namespace

void build(Scene& scene) {
    buildWorld(scene);
    buildInterface(scene);
}

}  // namespace showcase
