#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/gpu/material.h"
#include "engine/gpu/texture.h"
#include "engine/render/cube_atlas.h"

namespace engine {

/// What goes over the faces of a cube, drawn at half their resolution (a quarter of the texels)
/// and laid over the full-size faces in a CubeAtlas's face strip.
///
/// Its own strip holds the six half-size faces, light in rgb and transmittance in alpha, each in
/// the middle of a cell the size of a full face, the cells side by side as in the face strip. A
/// software rasteriser shares out the 64-texel tiles of a target among its threads, one tile a
/// thread: a half-size face of 64 texels filling one tile would be drawn by one thread, as long as
/// a full-size face's tiles each take (the faces up into the clouds are the slow ones), where
/// straddling four tiles it is drawn by four, each with a quarter of the work. The texels around
/// the faces are cleared and never read.
///
/// Laying it over adds the light and scales what the face holds by the transmittance (blend One,
/// SrcAlpha), read bilinearly within each face's own rectangle inset half a texel, so that what
/// lies beside it in the strip never bleeds into its edges.
class CubeOverlay {
  public:
    /// The rectangle (x, y, width, height; y from the bottom) of face `face` in the strip, for a
    /// cube of `cubeSize` texels.
    static glm::ivec4 faceRect(int cubeSize, int face);
    static ivec2 stripSize(int cubeSize) { return CubeAtlas::faceStripSize(cubeSize); }
    /// Draws into the strip write their colour and alpha as they are, whatever the pass blends:
    /// a pass that adds light over a face and keeps its alpha leaves the transmittance here.
    static RenderStateOverride writeAsIs();

    /// Makes the strip for a cube of `cubeSize` texels now (it is made on first use otherwise),
    /// so that a render graph can import it while it records.
    void prepare(int cubeSize);
    /// Binds the strip, cleared to nothing over the cube (no light, all transmitted); the faces'
    /// draws are to write their rectangles whole.
    void begin(CommandList& list, int cubeSize);
    /// Points the viewport at face `face` of the strip.
    void face(CommandList& list, int face) const;
    /// Lays the strip over the six faces of `atlas`'s face strip, which must be bound.
    void layOver(CommandList& list, const CubeAtlas& atlas);

    const TexturePtr& strip() const { return strip_; }

  private:
    TexturePtr strip_;
    MaterialPtr layOver_;
    int size_ = 0;
};

}  // namespace engine
