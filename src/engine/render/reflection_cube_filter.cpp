/*
 * Builds the sample sets and records the draws that blur a cube by roughness. record first has
 * prepare build one material per destination mip, then fills mip 0 by a copy or six draws, and
 * draws the remaining mips through the atlas, which copies them into the destination at the end.
 * The samples are computed on the CPU and kept until a size or mip count changes; only the source
 * texture and the face matrices are set per run.
 */
#include "engine/render/reflection_cube_filter.h"

#include "engine/render/shader_ids.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kFilterSamples = 48;  // must match kMaxSamples of the filter shader

/// Van der Corput's radical inverse in base 2: the second coordinate of the Hammersley set.
float radicalInverse(std::uint32_t bits) {
    // These five swaps reverse the order of the 32 bits, and the product scales the result by
    // 2^-32 into 0..1: 1 gives 0.5, 2 gives 0.25 and 3 gives 0.75.
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return float(bits) * 2.3283064365386963e-10f;
}

}  // namespace

mat4 cubeFaceView(int face) {
    static const float rows[6][9] = {{0, 0, 1, 0, -1, 0, -1, 0, 0}, {0, 0, -1, 0, -1, 0, 1, 0, 0},
                                     {1, 0, 0, 0, 0, -1, 0, -1, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0},
                                     {1, 0, 0, 0, -1, 0, 0, 0, 1},  {-1, 0, 0, 0, -1, 0, 0, 0, -1}};
    const float* r = rows[face];
    mat3 rot;
    // The table lists each rotation row by row, while glm indexes the column first.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            rot[col][row] = r[row * 3 + col];
    return mat4(rot * mat3(glm::scale(mat4(1), vec3(1, 1, -1))));
}

// Karis 2013, "Real Shading in Unreal Engine 4", for the lobe; Krivanek and Colbert 2008,
// "Real-time Shading with Filtered Importance Sampling", for reading each sample from the mip
// whose texels cover its solid angle, so that few samples give a smooth result.
std::vector<vec4> ggxFilterSamples(float roughness, float sourceSize, int sourceMips) {
    // The floor keeps a2 above zero; at zero the first sample, with cosTheta 1, would make d 0 /
    // 0.
    const float a = std::max(roughness * roughness, 1e-3f);
    const float a2 = a * a;
    // Mean solid angle of a mip 0 texel: the whole sphere over the texels of six faces.
    const float texelSolidAngle = 4.0f * kPi / (6.0f * sourceSize * sourceSize);
    const float maxLod = float(std::max(sourceMips - 1, 0));
    std::vector<vec4> samples;
    samples.reserve(kFilterSamples);
    for (int i = 0; i < kFilterSamples; ++i) {
        const float u = float(i) / float(kFilterSamples);
        const float v = radicalInverse(std::uint32_t(i));
        const float phi = 2.0f * kPi * u;
        // v = 0 gives cosTheta 1, the normal itself, so the first sample is kept at any roughness
        // and the set is never empty.
        const float cosTheta = std::sqrt((1.0f - v) / (1.0f + (a2 - 1.0f) * v));
        const float sinTheta = std::sqrt(std::max(1.0f - cosTheta * cosTheta, 0.0f));
        // With the view along the normal, the light leaves at twice the half vector's angle.
        if (2.0f * cosTheta * cosTheta - 1.0f <= 0.0f) continue;
        // The sample's density is D / 4 with the view along the normal.
        const float d = a2 / (kPi * std::pow(cosTheta * cosTheta * (a2 - 1.0f) + 1.0f, 2.0f));
        // One over count times density, so a likely direction stands for a small angle and reads a
        // sharp mip.
        const float sampleSolidAngle = 4.0f / (float(kFilterSamples) * d + 1e-4f);
        // A mip's texel covers four times the angle of the one before, hence half the log2; the
        // added 1 reads one mip blurrier. A ratio of 16 gives 0.5 * 4 + 1 = 3, if the source has
        // that mip.
        const float lod =
            std::clamp(0.5f * std::log2(sampleSolidAngle / texelSolidAngle) + 1.0f, 0.0f, maxLod);
        samples.emplace_back(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta, lod);
    }
    return samples;
}

void ReflectionCubeFilter::prepare(const Texture& source, int destinationMips) {
    const glm::ivec3 key(source.width(), source.mipCount(), destinationMips);
    if (key == preparedFor_ && !mipMaterials_.empty()) return;
    preparedFor_ = key;
    const ShaderIds& id = ShaderIds::get();
    const ShaderPtr shader = Shader::find(builtin::kReflectionFilter);
    mipMaterials_.clear();
    for (int mip = 0; mip < destinationMips; ++mip) {
        auto material = Material::create(shader, "Reflection Filter");
        // Five mips get 0, 0.25, 0.5, 0.75 and 1; a lone mip gets 0, which avoids a division by
        // zero.
        const float roughness = destinationMips > 1 ? float(mip) / float(destinationMips - 1) : 0.0f;
        const std::vector<vec4> samples =
            roughness > 0.0f ? ggxFilterSamples(roughness, float(source.width()), source.mipCount())
                             : std::vector<vec4>{};
        material->setInt(id.filterSampleCount, int(samples.size()));
        if (!samples.empty()) material->setVectorArray(id.filterSamples, samples);
        mipMaterials_.push_back(std::move(material));
    }
}

void ReflectionCubeFilter::record(CommandList& list, const TexturePtr& source, const TexturePtr& destination,
                                  bool sourceHasMips) {
    const int mips = destination->mipCount();
    prepare(*source, mips);
    const ShaderIds& id = ShaderIds::get();
    list.beginSample(PropertyId("Filter Reflection"));
    // Must precede the filter draws, whose samples read the source's lower mips.
    if (!sourceHasMips) list.generateMips(source);
    const mat4 proj = glm::perspectiveRH_NO(90.0f * kDegToRad, 1.0f, 0.1f, 10.0f);
    if (source->width() == destination->width()) {
        list.copyTexture(source, -1, 0, destination, -1, 0);
    } else {
        // Another size: mip 0 is the source read along each texel's direction.
        list.setMaterialValue(mipMaterials_[0], id.filterSource, PropertyValue::ofTexture(source));
        for (int face = 0; face < 6; ++face) {
            RenderTargetSetup t;
            t.colour[0] = {destination, 0, face};
            t.colourCount = 1;
            // The draw covers the whole face, so its old contents need not be loaded.
            t.colourLoad = LoadAction::DontCare;
            list.setRenderTarget(t);
            // Set through the list, in order with the draws, since the six faces share one
            // material and differ in this matrix.
            list.setMaterialValue(mipMaterials_[0], id.filterFaceInvViewProjection,
                                  PropertyValue::ofMatrix(glm::inverse(proj * cubeFaceView(face))));
            list.drawFullScreen(mipMaterials_[0], 0);
        }
    }
    if (mips > 1) atlas_.beginMips(list, *destination);
    for (int mip = 1; mip < mips; ++mip) {
        const MaterialPtr& material = mipMaterials_[std::size_t(mip)];
        list.setMaterialValue(material, id.filterSource, PropertyValue::ofTexture(source));
        for (int face = 0; face < 6; ++face) {
            atlas_.mip(list, face, mip);
            list.setMaterialValue(material, id.filterFaceInvViewProjection,
                                  PropertyValue::ofMatrix(glm::inverse(proj * cubeFaceView(face))));
            list.drawFullScreen(material, 0);
        }
    }
    if (mips > 1) atlas_.copyMips(list, destination);
    list.endSample(PropertyId("Filter Reflection"));
}

}  // namespace engine
