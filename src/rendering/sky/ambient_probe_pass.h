#pragma once

#include "engine/render/cube_overlay.h"
#include "engine/render/feature_pass.h"
#include "engine/render/reflection_cube_filter.h"
#include "rendering/sky/physically_based_sky_orvel.h"

#include <array>

namespace Korvath {

/// Draws the current sky into a 128 x 128 cube with mips (sun disc off, clouds over it while the
/// clouds are on, marched at half the faces' resolution), pre-filters it by roughness and installs
/// it as the scene's environment reflection; publishes the cloudless cube as _SkyTexture for the
/// sky-coloured fog. Puts the camera's globals back when done.
class PhysicallyBasedSkyOrvel::AmbientProbePass final : public engine::FeaturePass {
  public:
    static constexpr const char* profilerTag = "Update Environment Reflection";
    static constexpr int reflectionResolution = 128;
    /// Face rotations in cube face order +X, -X, +Y, -Y, +Z, -Z; a face's view is its rotation
    /// times a mirror in z.
    static const std::array<mat4, 6>& skyViews();
    static mat4 faceView(int face);
    static const mat4& skyProjectionMatrix();

    explicit AmbientProbePass(engine::MaterialPtr cloudsMaterial);

    const VisualEnvironment* visualEnvironment = nullptr;
    engine::MaterialPtr cloudsMaterial;
    bool isPbrSky = false;
    engine::TexturePtr probeColorHandle;    ///< the reflection the lit shaders read, filtered
    engine::TexturePtr skyColorHandle;      ///< the sky alone
    engine::TexturePtr captureColorHandle;  ///< sky and clouds, before filtering
    std::array<engine::RendererListHandle, 6> rendererListHandles{};
    std::array<mat4, 6> skyViewMatrices{};

    struct PassData {
        engine::MaterialPtr cloudsMaterial;
        engine::MaterialPtr skyMaterial;  ///< the scene's skybox
        engine::TexturePtr probeColor, skyColor, captureColor;
        engine::ReflectionCubeFilter* filter = nullptr;
        engine::CubeAtlas* atlas = nullptr;
        engine::CubeOverlay* cloudOverlay = nullptr;  ///< the clouds at half the faces' resolution
        vec3 cameraPositionWS{0.0f};
        vec4 cameraScreenParams{0.0f}, cameraScreenSize{0.0f};
        mat4 worldToCameraMatrix{1.0f}, inverseViewProjection{1.0f};
        const std::array<engine::RendererListHandle, 6>* rendererListHandles = nullptr;
        std::array<mat4, 6>* skyViewMatrices = nullptr;
        bool isDynamicAmbientMode = false;
        bool isPbrSky = false;
        bool hasVolumetricClouds = false;
        int skyTextureMipCounts = 0;
    };

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    void dispose() override;
    /// The capture; `graph` draws non-physical skies through its renderer lists, else they are
    /// drawn directly.
    static void ExecutePass(const PassData& data, engine::CommandList& cmd,
                            engine::RenderGraphContext* graph);

  private:
    bool hasCloudLayer(const engine::ShaderGlobals& globals) const;
    void allocate(bool clouds);
    void fillData(PassData& data, const engine::CameraFrame& frame, bool clouds);
    void applyToScene(engine::CameraFrame& frame);
    engine::ReflectionCubeFilter filter_;
    engine::CubeAtlas atlas_;
    engine::CubeOverlay cloudOverlay_;
};

}  // namespace Korvath
