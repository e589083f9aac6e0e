#pragma once

#include "engine/gpu/texture.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

enum class ReflectionProbeMode { Baked, Realtime };

/// A cube capture of the scene around its object. Renderers inside its box reflect it instead of
/// the scene's default reflection. Baked probes capture once (or when asked); realtime probes
/// capture every `refreshInterval` frames.
class ReflectionProbe : public Component {
  public:
    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    float intensity = 1.0f;
    vec3 size{20.0f, 20.0f, 20.0f};  // influence box in metres around the object
    int resolution = 128;
    float nearClip = 0.3f;
    float farClip = 500.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    int refreshInterval = 1;  // realtime: frames between captures
    /// A cube set by hand; when set, nothing is captured.
    TexturePtr customCube;

    /// Asks for a capture at the next render.
    void requestCapture() { captureRequested_ = true; }
    bool captureRequested() const { return captureRequested_; }
    void captureDone(TexturePtr cube) {
        captured_ = std::move(cube);
        captureRequested_ = false;
    }
    /// The cube lit shaders sample: the custom cube or the last capture.
    TexturePtr texture() const { return customCube ? customCube : captured_; }
    Bounds worldBounds() const;
    int framesSinceCapture = 0;

  private:
    TexturePtr captured_;
    bool captureRequested_ = true;
};

}  // namespace engine
