#pragma once

#include "engine/render/volume_bounds.h"
#include "engine/scene/component.h"

#include <memory>

namespace engine {

class VolumeProfile;

/// A scene component that applies a profile of settings, everywhere (global) or near its bounds
/// (local). Volumes on the same point blend from low to high priority, each by its weight.
class Volume : public Component {
  public:
    std::shared_ptr<VolumeProfile> profile;
    bool isGlobal = true;
    VolumeBounds bounds;
    float blendDistance = 0.0f;  ///< metres outside the bounds over which a local volume fades out
    float weight = 1.0f;         ///< 0..1
    float priority = 0.0f;       ///< higher is laid on later, so it wins

    /// This volume's weight at a world point, 0 where it does not apply.
    float weightAt(const vec3& point) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
