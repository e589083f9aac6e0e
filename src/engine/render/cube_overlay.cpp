#include "engine/render/cube_overlay.h"

#include "engine/render/shader_ids.h"

namespace engine {

glm::ivec4 CubeOverlay::faceRect(int cubeSize, int face) {
    const int half = cubeSize / 2;
    return {face * cubeSize + half / 2, half / 2, half, half};
}

RenderStateOverride CubeOverlay::writeAsIs() {
    RenderStateOverride s;
    s.overrideBlend = true;
    s.blend = BlendState::opaque();
    return s;
}

void CubeOverlay::prepare(int cubeSize) {
    size_ = cubeSize;
    const ivec2 size = stripSize(cubeSize);
    if (strip_ && strip_->width() == size.x && strip_->height() == size.y) return;
    TextureDesc d;
    d.name = "Cube Overlay";
    d.format = TextureFormat::RGBA16F;  // the transmittance needs an alpha channel
    d.width = size.x;
    d.height = size.y;
    d.filter = FilterMode::Bilinear;
    d.wrap = WrapMode::Clamp;
    strip_ = Texture::create(d);
}

void CubeOverlay::begin(CommandList& list, int cubeSize) {
    prepare(cubeSize);
    RenderTargetSetup t;
    t.colour[0] = {strip_, 0, 0};
    t.colourCount = 1;
    // Nothing over the cube where no face is drawn: a tap that reaches past a face's rectangle by
    // a rounding of its weight reads no light and all transmitted, never what was there before.
    t.colourLoad = LoadAction::Clear;
    t.clearColour = vec4(0, 0, 0, 1);
    list.setRenderTarget(t);
}

void CubeOverlay::face(CommandList& list, int face) const {
    list.setViewport(faceRect(size_, face));
}

void CubeOverlay::layOver(CommandList& list, const CubeAtlas& atlas) {
    const ShaderIds& id = ShaderIds::get();
    if (!layOver_) layOver_ = Material::create(Shader::find(builtin::kCubeOverlay), "Cube Overlay");
    const vec2 strip(stripSize(size_));
    for (int f = 0; f < 6; ++f) {
        const vec4 r(faceRect(size_, f));
        // uv spans the face's rectangle in the strip; the taps stay between the centres of its
        // outer texels.
        const vec4 scaleBias(r.z / strip.x, r.w / strip.y, r.x / strip.x, r.y / strip.y);
        const vec4 bounds = vec4(r.x + 0.5f, r.y + 0.5f, r.x + r.z - 0.5f, r.y + r.w - 0.5f) /
                            vec4(strip.x, strip.y, strip.x, strip.y);
        list.setMaterialValue(layOver_, id.overlayBounds, PropertyValue::ofVector(bounds));
        atlas.face(list, f);
        list.drawFullScreen(layOver_, 0, strip_, scaleBias);
    }
}

}  // namespace engine
