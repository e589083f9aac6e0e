#pragma once

#include "engine/render/band_layout.h"
#include "engine/render/camera_histories.h"
#include "engine/render/feature_pass.h"
#include "rendering/clouds/volumetric_clouds.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"

#include <array>
#include <cstdint>

namespace engine {
class Light;
class ColourAdjustments;
}  // namespace engine

namespace Korvath {

/// Per camera: turns the cloud settings, the sun, the camera and the wind clock into the clouds
/// material's state; traces the clouds at reduced size; lays them over the camera colour;
/// optionally writes them into the scene depth; and steadies them over frames against a history.
class VolumetricCloudsOrvel::VolumetricCloudsPass final : public engine::FeaturePass {
  public:
    VolumetricCloudsPass(engine::MaterialPtr material, float resolutionScale);

    // Handed over by the feature every frame.
    VolumetricClouds* cloudsVolume = nullptr;
    const engine::ColourAdjustments* colorAdjustments = nullptr;
    CloudsRenderMode renderMode = CloudsRenderMode::BlitTexture;
    float resolutionScale = 0.5f;
    CloudsUpscaleMode upscaleMode = CloudsUpscaleMode::Bilinear;
    bool dynamicAmbientProbe = false;
    bool resetWindOnStart = false;
    bool outputDepth = false;
    bool outputToSceneDepth = false;
    bool sunAttenuation = false;
    bool denoiseClouds = false;
    engine::MaterialPtr cloudsMaterial;

    // Targets. `historyHandle` is the history of the camera being drawn: each camera keeps its
    // own, so that switching cameras blends nothing of another view.
    engine::TexturePtr cloudsColorHandle, cloudsDepthHandle, accumulateHandle, historyHandle,
        cameraTempDepthHandle;
    /// Where the march runs when the device shades tiles on threads and the lighting target has
    /// too few of them: the target's rows in bands side by side, copied into it afterwards.
    engine::BandLayout bands;
    engine::TexturePtr stripColorHandle, stripDepthHandle;
    /// Whether `historyHandle` holds this camera's previous frame (false on its first frame, after
    /// a frame it was not drawn, or after a resize): the blend then takes this frame alone.
    bool historyValid = false;
    bool fastCopy = true;
    /// Cameras whose history is kept (one a live camera that has been drawn).
    std::size_t historyCount() const { return histories_.size(); }

    // Material state.
    engine::TexturePtr customLutPresetMap;
    std::array<vec4, 64> customLutColorArray{};
    bool prevIsPlaying = false;
    float prevTotalTime = -1.0f;
    float verticalShapeOffset = 0.0f;    ///< m
    float verticalErosionOffset = 0.0f;  ///< m
    vec2 windVector{0.0f};               ///< m

    /// The clock the wind follows; by default the camera's world time (scaled, so it stops in
    /// pause). Tests may replace it.
    float (*clock)(const engine::CameraFrame& frame) = nullptr;

    void UpdateClouds(const engine::Light* mainLight, const engine::CameraFrame& frame);
    void UpdateMaterialProperties(const engine::CameraFrame& frame);
    void SetupAmbientProbeIfNeeded(engine::Material& m, const engine::CameraFrame& frame);
    void PrepareCustomLutData(const VolumetricClouds& volume);
    static float GetCloudNearPlane(float x, float y, float z, float lowerRadius, float upperRadius);
    static vec2 IntersectSphere(float sphereRadius, float cosChi, float radialDistance,
                                float rcpRadialDistance);
    static vec4 sunColour(const engine::Light* light);
    static float planetRadius(float earthCurvature);

    void setup(engine::RenderContext& context) override;
    /// The gather, the composite, the depth and the temporal blend; the march ran earlier
    /// (TracePass), and waiting for it (which reading its strip does) comes only now.
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    void dispose() override;

    /// The march's part of a frame, for TracePass: brings the material up to date and traces.
    void executeTrace(engine::RenderContext& context, engine::CommandList& cmd);
    void recordTrace(engine::RenderGraph& graph, engine::RenderGraphFrame& frame);

    /// What the draws of one frame need, identical for both paths.
    struct PassData {
        engine::MaterialPtr cloudsMaterial;
        engine::TexturePtr cameraColor, sceneDepth, cloudsColor, cloudsDepth, accumulate, history,
            cameraTempDepth;
        engine::BandLayout bands;
        engine::TexturePtr stripColor, stripDepth;  ///< when `bands` is active
        bool outputDepth = false;
        bool outputToSceneDepth = false;
        bool denoiseClouds = false;
        bool historyValid = false;
        bool canCopy = false;
        bool immediate = true;
    };
    static void ExecuteTrace(const PassData& data, engine::CommandList& cmd);
    /// The draws of the march into the bound target: the lighting target, or the strip's bands.
    static void DrawTrace(const PassData& data, engine::CommandList& cmd);
    /// Draws the strip's bands into the bound lighting (and depth) target.
    static void GatherBands(const PassData& data, engine::CommandList& cmd);
    /// With bands, binds the lighting (and depth) target and gathers the strip into it.
    static void ExecuteGather(const PassData& data, engine::CommandList& cmd);
    static engine::RenderTargetSetup traceTarget(const engine::TexturePtr& colour,
                                                 const engine::TexturePtr& depth);
    static void ExecuteComposite(const PassData& data, engine::CommandList& cmd);

  private:
    struct CameraHistory {
        engine::TexturePtr texture;
        long lastFrame = -2;  // the renderer's frame index it was last written
        bool valid = false;   // it held the previous frame when this frame began
    };
    void selectHistory(const engine::CameraFrame& frame, const engine::TextureDesc& desc);
    void allocateTargets(const engine::CameraFrame& frame, bool graphPath);
    void bindTargets(engine::CommandList& cmd);
    void fillData(PassData& d, const engine::CameraFrame& frame, bool graphPath) const;
    /// Points the material at this frame's targets and the camera's depth.
    void bindMaterial(const engine::CameraFrame& frame);
    long frameCounter_ = 0;
    bool lutUploaded_ = false;
    engine::CameraHistories<CameraHistory> histories_;
};

/// The clouds' march, queued after the depth pre-pass and ahead of the opaques: it reads only the
/// scene's depth and the sky, so a software rasteriser's threads march the clouds while the issuing
/// thread bins the opaques, where after them they had the threads to themselves. The composite
/// stays with VolumetricCloudsPass, after the opaques.
class VolumetricCloudsOrvel::VolumetricCloudsTracePass final : public engine::FeaturePass {
  public:
    explicit VolumetricCloudsTracePass(VolumetricCloudsPass& clouds);
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;

  private:
    VolumetricCloudsPass& clouds_;
};

}  // namespace Korvath
