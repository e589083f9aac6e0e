/*
 * Owns the cloud passes and decides, camera by camera, which of them run. create builds the passes
 * once the material has the right shader and refreshes the main pass's settings on later calls;
 * addRenderPasses then hands over the camera's volume settings and enqueues what is needed. Both
 * drive the global clouds keyword: create works from the last camera's settings, and
 * addRenderPasses sets it again for the current one.
 */
#include "rendering/clouds/volumetric_clouds_orvel.h"

#include "engine/render/feature_renderer.h"
#include "engine/render/post_settings.h"
#include "rendering/clouds/cloud_ids.h"
#include "rendering/clouds/volumetric_clouds_ambient_pass.h"
#include "rendering/clouds/volumetric_clouds_pass.h"
#include "rendering/clouds/volumetric_clouds_shadows_pass.h"

namespace Korvath {

bool VolumetricCloudsOrvel::renderingDebugUiOpen = false;

VolumetricCloudsOrvel::VolumetricCloudsOrvel() : RenderFeature("Volumetric Clouds") {}
VolumetricCloudsOrvel::~VolumetricCloudsOrvel() = default;

bool VolumetricCloudsOrvel::isCloudsShader(const engine::Material* m) {
    return m && m->shader() && m->shader()->name() == k_ShaderName;
}

void VolumetricCloudsOrvel::CloudsMaterial(engine::MaterialPtr m) {
    // A material with another shader is ignored and the old one kept, but null is accepted and
    // clears it.
    if (m && !isCloudsShader(m.get())) return;
    material = std::move(m);
}

void VolumetricCloudsOrvel::ResolutionScale(float scale) {
    // 0.1 becomes 0.25 and 2 becomes 1; the main pass receives the value in the next create.
    resolutionScale = std::clamp(scale, 0.25f, 1.0f);
}

void VolumetricCloudsOrvel::setKeyword(bool on) {
    if (globals) globals->setKeyword(CloudIds::get().volumetricClouds, on);
}

void VolumetricCloudsOrvel::create() {
    if (!isCloudsShader(material.get())) return;
    // The blended settings of the last camera decide until the next camera's enqueue.
    const VolumetricClouds* v = nullptr;
    // The stack is null until a first camera has gone through addRenderPasses, which leaves the
    // keyword off.
    if (volumeStack) v = &volumeStack->get<VolumetricClouds>();
    // With the debug UI open, clouds show only if renderingDebugger is set.
    bool debugOk = !renderingDebugUiOpen || renderingDebugger;
    setKeyword(v && v->state.value && debugOk && isActive());

    if (!volumetricCloudsPass)
        volumetricCloudsPass = std::make_unique<VolumetricCloudsPass>(material, resolutionScale);
    volumetricCloudsPass->renderPassEvent = engine::RenderPassEvent::BeforeRenderingTransparents;
    volumetricCloudsPass->resolutionScale = resolutionScale;
    volumetricCloudsPass->upscaleMode = upscaleMode;
    volumetricCloudsPass->dynamicAmbientProbe = ambientProbe == CloudsAmbientMode::Dynamic;
    // Made from the main pass, so that one has to exist first.
    if (!volumetricCloudsTracePass)
        volumetricCloudsTracePass = std::make_unique<VolumetricCloudsTracePass>(*volumetricCloudsPass);
    if (!volumetricCloudsAmbientPass) {
        volumetricCloudsAmbientPass = std::make_unique<VolumetricCloudsAmbientPass>(material);
        // Ahead of the march, which reads it.
        volumetricCloudsAmbientPass->renderPassEvent = engine::RenderPassEvent::AfterRenderingPrePasses + 1;
    }
    if (!volumetricCloudsShadowsPass) {
        volumetricCloudsShadowsPass = std::make_unique<VolumetricCloudsShadowsPass>(material);
        volumetricCloudsShadowsPass->renderPassEvent = engine::RenderPassEvent::BeforeRendering;
    }
}

void VolumetricCloudsOrvel::addRenderPasses(engine::FeatureRenderer& renderer, engine::CameraFrame& frame) {
    // create makes the passes together, so testing the main one covers the others dereferenced
    // below.
    if (!material || !volumetricCloudsPass) return;
    volumeStack = &renderer.volumeStack();
    VolumetricClouds& clouds = renderer.volumeStack().get<VolumetricClouds>();
    const engine::ColourAdjustments& colour = renderer.volumeStack().get<engine::ColourAdjustments>();
    bool on = clouds.state.value && (!renderingDebugUiOpen || renderingDebugger);
    bool probeCamera = frame.cameraType == engine::CameraType::Reflection && reflectionProbe;
    // Set before the camera type is tested, so the keyword follows the settings even for cameras
    // that get no clouds.
    setKeyword(on);
    if (!on) return;
    bool eligible = frame.cameraType == engine::CameraType::Game ||
                    frame.cameraType == engine::CameraType::SceneView || probeCamera;
    if (!eligible) return;

    VolumetricCloudsPass& pass = *volumetricCloudsPass;
    // The settings pointers lead into the renderer's volume stack, which must outlast the passes'
    // use of them.
    pass.cloudsVolume = &clouds;
    pass.colorAdjustments = &colour;
    pass.dynamicAmbientProbe = ambientProbe == CloudsAmbientMode::Dynamic;
    pass.renderMode = preferredRenderMode;
    pass.resetWindOnStart = resetOnStart;
    // Writing scene depth needs the depth output as well, so depthTexture turns on both.
    pass.outputDepth = depthTexture || outputDepth;
    pass.outputToSceneDepth = depthTexture;
    pass.sunAttenuation = sunAttenuation;
    volumetricCloudsShadowsPass->cloudsVolume = &clouds;

    renderer.enqueuePass(*volumetricCloudsTracePass);
    renderer.enqueuePass(pass);
    if (clouds.shadows.value && lightCookieSupport) renderer.enqueuePass(*volumetricCloudsShadowsPass);
    // Reflection cameras get no capture of their own. The event set in create, not the place here,
    // puts this pass ahead of the march.
    if (ambientProbe == CloudsAmbientMode::Dynamic && !probeCamera)
        renderer.enqueuePass(*volumetricCloudsAmbientPass);
}

void VolumetricCloudsOrvel::dispose() {
    // The null checks cover a create that returned early. The pass objects themselves stay, so a
    // later create reuses them.
    if (volumetricCloudsPass) volumetricCloudsPass->dispose();
    if (volumetricCloudsAmbientPass) volumetricCloudsAmbientPass->dispose();
    if (volumetricCloudsShadowsPass) volumetricCloudsShadowsPass->dispose();
}

}  // namespace Korvath
