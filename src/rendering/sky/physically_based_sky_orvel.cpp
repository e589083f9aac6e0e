/*
 * Decides for each camera which sky passes run and hands them their inputs. create() builds the
 * two materials and the passes together; addRenderPasses() does nothing more than note the scene
 * and volume stack until the materials exist, then reads the volumes, settles the skybox through
 * UpdateSkySettings() and queues what the camera needs. The passes are long-lived objects whose
 * fields are refilled before they are queued. The environment and volume stack are borrowed
 * pointers kept between calls, which lets create() put the skybox back when the feature is
 * inactive.
 */
#include "rendering/sky/physically_based_sky_orvel.h"

#include "engine/render/feature_renderer.h"
#include "rendering/sky/ambient_probe_pass.h"
#include "rendering/sky/atmospheric_scattering_pass.h"
#include "rendering/sky/fog.h"
#include "rendering/sky/physically_based_sky.h"
#include "rendering/sky/sky_post_pass.h"
#include "rendering/sky/sky_pre_pass.h"
#include "rendering/sky/sky_shaders.h"
#include "rendering/sky/sky_view_lut_pass.h"

namespace Korvath {

namespace {
struct Ids {
    engine::PropertyId dynamicSky{PhysicallyBasedSkyOrvel::k_DynamicAmbientProbeKeywordName};
    engine::PropertyId lowRes{PhysicallyBasedSkyOrvel::k_AtmosphericScatteringLowResolutionKeywordName};
    static const Ids& get() {
        static const Ids ids;
        return ids;
    }
};

// Compares handles, not just names: a shader counts only if it is the one find() returns for that
// name now. A null shader gives false.
bool isShader(const engine::ShaderPtr& shader, const char* name) {
    return shader && shader == engine::Shader::find(name);
}
}  // namespace

PhysicallyBasedSkyOrvel::PhysicallyBasedSkyOrvel() : RenderFeature("PhysicallyBasedSkyOrvel") {
    // Has to come before the two lookups, which go by registered name.
    registerSkyShaders();
    m_Shader = engine::Shader::find(k_PbrSkyShaderName);
    m_LutShader = engine::Shader::find(k_PbrSkyLutShaderName);
}

// Defined here because the header only forward-declares the pass classes, and unique_ptr needs the
// complete types to delete them.
PhysicallyBasedSkyOrvel::~PhysicallyBasedSkyOrvel() = default;

void PhysicallyBasedSkyOrvel::switchedOffSetup() {
    if (!environment) return;
    const VisualEnvironment* ve = volumeStack ? &volumeStack->get<VisualEnvironment>() : nullptr;
    // The custom material wins only if the volume is active, the type is Custom and a material is
    // set; otherwise the fallback goes in, even when that is null.
    bool custom = ve && ve->IsActive() && ve->skyType.value == int(VisualEnvironment::SkyType::Custom) &&
                  ve->customSkyMaterial.value;
    environment->skybox = custom ? ve->customSkyMaterial.value : m_FallbackSkyMaterial;
    environment->customReflection = nullptr;
    environment->defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
    // The dynamic-sky keyword is a global of the renderer, which this feature reaches only
    // through its passes; switched off, it queues none, so that keyword stays off.
}

void PhysicallyBasedSkyOrvel::create() {
    // Without both shaders nothing is touched, so on a first set-up the materials stay null and
    // addRenderPasses() returns early.
    if (!isShader(m_Shader, k_PbrSkyShaderName) || !isShader(m_LutShader, k_PbrSkyLutShaderName)) return;
    if (!isActive()) {
        switchedOffSetup();
        return;
    }
    // A repeated set-up replaces the materials; the earlier ones go when their last user lets go.
    m_PbrSkyMaterial = engine::Material::create(m_Shader, k_PbrSkyMaterialName);
    m_PbrSkyLUTMaterial = engine::Material::create(m_LutShader, k_PbrSkyLutShaderName);
    // Passes are made once and reused by later set-ups, hence the assignments at the end that move
    // a surviving pass over to the new materials.
    if (!m_PBSkyPrePass)
        m_PBSkyPrePass = std::make_unique<PBSkyPrePass>(m_PbrSkyMaterial, m_CelestialBodyData);
    if (!m_SkyViewLUTPass)
        m_SkyViewLUTPass = std::make_unique<SkyViewLUTPass>(m_PbrSkyLUTMaterial, m_CelestialBodyData);
    if (!m_AtmosphericScatteringPass)
        m_AtmosphericScatteringPass = std::make_unique<AtmosphericScatteringPass>(m_PbrSkyLUTMaterial);
    if (!m_AmbientProbePass)
        m_AmbientProbePass = std::make_unique<AmbientProbePass>(m_VolumetricCloudsMaterial);
    if (!m_PBSkyPostPass) m_PBSkyPostPass = std::make_unique<PBSkyPostPass>();
    m_PBSkyPrePass->material = m_PbrSkyMaterial;
    m_PBSkyPrePass->lutMaterial = m_PbrSkyLUTMaterial;
    m_SkyViewLUTPass->lutMaterial = m_PbrSkyLUTMaterial;
    m_AtmosphericScatteringPass->lutMaterial = m_PbrSkyLUTMaterial;
}

// Gives null when the material is unset or uses another shader, so the probe pass is not handed a
// material it was not meant for.
engine::MaterialPtr PhysicallyBasedSkyOrvel::ValidateCloudsMaterial() const {
    if (m_VolumetricCloudsMaterial && isShader(m_VolumetricCloudsMaterial->shader(), k_CloudsShaderName))
        return m_VolumetricCloudsMaterial;
    return nullptr;
}

void PhysicallyBasedSkyOrvel::addRenderPasses(engine::FeatureRenderer& renderer, engine::CameraFrame& frame) {
    volumeStack = &renderer.volumeStack();
    // A frame without an environment keeps the last one known. This and the volume stack are
    // stored before the early return, so set-up finds them even if no pass is queued.
    if (frame.environment) environment = frame.environment;
    if (!m_PbrSkyMaterial || !m_PbrSkyLUTMaterial || !frame.camera ||
        frame.cameraType == engine::CameraType::Preview)
        return;
    const PhysicallyBasedSky& sky = volumeStack->get<PhysicallyBasedSky>();
    const VisualEnvironment& ve = volumeStack->get<VisualEnvironment>();
    const Fog& fog = volumeStack->get<Fog>();
    bool isPbrSky = ve.IsActive() && ve.skyType.value == int(VisualEnvironment::SkyType::PhysicallyBased);
    bool low = m_Precomputation == PrecomputationQualityMode::Low;

    m_PBSkyPrePass->pbrSky = &sky;
    m_PBSkyPrePass->visualEnvironment = &ve;
    m_PBSkyPrePass->fog = &fog;
    m_SkyViewLUTPass->pbrSky = &sky;
    m_SkyViewLUTPass->visualEnvironment = &ve;
    m_SkyViewLUTPass->halfResolutionLuts = low;
    m_AtmosphericScatteringPass->pbrSky = &sky;
    m_AtmosphericScatteringPass->visualEnvironment = &ve;
    m_AtmosphericScatteringPass->fog = &fog;

    const Ids& id = Ids::get();
    // The keyword is needed on both materials: the pre-pass makes the lookup material's keywords
    // match the sky material's, so one set only on the lookup material would be removed there.
    // With another sky type the pre-pass is not queued and the direct setting below stands.
    if (isPbrSky) m_PbrSkyMaterial->setKeyword(id.lowRes, low);
    m_PbrSkyLUTMaterial->setKeyword(id.lowRes, low);

    // The skybox is settled first: the environment cube below captures it, this frame included.
    UpdateSkySettings(isPbrSky, ve);
    bool reflection = frame.cameraType == engine::CameraType::Reflection;
    // Active fog is enough by itself, so the scattering pass can run without a physically based
    // sky.
    bool scattering = (isPbrSky && sky.atmosphericScattering.value) || fog.IsActive();
    if (isPbrSky) {
        renderer.enqueuePass(*m_PBSkyPrePass);
        m_SkyViewLUTPass->celestialBodyData = m_PBSkyPrePass->celestialBodyData;
        renderer.enqueuePass(*m_SkyViewLUTPass);
    }
    if (scattering && !reflection) renderer.enqueuePass(*m_AtmosphericScatteringPass);
    renderer.enqueuePass(*m_PBSkyPostPass);
    bool dynamic = ve.skyAmbientMode.value == VisualEnvironment::SkyAmbientMode::Dynamic;
    // Reads the skybox after UpdateSkySettings() has chosen it; with none there is nothing to
    // capture. Reflection cameras do not capture either.
    bool probe = dynamic && !reflection && frame.environment && frame.environment->skybox;
    if (probe) {
        m_AmbientProbePass->visualEnvironment = &ve;
        m_AmbientProbePass->cloudsMaterial = ValidateCloudsMaterial();
        m_AmbientProbePass->isPbrSky = isPbrSky;
        renderer.enqueuePass(*m_AmbientProbePass);
    }
    // The renderer's globals are reached through the passes: the clean-up pass leaves the keyword
    // as this camera decided, the probe pass switches it on for its capture.
    m_PBSkyPostPass->dynamicAmbientSky = probe;
}

// The physically based and custom skies are reassigned on each call, the fallback only when the
// type changes. Going from Custom to a type without its own branch puts the fallback in once; the
// next call sees the same type and leaves the skybox alone. Custom without a material takes the
// fallback route too.
void PhysicallyBasedSkyOrvel::UpdateSkySettings(bool isPbrSky, const VisualEnvironment& ve) {
    int skyType = ve.skyType.value;
    bool hasCustom = ve.customSkyMaterial.value != nullptr;
    VisualEnvironment::SkyAmbientMode mode = ve.skyAmbientMode.value;
    if (environment) {
        // Only the switch away from Dynamic resets the reflection source; later calls in the same
        // mode leave it as it is.
        if (mode != VisualEnvironment::SkyAmbientMode::Dynamic && mode != lastSkyAmbientMode) {
            environment->customReflection = nullptr;
            environment->defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
        }
        if (isPbrSky)
            environment->skybox = m_PbrSkyMaterial;
        else if (skyType == int(VisualEnvironment::SkyType::Custom) && hasCustom)
            environment->skybox = ve.customSkyMaterial.value;
        else if (skyType != lastSkyType)
            environment->skybox = m_FallbackSkyMaterial;
    }
    // Stored last, since the comparisons above need the previous values.
    lastSkyType = skyType;
    lastSkyAmbientMode = mode;
}

// Leaves the pass objects in place but drops the feature's materials, so addRenderPasses() queues
// nothing until create() has run again.
void PhysicallyBasedSkyOrvel::dispose() {
    if (m_SkyViewLUTPass) m_SkyViewLUTPass->dispose();
    if (m_AmbientProbePass) m_AmbientProbePass->dispose();
    m_PbrSkyMaterial.reset();
    m_PbrSkyLUTMaterial.reset();
}

}  // namespace Korvath
