#pragma once

#include "engine/render/feature_pass.h"
#include "rendering/sky/physically_based_sky_orvel.h"

#include <array>
#include <cstdint>

namespace Korvath {

/// Owns and draws the sky's lookup tables: multi-scattering, sky view (camera space, every frame),
/// ground irradiance and the three 3D in-scattering tables (air, aerosol, multiple). The large
/// tables are redrawn only when the atmosphere, the planet, the rendering space or the table size
/// changes, or when a table was reallocated.
class PhysicallyBasedSkyOrvel::SkyViewLUTPass final : public engine::FeaturePass {
  public:
    SkyViewLUTPass(engine::MaterialPtr material, const CelestialBodyData& celestialBodyData);

    const PhysicallyBasedSky* pbrSky = nullptr;
    const VisualEnvironment* visualEnvironment = nullptr;
    CelestialBodyData celestialBodyData;
    std::uint32_t m_LastPrecomputationParamHash = 0;
    std::uint32_t m_LastLutDataHash = 0;
    engine::MaterialPtr lutMaterial;
    bool halfResolutionLuts = false;
    engine::TexturePtr multiScatteringLUTHandle;
    engine::TexturePtr skyViewLUTHandle;
    engine::TexturePtr airSingleScatteringHandle;
    engine::TexturePtr aerosolSingleScatteringHandle;
    engine::TexturePtr multipleScatteringHandle;
    engine::TexturePtr groundIrradianceHandle;
    std::array<engine::TexturePtr, 3> lutHandles;
    bool lutDataChanged = false;

    /// Table sizes: the 3D tables are view zenith x (sun zenith x azimuth) x altitude.
    static constexpr engine::ivec2 kMultiScatteringSize{32, 32};
    static constexpr engine::ivec2 kSkyViewSize{256, 144};
    static constexpr engine::ivec2 kGroundIrradianceSize{256, 1};
    static glm::ivec3 tableSize(bool half) {
        return half ? glm::ivec3(64, 512, 16) : glm::ivec3(128, 1024, 32);
    }

    struct PassData {
        engine::MaterialPtr lutMaterial;
        engine::TexturePtr multiScatteringLUT, skyViewLUT, airSingleScattering, aerosolSingleScattering,
            multipleScattering, groundIrradiance;
        bool cameraSpaceSky = false;
        bool precomputedAtmosphericScattering = false;
        bool halfResolutionLuts = false;
        bool precomputationChanged = false;
    };

    bool HasPrecomputationDataChanged();
    std::uint32_t GetLutDataHash() const;
    bool HasLutDataChanged();

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    void dispose() override;
    static void ExecutePass(const PassData& data, engine::CommandList& cmd);

    /// Redraws of the large tables so far (for tests and the loading screen's progress).
    int precomputations = 0;

  private:
    /// Allocation and the table check; true when a table that feeds the large draws is new.
    void allocate();
    void fillData(PassData& data, bool changed) const;
};

}  // namespace Korvath
