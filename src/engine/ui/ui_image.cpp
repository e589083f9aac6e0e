/*
 * Draws an image as one quad, a nine-slice grid or a partial fill, after setting the list's
 * texture for whichever it is. Rounded panels reuse the nine-slice path with a shared sprite,
 * taking cornerRadius as the border on all four sides.
 */
#include "engine/ui/ui_image.h"

namespace engine {

void UiImage::populate(UiDrawList& list, const UiDrawContext& context) {
    const Colour c = drawColour();
    // Filled takes precedence over rounding, so a filled image without a sprite ignores
    // cornerRadius.
    const bool rounded = !sprite && cornerRadius > 0.0f && type != ImageType::Filled;
    const Sprite* s = rounded ? &roundedPanelSprite() : sprite.get();
    list.setTexture(s && s->texture ? s->texture.get() : nullptr);
    const UiBox uv = s ? s->uv : UiBox{{0, 0}, {1, 1}};

    if (type == ImageType::Filled) {
        const FillShape shape = computeFill(context.rect, uv, fillSettings());
        vec2 screen[FillShape::kMaxVertices];
        for (int i = 0; i < shape.count; ++i)
            screen[i] =
                vec2(context.toScreen * vec4(shape.positions[static_cast<std::size_t>(i)], 0.0f, 1.0f));
        list.addFan(std::span<const vec2>(screen, static_cast<std::size_t>(shape.count)),
                    std::span<const vec2>(shape.uvs.data(), static_cast<std::size_t>(shape.count)), c);
        return;
    }
    if (rounded) {
        addSliced(list, context, *s, vec4(cornerRadius));
        return;
    }
    // A sliced image whose sprite has no border falls through to the single stretched quad.
    if (type == ImageType::Sliced && s && s->border != vec4(0.0f)) {
        addSliced(list, context, *s, s->border);
        return;
    }
    addLocalRect(list, context, context.rect, uv, c);
}

void UiImage::addSliced(UiDrawList& list, const UiDrawContext& context, const Sprite& s, vec4 border) {
    const UiBox& r = context.rect;
    // Borders shrink together when the rectangle is smaller than both of them.
    const float sx = std::min(1.0f, border.x + border.z > 0.0f ? r.width() / (border.x + border.z) : 1.0f);
    // Borders of 20 at the bottom and top of a rectangle 30 high scale by 0.75 to 15 each, so they
    // meet without overlapping.
    const float sy = std::min(1.0f, border.y + border.w > 0.0f ? r.height() / (border.y + border.w) : 1.0f);
    const float xs[4] = {r.min.x, r.min.x + border.x * sx, r.max.x - border.z * sx, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + border.y * sy, r.max.y - border.w * sy, r.max.y};
    const UiBox& uv = s.uv;
    const vec2 span = uv.size();
    // Texture borders are not shrunk with sx and sy, so a squeezed corner still shows its whole
    // part of the sprite.
    const float us[4] = {uv.min.x, uv.min.x + s.uvBorder.x * span.x, uv.max.x - s.uvBorder.z * span.x,
                         uv.max.x};
    const float vs[4] = {uv.min.y, uv.min.y + s.uvBorder.y * span.y, uv.max.y - s.uvBorder.w * span.y,
                         uv.max.y};
    const Colour c = drawColour();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Zero borders and a fully squeezed middle give cells without area, which are skipped.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            addLocalRect(list, context, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}},
                         {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}, c);
        }
    }
}

}  // namespace engine
