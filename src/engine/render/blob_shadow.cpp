/*
 * Builds a soft disc on a flat quad and works out each frame where it lies and how dark it is.
 * awake prepares the mesh and, if none was assigned, a transparent unlit material. After that,
 * quadMatrix and currentOpacity both start from the same ground height, and drawMaterial writes
 * the opacity into the material.
 */
#include "engine/render/blob_shadow.h"

#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"

#include <cmath>

namespace engine {

namespace {

// Alpha falling from one at the centre to zero at the rim, smoothly (a smoothstep of the radius).
TexturePtr discTexture() {
    static TexturePtr texture = [] {
        constexpr int kSize = 32;
        std::vector<std::uint8_t> px(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.96875. Corners lie
                // further than 1 from the centre, so t clamps to 0 there.
                vec2 p = (vec2(float(x), float(y)) + 0.5f) / float(kSize) * 2.0f - 1.0f;
                float t = std::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
                float a = t * t * (3.0f - 2.0f * t);
                std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
                px[i] = px[i + 1] = px[i + 2] = 255;
                px[i + 3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
        auto t = Texture::create({.name = "Blob Shadow", .width = kSize, .height = kSize});
        t->setPixels(std::span<const std::uint8_t>(px));
        return t;
    }();
    return texture;
}

}  // namespace

void BlobShadow::awake() {
    shadowCasting = ShadowCasting::Off;
    receiveShadows = false;
    mesh_ = Mesh::plane(1.0f);
    if (materials.empty()) {
        builtin::registerShaders();
        // The material is created per shadow because drawMaterial writes this object's opacity
        // into it; the disc texture is shared.
        auto m = Material::create(Shader::find(builtin::kUnlit), "Blob Shadow");
        m->setTexture(ShaderIds::get().baseMap, discTexture());
        m->setTransparent(BlendState::alpha());
        materials.push_back(std::move(m));
    }
}

float BlobShadow::ground() const {
    return groundHeightAt ? groundHeightAt(transform().position()) : groundHeight;
}

mat4 BlobShadow::quadMatrix() const {
    vec3 p = transform().position();
    vec3 forward = transform().forward();
    // Only the heading is taken from the object, so the quad stays level when the object pitches
    // or rolls.
    float yaw = std::atan2(forward.x, forward.z);
    mat4 m = glm::translate(mat4(1), vec3(p.x, ground() + lift, p.z));
    m = glm::rotate(m, yaw, vec3(0, 1, 0));
    return glm::scale(m, vec3(size.x, 1.0f, size.y));
}

float BlobShadow::currentOpacity() const {
    float height = std::max(0.0f, transform().position().y - ground());
    // With fadeHeight 3 and the object 1.5 m up, fade is 0.5, so an opacity of 0.6 becomes 0.3. A
    // fadeHeight of 0 or less turns fading off.
    float fade = fadeHeight > 0.0f ? std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    return opacity * fade;
}

Bounds BlobShadow::worldBounds() const {
    return Bounds{vec3(-0.5f, 0, -0.5f), vec3(0.5f, 0, 0.5f)}.transformed(quadMatrix());
}

const MaterialPtr& BlobShadow::drawMaterial() {
    // Needs a non-empty material list, which awake ensures.
    const MaterialPtr& m = materials.front();
    m->setColour(ShaderIds::get().baseColour, Colour(0, 0, 0, currentOpacity()));
    return m;
}

}  // namespace engine
