/*
 * Draws one antialiased disc into a coverage texture and shares it between two sprites, one sliced
 * into corners for panels and one whole for round fills.
 */
#include "engine/ui/ui_texture.h"

namespace engine {

namespace {

std::shared_ptr<UiTexture> makeRoundedTexture() {
    constexpr int kSize = 64;  // pixels; radius kSize / 2 so each corner quadrant is a quarter disc
    auto texture = UiTexture::make(kSize, kSize, UiTexture::Format::Alpha8);
    const float radius = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Signed distance to a circle of radius 31. A pixel centre 31 pixels out gives d = 0
            // and coverage 0.5, stored as 128; coverage is full at 30.5 and gone at 31.5.
            float d = glm::length(p - vec2(radius)) - (radius - 1.0f);
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);  // one pixel of antialiasing
            texture->pixels[static_cast<std::size_t>(y * kSize + x)] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return texture;
}

const std::shared_ptr<UiTexture>& roundTexture() {
    static const std::shared_ptr<UiTexture> texture = makeRoundedTexture();
    return texture;
}

}  // namespace

const Sprite& roundedPanelSprite() {
    // Borders of one half meet in the middle of the texture, leaving no strip between the corner
    // quadrants.
    static const Sprite sprite{roundTexture(), UiBox{{0, 0}, {1, 1}}, vec4(0.0f), vec4(0.5f)};
    return sprite;
}

std::shared_ptr<Sprite> discSprite() {
    static const auto sprite =
        std::make_shared<Sprite>(Sprite{roundTexture(), UiBox{{0, 0}, {1, 1}}, vec4(0.0f), vec4(0.0f)});
    return sprite;
}

}  // namespace engine
