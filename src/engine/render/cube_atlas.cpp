/*
 * Lays a cube's faces and lower mips out in two 2D strips, draws into them by moving the viewport,
 * and copies the rectangles into the cube. A begin call sizes and binds a strip, face or mip then
 * picks the rectangle for the next draw, and a copy call follows the draws. The rectangle
 * functions serve both drawing and copying, so the two agree on the layout. Both strips share one
 * stored size, taken from the cube last passed in.
 */
#include "engine/render/cube_atlas.h"

#include "engine/render/shader_ids.h"

namespace engine {

namespace {

TexturePtr makeStrip(const char* name, ivec2 size, TextureFormat format) {
    TextureDesc d;
    d.name = name;
    d.format = format;
    d.width = size.x;
    d.height = size.y;
    d.filter = FilterMode::Bilinear;  // a tap between four texels reads their mean
    d.wrap = WrapMode::Clamp;
    return Texture::create(d);
}

RenderTargetSetup stripTarget(const TexturePtr& strip, LoadAction load) {
    RenderTargetSetup t;
    t.colour[0] = {strip, 0, 0};
    t.colourCount = 1;
    t.colourLoad = load;
    return t;
}

}  // namespace

glm::ivec4 CubeAtlas::faceRect(int size, int face) {
    return {face * size, 0, size, size};
}

// For size 128, mip 1 of face 0 is at (32, 32) with edge 64. Mip 2 has edge 32 and starts at 64 -
// 64 = 0, mip 3 has edge 16 and starts at 64 - 32 = 32, and none of the small ones reaches above y
// = 32.
glm::ivec4 CubeAtlas::mipRect(int size, int face, int mip) {
    const int half = size / 2, quarter = size / 4, edge = size >> mip;
    const int cell = face * size;
    if (mip == 1) return {cell + quarter, quarter, half, half};
    // Mips 2 and up side by side along the cell's foot, below mip 1: mip m starts after mips
    // 2 .. m-1, whose edges add up to half - 2 * edge.
    return {cell + half - 2 * edge, 0, edge, edge};
}

// A null strip never fits, which is how first use comes to make one.
bool CubeAtlas::fits(const TexturePtr& strip, ivec2 size, TextureFormat format) {
    return strip && strip->width() == size.x && strip->height() == size.y && strip->format() == format;
}

void CubeAtlas::prepare(const Texture& cube) {
    size_ = cube.width();
    if (!fits(faces_, faceStripSize(size_), cube.format()))
        faces_ = makeStrip("Cube Faces", faceStripSize(size_), cube.format());
    if (!fits(mips_, mipStripSize(size_), cube.format()))
        mips_ = makeStrip("Cube Mips", mipStripSize(size_), cube.format());
}

void CubeAtlas::beginFaces(CommandList& list, const Texture& cube, LoadAction load) {
    size_ = cube.width();
    if (!fits(faces_, faceStripSize(size_), cube.format()))
        faces_ = makeStrip("Cube Faces", faceStripSize(size_), cube.format());
    list.setRenderTarget(stripTarget(faces_, load));
}

// Relies on the size stored by an earlier prepare or begin call.
void CubeAtlas::face(CommandList& list, int face) const {
    list.setViewport(faceRect(size_, face));
}

void CubeAtlas::copyFaces(CommandList& list, const TexturePtr& cube) const {
    for (int f = 0; f < 6; ++f)
        list.copyRegion(faces_, faceRect(size_, f), cube, f, 0);
}

void CubeAtlas::beginMips(CommandList& list, const Texture& cube, LoadAction load) {
    size_ = cube.width();
    if (!fits(mips_, mipStripSize(size_), cube.format()))
        mips_ = makeStrip("Cube Mips", mipStripSize(size_), cube.format());
    list.setRenderTarget(stripTarget(mips_, load));
}

void CubeAtlas::mip(CommandList& list, int face, int mip) const {
    list.setViewport(mipRect(size_, face, mip));
}

void CubeAtlas::copyMips(CommandList& list, const TexturePtr& cube) const {
    // A cube with a single mip copies nothing.
    for (int m = 1; m < cube->mipCount(); ++m)
        for (int f = 0; f < 6; ++f)
            list.copyRegion(mips_, mipRect(size_, f, m), cube, f, m);
}

void CubeAtlas::makeMips(CommandList& list, const TexturePtr& cube) {
    const ShaderIds& id = ShaderIds::get();
    if (!box_) box_ = Material::create(Shader::find(builtin::kCubeBoxMip), "Cube Box Mip");
    beginMips(list, *cube);
    // The source is the face strip while the mip strip is bound, so no draw samples its own
    // target.
    list.setMaterialValue(box_, id.boxSource, PropertyValue::ofTexture(faces_));
    // Mip 3, for example, sets 1 << 2 = 4 taps along each axis, which span 4 x 2 = 8 texels.
    for (int m = 1; m < cube->mipCount(); ++m) {
        // A block of 2^m x 2^m texels a target texel, read as bilinear taps of 2 x 2 each.
        list.setMaterialValue(box_, id.boxTaps, PropertyValue::ofInt(1 << (m - 1)));
        for (int f = 0; f < 6; ++f) {
            const glm::ivec4 from = faceRect(size_, f), to = mipRect(size_, f, m);
            // Set again before each draw, since both corners depend on the face and the target
            // corner also on the mip.
            list.setMaterialValue(box_, id.boxRects,
                                  PropertyValue::ofVector(vec4(from.x, from.y, to.x, to.y)));
            mip(list, f, m);
            list.drawFullScreen(box_, 0);
        }
    }
    copyMips(list, cube);
}

}  // namespace engine
