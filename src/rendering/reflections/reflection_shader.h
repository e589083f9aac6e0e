#pragma once

#include "engine/gpu/material.h"
#include "engine/gpu/property_id.h"

namespace Korvath {

/// Passes of the reflection shader.
namespace ssr_pass {
inline constexpr int kApproximationTrace = 0;      ///< source copy into the reduced reflection colour
inline constexpr int kApproximationComposite = 1;  ///< reflection colour added onto the camera colour
inline constexpr int kHits = 2;                    ///< ray hits into the hit target
inline constexpr int kResolve = 3;                 ///< camera colour shaded with the hits
inline constexpr int kAccumulate = 4;              ///< blended with the reprojected history
}  // namespace ssr_pass

/// Names the reflection shader reads: the G-buffer globals, the back-face depth and the
/// accumulation's targets, the material values and keywords.
struct ReflectionIds {
    engine::PropertyId gBuffer0{"_GBuffer0"};  // albedo rgb (sRGB storage)
    engine::PropertyId gBuffer1{"_GBuffer1"};  // specular colour rgb, smoothness
    engine::PropertyId gBuffer2{"_GBuffer2"};  // world normal * 0.5 + 0.5, smoothness
    engine::PropertyId backDepth{"_CameraBackDepthTexture"};
    engine::PropertyId hitTexture{"_ScreenSpaceReflectionHitTexture"};
    engine::PropertyId historyTexture{"_ScreenSpaceReflectionHistoryTexture"};

    engine::PropertyId stepSize{"_StepSize"};
    engine::PropertyId stepSizeMultiplier{"_StepSizeMultiplier"};
    engine::PropertyId maxStep{"_MaxStep"};
    engine::PropertyId intensity{"_Intensity"};
    engine::PropertyId minSmoothness{"_MinSmoothness"};
    engine::PropertyId fadeSmoothness{"_FadeSmoothness"};
    engine::PropertyId edgeFade{"_EdgeFade"};
    engine::PropertyId thickness{"_Thickness"};
    engine::PropertyId downSample{"_DownSample"};
    engine::PropertyId accumulationFactor{"_AccumulationFactor"};

    // Camera values of the frame being traced, set with the ones above.
    engine::PropertyId projection{"_SsrProjection"};
    engine::PropertyId inverseProjection{"_SsrInverseProjection"};
    engine::PropertyId worldToView{"_SsrWorldToView"};
    engine::PropertyId viewToWorld{"_SsrViewToWorld"};
    engine::PropertyId previousViewProjection{"_SsrPreviousViewProjection"};
    engine::PropertyId frameParams{"_SsrFrameParams"};  // frame index, history valid, display-encoded, 0

    engine::PropertyId colourMipmapsKeyword{"_SSR_APPROX_COLOR_MIPMAPS"};
    engine::PropertyId backFaceKeyword{"_BACKFACE_ENABLED"};

    static const ReflectionIds& get() {
        static const ReflectionIds ids;
        return ids;
    }
};

/// Defines "Hidden/Lighting/ScreenSpaceReflection" (idempotent).
void registerReflectionShader();
/// A material of the reflection shader, as the designers set on the feature.
engine::MaterialPtr createReflectionMaterial();

}  // namespace Korvath
