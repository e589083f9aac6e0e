#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/gpu/texture.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_pass.h"

#include <vector>

namespace engine {

class Light;
class RendererComponent;
class Scene;
class RenderEnvironment;

/// A light the camera sees this frame, with its values already in linear units.
struct VisibleLight {
    Light* light = nullptr;
    LightType type = LightType::Directional;
    vec3 colour{0.0f};     // linear, times intensity
    vec3 position{0.0f};   // world, metres
    vec3 direction{0.0f};  // the way the light travels (forward)
    float range = 0.0f;
    float spotAngle = 0.0f;
};

/// Everything a pass needs to know about the camera being drawn. Written by the renderer; passes
/// read it, and sources may edit the fields marked so in collectPasses.
struct CameraFrame {
    Camera* camera = nullptr;
    Scene* scene = nullptr;
    RenderEnvironment* environment = nullptr;
    CameraType cameraType = CameraType::Game;
    bool plain = false;  // the plain renderer: no features, no post

    ivec2 size{1, 1};              // render resolution of the colour target in pixels
    ivec2 outputSize{1, 1};        // pixels of the camera's output rectangle
    glm::ivec4 outputViewport{0};  // x, y, w, h on the output target (screen or target texture)
    bool hdr = true;
    bool postProcessing = true;
    AntiAliasing antiAliasing = AntiAliasing::None;
    TaaQuality taaQuality = TaaQuality::High;
    TextureFormat colourFormat = TextureFormat::RGBA16F;

    /// The camera colour target. Post steps may replace it with the result they produce.
    TexturePtr colour;
    /// True once `colour` holds display-encoded (tone-mapped, gamma) values; the final blit then
    /// copies it as it is. A post processor that tone maps sets it.
    bool displayEncoded = false;
    /// Set by the renderer when the last post step may draw the finished picture straight onto
    /// the camera's output (`outputTarget` at `outputViewport`) instead of into a texture that the
    /// final blit copies there: the render size is the output size, the camera is opaque and no
    /// pass is queued between post-processing and the blit. A full-screen pass the less.
    bool postMayPresent = false;
    RenderTargetSetup outputTarget;
    /// True once a post step has drawn onto the output; the final blit is then left out.
    bool presented = false;
    TexturePtr depthAttachment;  // depth buffer the geometry draws with (not sampleable while bound)
    TexturePtr depthTexture;     // _CameraDepthTexture, when asked for
    TexturePtr normalsTexture;   // _CameraNormalsTexture, when asked for
    TexturePtr motionVectors;    // _MotionVectorTexture, when asked for
    TexturePtr opaqueColour;     // _CameraOpaqueTexture, when asked for

    vec3 position{0.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    mat4 view{1.0f};                // world to view (looks along -z)
    mat4 projection{1.0f};          // without jitter
    mat4 jitteredProjection{1.0f};  // what geometry draws with
    mat4 viewProjection{1.0f};      // jittered projection x view
    mat4 nonJitteredViewProjection{1.0f};
    mat4 inverseViewProjection{1.0f};
    mat4 previousViewProjection{1.0f};  // last frame's non-jittered
    bool hasPreviousFrame = false;
    /// Sub-pixel offset in pixels (sources set it in collectPasses for temporal anti-aliasing).
    vec2 jitter{0.0f};
    /// Linear multiplier before tone mapping (settings volumes set it in collectPasses).
    float postExposure = 1.0f;

    int mainLightIndex = -1;  // into visibleLights, -1 for none
    std::vector<VisibleLight> visibleLights;
    std::vector<RendererComponent*> visibleRenderers;
    PassRequirements requirements;
    long frameIndex = 0;
    /// The device's tiles and the threads that shade them (DeviceCaps::tileSize), 0 when unknown.
    int tileSize = 0;
    int tileThreads = 0;

    const VisibleLight* mainLight() const {
        return mainLightIndex >= 0 ? &visibleLights[static_cast<std::size_t>(mainLightIndex)] : nullptr;
    }
};

}  // namespace engine
