/*
 * Holds the weather presets and copies the chosen one into the cloud settings. A preset resolves
 * to a row of numbers plus pointers to shared curves, and applying it overwrites the parameters
 * with that row. Which of the two shape and erosion columns is used depends on the micro erosion
 * switch at that moment, so a later change of the switch shows only after the preset is applied
 * again.
 */
#include "rendering/clouds/volumetric_clouds.h"

namespace Korvath {

const KeyframeCurve VolumetricClouds::s_SparseDensityCurve{{0, 0}, {0.05f, 1}, {0.75f, 1}, {1, 0}};
const KeyframeCurve VolumetricClouds::s_SparseErosionCurve{{0, 1}, {0.1f, 0.9f}, {1, 1}};
const KeyframeCurve VolumetricClouds::s_SparseAmbientOcclusionCurve{{0, 0}, {0.25f, 0.5f}, {1, 0}};
const KeyframeCurve VolumetricClouds::s_CloudyDensityCurve{{0, 0}, {0.15f, 1}, {1, 0.1f}};
const KeyframeCurve VolumetricClouds::s_CloudyErosionCurve{{0, 1}, {0.1f, 0.9f}, {1, 1}};
const KeyframeCurve VolumetricClouds::s_CloudyAmbientOcclusionCurve{{0, 0}, {0.25f, 0.4f}, {1, 0}};
const KeyframeCurve VolumetricClouds::s_OvercastDensityCurve{{0, 0}, {0.05f, 1}, {0.9f, 0}, {1, 0}};
const KeyframeCurve VolumetricClouds::s_OvercastErosionCurve{{0, 1}, {0.1f, 0.9f}, {1, 1}};
const KeyframeCurve VolumetricClouds::s_OvercastAmbientOcclusionCurve{{0, 0}, {1, 0}};
const KeyframeCurve VolumetricClouds::s_StormyDensityCurve{{0, 0}, {0.037f, 1}, {0.6f, 1}, {1, 0}};
const KeyframeCurve VolumetricClouds::s_StormyErosionCurve{{0, 1},    {0.05f, 0.8f},    {0.2438f, 0.9498f},
                                                           {0.5f, 1}, {0.93f, 0.9268f}, {1, 1}};
const KeyframeCurve VolumetricClouds::s_StormyAmbientOcclusionCurve{{0, 0}, {0.1f, 0.4f}, {1, 0}};

namespace {
// The Micro and Plain pairs hold the value with and without micro erosion; the curves are borrowed
// from the class's statics, not owned.
struct Preset {
    float density;
    float shapeMicro, shapePlain;
    float erosionMicro, erosionPlain;
    float microFactor;
    const KeyframeCurve *densityCurve, *erosionCurve, *occlusionCurve;
    float bottom, range;
};

const Preset* presetFor(VolumetricClouds::CloudPresets p) {
    using V = VolumetricClouds;
    // Row order must follow the CloudPresets values, which index the table directly.
    static const Preset table[4] = {
        {0.4f, 0.925f, 0.95f, 0.85f, 0.8f, 0.65f, &V::s_SparseDensityCurve, &V::s_SparseErosionCurve,
         &V::s_SparseAmbientOcclusionCurve, 3000.0f, 1000.0f},
        {0.4f, 0.875f, 0.9f, 0.9f, 0.8f, 0.65f, &V::s_CloudyDensityCurve, &V::s_CloudyErosionCurve,
         &V::s_CloudyAmbientOcclusionCurve, 1200.0f, 2000.0f},
        {0.3f, 0.45f, 0.5f, 0.7f, 0.5f, 0.5f, &V::s_OvercastDensityCurve, &V::s_OvercastErosionCurve,
         &V::s_OvercastAmbientOcclusionCurve, 1500.0f, 2500.0f},
        {0.35f, 0.825f, 0.85f, 0.9f, 0.75f, 0.6f, &V::s_StormyDensityCurve, &V::s_StormyErosionCurve,
         &V::s_StormyAmbientOcclusionCurve, 1000.0f, 5000.0f},
    };
    int i = static_cast<int>(p);
    // Custom is 4, past the last row, so it yields null, as does a value cast from outside the
    // enum's range.
    return i >= 0 && i < 4 ? &table[i] : nullptr;
}
}  // namespace

void VolumetricClouds::cloudPreset(CloudPresets preset) {
    m_CloudPreset.value = preset;
    ApplyCurrentCloudPreset();
}

void VolumetricClouds::ApplyCurrentCloudPreset() {
    const bool micro = microErosion.value;
    const Preset* p = presetFor(m_CloudPreset.value);
    if (!p) return;
    densityMultiplier.set(p->density);
    shapeFactor.set(micro ? p->shapeMicro : p->shapePlain);
    shapeScale.set(5.0f);
    erosionFactor.set(micro ? p->erosionMicro : p->erosionPlain);
    erosionScale.set(micro ? 75.0f : 107.0f);
    // With micro erosion off, its own two parameters keep their values. Cloudy then gets shape
    // 0.9, erosion 0.8 and erosion scale 107; with it on, 0.875, 0.9 and 75, plus micro factor
    // 0.65 and scale 300.
    if (micro) {
        microErosionFactor.set(p->microFactor);
        microErosionScale.set(300.0f);
    }
    densityCurve.set(*p->densityCurve);
    erosionCurve.set(*p->erosionCurve);
    ambientOcclusionCurve.set(*p->occlusionCurve);
    bottomAltitude.set(p->bottom);
    altitudeRange.set(p->range);
}

}  // namespace Korvath
