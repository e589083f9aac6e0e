// The clouds pass's material state: settings, sun, camera and wind clock into the clouds
// material's keywords and values, once per camera and frame before the trace.
#include "engine/core/colour.h"
#include "engine/render/light.h"
#include "engine/render/post_settings.h"
#include "engine/render/render_environment.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "rendering/clouds/cloud_ids.h"
#include "rendering/clouds/volumetric_clouds_pass.h"

#include <cmath>

namespace Korvath {

using engine::PropertyId;

namespace {
constexpr float kEarthRadius = 6378100.0f;  // m
// One divided by 3.6, so 36 km/h becomes 10 m/s.
constexpr float kKmhToMs = 0.277778f;
constexpr float kPi = 3.1415927f;

float worldClock(const engine::CameraFrame& frame) {
    return frame.camera ? float(frame.camera->world().time().time) : 0.0f;
}

// Real seconds since the camera's previous frame, 0 when it has none (a cut, the first frame of
// a scene): the history then holds another view and the blend must not use it.
float frameSeconds(const engine::CameraFrame& frame) {
    if (!frame.hasPreviousFrame || !frame.camera) return 0.0f;
    return frame.camera->world().time().unscaledDeltaTime;
}
}  // namespace

// Shrinks the planet to exaggerate the curve of the cloud layer. Zero or a negative value keeps
// the full radius, 0.5 gives about 3,268,776 m, and 1 or more stops at 2.5 percent, about 159,453
// m, so the radius never reaches zero.
float VolumetricCloudsOrvel::VolumetricCloudsPass::planetRadius(float c) {
    return c < 0.0f ? kEarthRadius : kEarthRadius * (1.0f - 0.975f * std::min(c, 1.0f));
}

// Returns the distances along a ray to its near (x) and far (y) crossings of a sphere centred on
// the origin; a negative distance lies behind the start. `cosChi` is the cosine between the ray
// and the outward direction at the start. From 13 units out, looking straight down at a sphere of
// radius 5, the result is 8 and 18.
vec2 VolumetricCloudsOrvel::VolumetricCloudsPass::IntersectSphere(float sphereRadius, float cosChi,
                                                                  float radialDistance,
                                                                  float rcpRadialDistance) {
    // The squared sine of that angle. Rounding can push it just outside 0 to 1, so it is clamped,
    // and NaN is treated as 1.
    float s = 1.0f - cosChi * cosChi;
    if (s > 1.0f || std::isnan(s)) s = 1.0f;
    if (s < 0.0f) s = 0.0f;
    float d = sphereRadius * rcpRadialDistance;
    float q = d * d - s;
    // The ray's line passes outside the sphere; both values are -1 to mark the miss.
    if (q < 0.0f) return vec2(-1.0f);
    float root = std::sqrt(q);
    return vec2((-cosChi - root) * radialDistance, (root - cosChi) * radialDistance);
}

// Gives the shortest vertical distance from the camera to the cloud layer, with the position
// measured from the planet's centre. Below the layer the upward ray gives the distance to its
// base: 100 m up under a base at 1200 m yields 1100. Above it the downward ray gives the distance
// to its top, and inside the layer that value is negative and becomes 0.
float VolumetricCloudsOrvel::VolumetricCloudsPass::GetCloudNearPlane(float x, float y, float z,
                                                                     float lowerRadius, float upperRadius) {
    float r = std::sqrt(x * x + y * y + z * z);
    vec2 inner = IntersectSphere(lowerRadius, 1.0f, r, 1.0f / r);
    vec2 outer = IntersectSphere(upperRadius, -1.0f, r, 1.0f / r);
    if (inner.y >= 0.0f && inner.x < 0.0f) return inner.y;
    return std::max(outer.x, 0.0f);
}

// Without a light the sun is black. The temperature tint is multiplied in after the conversion to
// linear.
vec4 VolumetricCloudsOrvel::VolumetricCloudsPass::sunColour(const engine::Light* light) {
    if (!light) return vec4(0, 0, 0, 1);
    // Our project works in linear colour: designer colours are gamma encoded.
    engine::Colour c = light->colour.linear();
    vec4 v = c.vec();
    if (light->useColourTemperature) v *= engine::colourTemperatureToRgb(light->colourTemperature).vec();
    return v * light->intensity * kPi;
}

void VolumetricCloudsOrvel::VolumetricCloudsPass::UpdateClouds(const engine::Light* mainLight,
                                                               const engine::CameraFrame& frame) {
    const CloudIds& id = CloudIds::get();
    if (sunAttenuation) cloudsMaterial->setVector(id.sunColor, sunColour(mainLight));
    // Hands the current preset back to its setter; this has to come before
    // `UpdateMaterialProperties`, which reads the volume's values.
    cloudsVolume->cloudPreset(cloudsVolume->cloudPreset());
    UpdateMaterialProperties(frame);
    denoiseClouds = cloudsVolume->temporalAccumulationFactor.value >= 0.01f;
}

// Advances the wind and the frame index as well as writing values, so it is not a pure upload. A
// second call at the same clock time adds no drift but still moves the frame index on.
void VolumetricCloudsOrvel::VolumetricCloudsPass::UpdateMaterialProperties(const engine::CameraFrame& frame) {
    const CloudIds& id = CloudIds::get();
    const VolumetricClouds& v = *cloudsVolume;
    engine::Material& m = *cloudsMaterial;

    m.setKeyword(id.localClouds, v.localClouds.value);
    m.setKeyword(id.microErosion, v.microErosion.value && v.microErosionFactor.value > 0.0f);
    m.setKeyword(id.lowResolution, resolutionScale < 1.0f && upscaleMode == CloudsUpscaleMode::Bilateral);
    m.setKeyword(id.ambientProbe, dynamicAmbientProbe);
    m.setKeyword(id.outputDepth, outputDepth);
    m.setKeyword(id.physicallyBasedSun, sunAttenuation);
    m.setKeyword(id.perceptualBlending, v.perceptualBlending.value > 0.0f);

    // Radii from the planet's centre: at full size, a base of 1200 m and a range of 2000 m give
    // 6,379,300 and 6,381,300.
    const float R = planetRadius(v.earthCurvature.value);
    const float base = R + v.bottomAltitude.value;
    const float top = base + v.altitudeRange.value;
    const vec3 p = frame.position;

    // Wind: a clock that stops in pause, metres of drift against the wind direction.
    const float t = clock ? clock(frame) : worldClock(frame);
    const bool playing = true;
    // A previous time of -1 means there is none yet, so the first update adds no drift. Otherwise
    // 0.02 s at 36 km/h moves the offset by -0.2 m.
    const float k = prevTotalTime == -1.0f ? 0.0f : (t - prevTotalTime) * -kKmhToMs;
    const float theta = v.globalOrientation.value / 180.0f * kPi;
    // `playing` is constantly true, so this branch can run only while `prevIsPlaying` is still
    // false; the assignment below then ends it.
    if (resetWindOnStart && playing != prevIsPlaying) {
        windVector = vec2(0.0f);
        verticalShapeOffset = verticalErosionOffset = 0.0f;
    } else {
        windVector += vec2(std::cos(theta), std::sin(theta)) * k * v.globalSpeed.value;
        verticalShapeOffset += k * v.verticalShapeWindSpeed.value;
        verticalErosionOffset += k * v.verticalErosionWindSpeed.value;
        // Keeps the offsets small enough for float precision: near 100000 the step between floats
        // is already about 0.008 m. The sign survives, so -100000.5 becomes -0.5.
        windVector = vec2(std::fmod(windVector.x, 100000.0f), std::fmod(windVector.y, 100000.0f));
        verticalShapeOffset = std::fmod(verticalShapeOffset, 100000.0f);
        verticalErosionOffset = std::fmod(verticalErosionOffset, 100000.0f);
    }
    prevTotalTime = t;
    prevIsPlaying = playing;

    const float near = frame.nearClip;
    float fadeStart, fadeDistance;
    if (v.fadeInMode.value == VolumetricClouds::CloudFadeInMode::Automatic) {
        // A layer 2000 m thick starts fading in at 400 m and takes another 600 m; the start never
        // falls below the near plane.
        fadeStart = std::max(0.2f * v.altitudeRange.value, near);
        fadeDistance = 0.3f * v.altitudeRange.value;
    } else {
        fadeStart = std::max(v.fadeInStart.value, near);
        fadeDistance = v.fadeInDistance.value;
    }
    // The planet's centre lies R below the world origin, so R is added to y to measure from that
    // centre.
    float d = GetCloudNearPlane(p.x, p.y + R, p.z, base, top);
    float cloudNear = std::isnan(near) ? d : std::max(d, near);

    // Exposure counts in stops: +1 doubles the value, -1 halves it, and no active adjustment
    // leaves 1.
    float exposure = 1.0f;
    if (colorAdjustments && colorAdjustments->isActive())
        exposure = std::exp2(colorAdjustments->postExposure.value);

    m.setFloat(id.numPrimarySteps, float(v.numPrimarySteps.value));
    m.setFloat(id.numLightSteps, float(v.numLightSteps.value));
    // An eighth of the layer's thickness, so 250 m for a layer of 2000 m.
    m.setFloat(id.maxStepSize, v.altitudeRange.value * 0.125f);
    m.setVector(id.planetCenterRadius, vec4(0, -R, 0, R));
    m.setFloat(id.highestCloudAltitude, top);
    m.setFloat(id.lowestCloudAltitude, base);
    // The horizontal part of the offset goes here and the vertical part into its own value below.
    m.setVector(id.shapeNoiseOffset, vec4(v.shapeOffset.value.x, v.shapeOffset.value.z, 0, 0));
    m.setFloat(id.verticalShapeNoiseOffset, v.shapeOffset.value.y);
    // Negated like the drift factor `k`, so direction and accumulated offset agree for a positive
    // wind speed.
    m.setVector(id.windDirection, vec4(-std::cos(theta), -std::sin(theta), 0, 0));
    m.setVector(id.windVector, vec4(windVector, 0, 0));
    m.setFloat(id.mediumWindSpeed, v.shapeSpeedMultiplier.value);
    m.setFloat(id.smallWindSpeed, v.erosionSpeedMultiplier.value);
    m.setFloat(id.altitudeDistortion, v.altitudeDistortion.value * 0.25f);
    m.setFloat(id.verticalShapeWindDisplacement, verticalShapeOffset);
    m.setFloat(id.verticalErosionWindDisplacement, verticalErosionOffset);
    // Squaring gives finer control at the low end: 0.25 sends 0.125, 0.5 sends 0.5 and 1 sends 2.
    m.setFloat(id.densityMultiplier, 2.0f * v.densityMultiplier.value * v.densityMultiplier.value);
    m.setFloat(id.powderEffectIntensity, v.powderEffectIntensity.value);
    m.setFloat(id.shapeScale, v.shapeScale.value);
    m.setFloat(id.shapeFactor, v.shapeFactor.value);
    m.setFloat(id.erosionScale, v.erosionScale.value);
    m.setFloat(id.erosionFactor, v.erosionFactor.value);
    m.setFloat(id.erosionOcclusion, v.erosionOcclusion.value);
    m.setFloat(id.microErosionScale, v.microErosionScale.value);
    m.setFloat(id.microErosionFactor, v.microErosionFactor.value);
    m.setFloat(id.fadeInStart, fadeStart);
    m.setFloat(id.fadeInDistance, fadeDistance);
    m.setFloat(id.multiScattering, 1.0f - 0.95f * v.multiScattering.value);
    vec4 tint = v.scatteringTint.value.vec();
    // Inverts the tint and weakens it: a white channel sends 0.25 and a black one sends 1.
    m.setVector(id.scatteringTint, vec4(1.0f) - 0.75f * tint);
    m.setFloat(id.ambientProbeDimmer, v.ambientLightProbeDimmer.value);
    m.setFloat(id.sunLightDimmer, v.sunLightDimmer.value);
    m.setFloat(id.earthRadius, R);
    m.setFloat(id.accumulationFactor, v.temporalAccumulationFactor.value);
    m.setFloat(id.improvedTransmittanceBlend, v.perceptualBlending.value);
    m.setFloat(id.cloudNearPlane, cloudNear);
    m.setFloat(id.postExposure, exposure);
    // The remainder keeps the number small enough for a float to hold exactly.
    m.setFloat(id.frameIndex, float(frameCounter_++ % 1024));
    m.setFloat(id.frameSeconds, frameSeconds(frame));

    SetupAmbientProbeIfNeeded(m, frame);
    PrepareCustomLutData(v);
}

void VolumetricCloudsOrvel::VolumetricCloudsPass::SetupAmbientProbeIfNeeded(
    engine::Material& m, const engine::CameraFrame& frame) {
    // With the dynamic probe on, its keyword is set and these vectors are left alone. Without an
    // environment the material keeps the values it already has.
    if (dynamicAmbientProbe || !frame.environment) return;
    const CloudIds& id = CloudIds::get();
    // The values the shader multiplies by each basis polynomial.
    auto c = frame.environment->ambientProbe.shaderConstants();
    for (int ch = 0; ch < 3; ++ch) {
        // The sixth coefficient belongs to 3z² - 1. Its -1 is folded into the constant term here
        // and its 3 into the z² term below, so a coefficient of 0.1 contributes 0.3z² - 0.1.
        m.setVector(id.shA[ch], vec4(c[3][ch], c[1][ch], c[2][ch], c[0][ch] - c[6][ch]));
        m.setVector(id.shB[ch], vec4(c[4][ch], c[5][ch], 3.0f * c[6][ch], c[7][ch]));
    }
    m.setVector(id.shC, vec4(c[8][0], c[8][1], c[8][2], 1.0f));
}

void VolumetricCloudsOrvel::VolumetricCloudsPass::PrepareCustomLutData(const VolumetricClouds& v) {
    const CloudIds& id = CloudIds::get();
    // Created once and kept; later calls only replace its pixels. Clamping stops the filter from
    // blending the top of the layer into the bottom.
    if (!customLutPresetMap) {
        engine::TextureDesc d;
        d.name = "Custom LUT Curve";
        d.format = engine::TextureFormat::RGBA16F;
        d.width = 1;
        d.height = 64;
        d.filter = engine::FilterMode::Bilinear;
        d.wrap = engine::WrapMode::Clamp;
        customLutPresetMap = engine::Texture::create(d);
    }
    std::array<vec4, 64> lut;
    const KeyframeCurve& density = v.densityCurve.value;
    if (density.length() > 0) {
        for (int i = 0; i < 64; ++i) {
            // Dividing by 63 makes the first and last entries fall exactly on 0 and 1.
            float time = float(i) / 63.0f;
            // Both ends are forced to zero whatever the curve says, so the density fades out at
            // the layer's bottom and top.
            float r = (i == 0 || i == 63) ? 0.0f : std::clamp(density.evaluate(time), 0.0f, 1.0f);
            float g = std::clamp(v.erosionCurve.value.evaluate(time), 0.0f, 1.0f);
            float b = std::clamp(1.0f - v.ambientOcclusionCurve.value.evaluate(time), 0.0f, 1.0f);
            lut[std::size_t(i)] = vec4(r, g, b, 1.0f);
        }
    } else {
        // An empty density curve gives a fully white table, ends included, and the other two
        // curves are not read.
        lut.fill(vec4(1.0f));
    }
    // Upload only what changed: the curves rarely move between frames.
    if (!lutUploaded_ || lut != customLutColorArray) {
        customLutColorArray = lut;
        // Reads the 64 vectors as 256 consecutive floats, which relies on `vec4` being four floats
        // without padding.
        customLutPresetMap->setPixels(
            std::span<const float>(&customLutColorArray[0].x, customLutColorArray.size() * 4));
        lutUploaded_ = true;
    }
    cloudsMaterial->setTexture(id.cloudCurveTexture, customLutPresetMap);
}

}  // namespace Korvath
