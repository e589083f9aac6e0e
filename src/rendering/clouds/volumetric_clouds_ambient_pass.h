#pragma once

#include "engine/render/cube_atlas.h"
#include "engine/render/feature_pass.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"

#include <array>

namespace Korvath {

/// The clouds' ambient light: the scene's sky, without the sun disc, drawn into a 16 x 16 cube
/// with mips each frame and bound to the clouds material as "_VolumetricCloudsAmbientProbe".
class VolumetricCloudsOrvel::VolumetricCloudsAmbientPass final : public engine::FeaturePass {
  public:
    static constexpr const char* profilerTag = "Volumetric Clouds Ambient Probe";
    static constexpr int kProbeSize = 16;

    explicit VolumetricCloudsAmbientPass(engine::MaterialPtr material);

    engine::MaterialPtr cloudsMaterial;
    engine::TexturePtr probeColorHandle;
    std::array<engine::RendererListHandle, 6> rendererListHandles{};
    std::array<mat4, 6> skyViewMatrices{};

    struct PassData {
        engine::MaterialPtr cloudsMaterial;
        engine::MaterialPtr skyMaterial;  ///< the scene's skybox
        engine::TexturePtr probeColor;
        vec3 cameraPositionWS{0.0f};
        vec4 cameraScreenParams{0.0f}, cameraScreenSize{0.0f};
        mat4 worldToCameraMatrix{1.0f}, projectionMatrix{1.0f}, viewProjection{1.0f},
            inverseViewProjection{1.0f};
        const std::array<engine::RendererListHandle, 6>* rendererListHandles = nullptr;
        std::array<mat4, 6>* skyViewMatrices = nullptr;
        engine::CubeAtlas* atlas = nullptr;  ///< the faces side by side, then copied into the cube
        bool bindProbe = false;
    };

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    void dispose() override;

    /// The capture; under the graph the skybox comes through its renderer lists, else it is drawn
    /// directly with the face's camera values.
    static void ExecutePass(const PassData& data, engine::CommandList& cmd,
                            engine::RenderGraphContext* graph);

  private:
    void allocate(const engine::CameraFrame& frame);
    void fillData(PassData& d, const engine::CameraFrame& frame);
    engine::CubeAtlas atlas_;
};

}  // namespace Korvath
