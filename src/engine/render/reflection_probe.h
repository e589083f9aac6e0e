#pragma once

#include "engine/gpu/texture.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

enum class ReflectionProbeMode { Baked, Realtime };
/// How a capture spreads over frames: all six faces in one frame, or one face a frame (the cube
/// is filtered and shown once the sixth is done).
enum class ReflectionProbeTimeSlicing { AllFacesAtOnce, IndividualFaces };

/// A cube capture of the scene around its object: skybox and opaque geometry of the layers in
/// `cullingMask`, in HDR, its mips pre-filtered by roughness so rough surfaces reflect it blurred.
/// Renderers inside its box reflect it instead of the scene's default reflection. Baked probes
/// capture once and again when asked; realtime probes every `refreshInterval` frames.
class ReflectionProbe : public Component {
  public:
    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    ReflectionProbeTimeSlicing timeSlicing = ReflectionProbeTimeSlicing::AllFacesAtOnce;
    float intensity = 1.0f;
    vec3 size{20.0f, 20.0f, 20.0f};  // influence box in metres around the object
    int resolution = 128;            // texels per face side
    float nearClip = 0.3f;           // metres
    float farClip = 500.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    int refreshInterval = 1;  // realtime: frames between captures
    /// A cube set by hand; when set, nothing is captured.
    TexturePtr customCube;

    /// Asks for a capture at the next render.
    void requestCapture() { captureRequested_ = true; }
    bool captureRequested() const { return captureRequested_; }
    /// True when the renderer should capture (or carry on capturing) this frame.
    bool captureDue() const;
    void captureDone(TexturePtr cube) {
        captured_ = std::move(cube);
        captureRequested_ = false;
        framesSinceCapture = 0;
    }
    /// The cube lit shaders sample: the custom cube or the last capture.
    TexturePtr texture() const { return customCube ? customCube : captured_; }
    Bounds worldBounds() const;

    // Renderer side.
    int framesSinceCapture = 0;
    int nextFace = 0;        // the face a time-sliced capture draws next
    TexturePtr captureCube;  // the unfiltered capture the filter reads

  private:
    TexturePtr captured_;
    bool captureRequested_ = true;
};

}  // namespace engine
