#pragma once

#include "engine/core/handle.h"
#include "engine/render/feature_pass.h"
#include "engine/render/light.h"
#include "rendering/clouds/volumetric_clouds.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"

#include <array>

namespace Korvath {

/// Before the camera renders: the clouds' shadow over a square region around the camera, seen
/// from the main light, blurred twice and installed as the main light's cookie, so every lit
/// material darkens under the clouds.
class VolumetricCloudsOrvel::VolumetricCloudsShadowsPass final : public engine::FeaturePass {
  public:
    enum class LightCookieShaderFormat { None = -1, RGB = 0, Alpha = 1, Red = 2 };

    explicit VolumetricCloudsShadowsPass(engine::MaterialPtr material);

    VolumetricClouds* cloudsVolume = nullptr;
    engine::MaterialPtr cloudsMaterial;
    engine::TexturePtr shadowTextureHandle;
    engine::TexturePtr intermediateShadowTextureHandle;
    std::array<vec3, 4> frustumCorners{};
    engine::Ref<engine::Light> targetLight;
    /// Whether the device renders into the 16-bit single-channel format; ours has no such format,
    /// so the packed float map is used.
    bool singleChannelRenderable = false;

    /// Orthographic projection of the unit box centred on the origin.
    static const mat4& s_DirLightProj();
    static LightCookieShaderFormat GetLightCookieShaderFormat(engine::TextureFormat format);

    /// The region in world space: its corner and its right and up corner points.
    struct Region {
        vec3 origin, right, up;
    };
    static Region ComputeRegion(const engine::Light& light, const engine::CameraFrame& frame,
                                float shadowDistance, std::array<vec3, 4>& corners);
    /// World to cookie coordinates in -1..1 over the region, centred on the camera.
    static mat4 WorldToLight(const engine::Light& light, const Region& region, const vec3& cameraPosition);

    void ResetShadowCookie();

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    void dispose() override;

    struct PassData {
        engine::MaterialPtr cloudsMaterial;
        engine::TexturePtr shadowTexture, intermediateShadowTexture;
        mat4 mainLightWorldToLight{1.0f};
        float mainLightCookieTextureFormat = 0.0f;
        vec4 shadowOriginToggle{0.0f}, shadowScale{0.0f};
    };
    static void ExecuteDraws(const PassData& data, engine::CommandList& cmd);
    static void ExecuteGlobals(const PassData& data, engine::CommandList& cmd);

  private:
    void allocate(const engine::CameraFrame& frame);
    /// Steps shared by both paths up to the cookie; false when there is nothing to draw.
    bool prepare(const engine::CameraFrame& frame, PassData& data);
};

}  // namespace Korvath
