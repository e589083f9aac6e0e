/*
 * Paints skies and lights scenes with them. A painting is made from a preset, kept in a
 * process-wide cache behind a mutex, and then turned into a cube texture, a skybox material and
 * the settings of a scene's render environment.
 */
#include "content/look/scene_sky.h"

#include "engine/render/light.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <map>
#include <mutex>

namespace content {

namespace {

// Keyed by preset name alone: a preset with changed values but an old name gets the earlier
// painting. Entries are not removed.
struct SkyCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const PaintedSky>> painted;
};

SkyCache& cache() {
    static SkyCache c;
    return c;
}

// Presets hold linear colours, while the environment's fog and the light are given gamma-encoded
// ones.
engine::Colour gammaColour(const engine::vec3& linear) {
    return engine::Colour(linear.r, linear.g, linear.b).gamma();
}

}  // namespace

std::shared_ptr<const PaintedSky> paintedSky(const SkyPreset& preset) {
    SkyCache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        auto it = c.painted.find(preset.name);
        if (it != c.painted.end()) return it->second;
    }
    // Painted outside the lock, so lookups of other skies need not wait. Two threads may paint the
    // same sky at once; emplace then keeps the first and both get that one.
    auto sky = std::make_shared<PaintedSky>();
    sky->preset = preset;
    sky->image = paintSky(preset, kSkyFaceSize);
    sky->ambient = ambientFromSky(sky->image);
    std::lock_guard lock(c.mutex);
    return c.painted.emplace(preset.name, std::move(sky)).first->second;
}

engine::MaterialPtr skyboxMaterial(const PaintedSky& sky) {
    engine::builtin::registerShaders();
    const auto& ids = engine::ShaderIds::get();
    auto m = engine::Material::create(engine::Shader::find(engine::builtin::kSkyboxCube),
                                      sky.preset.name + " Sky");
    m->setTexture(ids.cubeMap, skyCubeTexture(sky.image, sky.preset.name + " Sky"));
    m->setFloat(ids.exposure, 1.0f);
    return m;
}

void applySky(engine::Scene& scene, const PaintedSky& sky, engine::Light* sun) {
    const SkyPreset& p = sky.preset;
    auto& env = scene.extension<engine::RenderEnvironment>();
    env.skybox = skyboxMaterial(sky);
    env.defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
    env.ambientProbe = sky.ambient;
    env.ambientIntensity = p.ambient;
    env.reflectionIntensity = 1.0f;
    // Zero density, as in the garage sky, turns the fog off.
    env.fog = p.fogDensity > 0.0f;
    env.fogMode = engine::FogMode::ExponentialSquared;
    env.fogColour = gammaColour(p.fogColour);
    env.fogDensity = p.fogDensity;
    // Without a light, the environment's sun stays as it was. With one, an azimuth of 120 becomes
    // a yaw of 300, facing away from the sun.
    if (!sun) return;
    env.sun = *sun;
    // The light travels from the sun toward the ground.
    sun->transform().setEulerAngles(engine::vec3(p.sunElevation, p.sunAzimuth + 180.0f, 0.0f));
    sun->colour = gammaColour(p.sunColour);
    sun->intensity = p.sunIntensity;
}

}  // namespace content
