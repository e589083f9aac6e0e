#pragma once

#include "engine/core/colour.h"
#include "engine/core/maths.h"
#include "engine/gpu/texture.h"
#include "engine/scene/component.h"

#include <array>
#include <cstdint>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColour, DepthOnly, Nothing };
enum class CameraType { Game, SceneView, Preview, Reflection };
enum class AntiAliasing { None, Fxaa, Taa };
/// How hard temporal anti-aliasing works, lowest first; each step adds to the one below:
/// - VeryLow: the history clamped to the pixel and its four edge neighbours, reprojected by the
///   pixel's own depth;
/// - Low: reprojected by the nearest depth of those five, so an edge moves with the object in front;
/// - Medium: the whole 3x3 neighbourhood for both, so diagonal edges settle instead of flickering;
/// - High: the history read through a Catmull-Rom filter, which keeps detail sharp under motion
///   where a bilinear read blurs it a little more every frame;
/// - VeryHigh: the history clipped to the neighbourhood's mean and spread in YCoCg (variance
///   clipping), which rejects ghost colours that a per-channel box lets through.
enum class TaaQuality { VeryLow, Low, Medium, High, VeryHigh };

/// A view into the scene. Its object's forward (+z) is where it looks; the view matrix flips z so
/// view space looks along -z, as GL projections expect.
class Camera : public Component {
  public:
    float depth = 0.0f;         // cameras render in increasing depth
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // metres
    float farClip = 1000.0f;    // metres
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in metres
    /// Per-layer cull distances in metres; 0 uses farClip.
    std::array<float, 32> layerCullDistances{};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Colour backgroundColour{0.19f, 0.30f, 0.47f, 1.0f};
    /// Normalised viewport on the target: x, y, width, height in 0..1 (y from the bottom).
    vec4 viewportRect{0, 0, 1, 1};
    /// Render into this texture instead of the screen (render to texture).
    TexturePtr targetTexture;
    CameraType cameraType = CameraType::Game;
    bool hdr = true;
    bool postProcessing = true;
    AntiAliasing antiAliasing = AntiAliasing::None;
    /// Used while `antiAliasing` is `Taa`; kept when the mode changes, for a later switch back.
    TaaQuality taaQuality = TaaQuality::High;
    /// The plain renderer: no features' passes and no post effects (the minimap).
    bool plainRenderer = false;
    /// Shadows are drawn for this camera (quality and camera type permitting).
    bool renderShadows = true;

    /// Pixel size this camera renders at: the target texture's, else the screen's render
    /// resolution, times the viewport rect.
    ivec2 pixelSize(ivec2 screenRenderSize) const;
    float aspect(ivec2 screenRenderSize) const;
    /// World to view (looks along -z).
    mat4 worldToCamera() const;
    /// GL clip-space projection (-1..1 depth) for the aspect.
    mat4 projection(float aspect) const;
    /// The world-space ray through a viewport point (0..1, y up).
    vec3 viewportDirection(const vec2& viewportPoint, float aspect) const;
    /// Projects a world point to viewport coordinates (x, y in 0..1, z the distance in metres).
    vec3 worldToViewportPoint(const vec3& world, float aspect) const;

    // Previous-frame matrices for temporal effects; the renderer writes them after each render.
    mat4 previousViewProjection{1.0f};
    long previousFrameIndex = -1;  ///< the renderer's frame they are from; -1 for none yet
};

/// OpenGL's -1..1 clip depth convention for a texture target. Our device renders textures
/// upright, so this is the identity; kept so capture code states its intent.
mat4 deviceProjection(const mat4& projection, bool renderIntoTexture);

}  // namespace engine
