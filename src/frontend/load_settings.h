#pragma once

#include "engine/core/handle.h"
#include "engine/gpu/material.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace Korvath {

/// Applies the saved settings in the garage and in every race scene: graphics quality (engine
/// level, fog, skybox, reflection probe, camera anti-aliasing), trees, music volume, place
/// badges and the three post effects. The settings menu calls it to apply a change at once.
class Load_Settings : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> music;
    /// Skybox of the two lowest quality levels; without it only the engine level is applied.
    engine::MaterialPtr skyBox;
    float reflectionIntensityLow = 1.0f;
    float reflectionIntensityDefault = 0.0f;  // the scene's probe intensity, captured at start
    std::vector<engine::Ref<engine::Object>> trees;

    void Set_QualityLevel(int level);
    void Set_MotionBlur(bool enabled);
    void Set_DepthOfField(bool enabled);
    void Set_SSR(bool enabled);
    void Update_MusicVolume(float volume);

    void start() override;

  private:
    void hideTrees();
    void setAntiAliasing(int level);
    template <typename T>
    void setOverride(bool enabled, const char* what);
};

}  // namespace Korvath
