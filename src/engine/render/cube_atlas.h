#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/gpu/material.h"
#include "engine/gpu/texture.h"

namespace engine {

/// Draws the faces of a cube side by side in 2D targets and copies them into the cube.
///
/// A rasteriser that bins into tiles (a phone's GPU, or a software one) loads and stores its
/// tiles, and a software one flushes its scene and wakes its threads, at every change of target;
/// within one target its threads share out the 64-pixel tiles. Six 128-texel faces drawn one by
/// one are six targets of four tiles each, and the seven lower mips of each face 42 more of one
/// tile, each waiting for the one before; drawn side by side they are one target each, in which
/// every draw only moves the viewport. Copies between equal formats and sizes are plain memory
/// copies there.
///
/// Two strips: `faces`, the six mip-0 faces in a row (6 n x n for faces of n texels), and `mips`,
/// the lower mips, each face in a cell of n x n: mip 1 in its middle and the smaller ones side by
/// side along its foot. A software rasteriser shades each tile on one thread; so placed, a
/// 128-texel cube's mip 1, where nearly all of the filtering's work lies, spans four tiles a face
/// rather than one, twenty-four tiles for the threads to share.
class CubeAtlas {
  public:
    /// The rectangle (x, y, width, height; y from the bottom) of face `face` in the face strip.
    static glm::ivec4 faceRect(int size, int face);
    /// The rectangle of mip `mip` (1 and up) of face `face` in the mip strip.
    static glm::ivec4 mipRect(int size, int face, int mip);
    static ivec2 faceStripSize(int size) { return {6 * size, size}; }
    static ivec2 mipStripSize(int size) { return {6 * size, size}; }

    /// Makes both strips for a cube like `cube` now (they are made on first use otherwise), so
    /// that a render graph can import them while it records.
    void prepare(const Texture& cube);
    /// Binds the face strip for a cube like `cube` (made on first use or when the cube changes).
    void beginFaces(CommandList& list, const Texture& cube, LoadAction load = LoadAction::DontCare);
    /// Points the viewport at face `face` of the face strip.
    void face(CommandList& list, int face) const;
    /// Copies the face strip into mip 0 of `cube`.
    void copyFaces(CommandList& list, const TexturePtr& cube) const;

    /// Binds the mip strip for a cube like `cube`.
    void beginMips(CommandList& list, const Texture& cube, LoadAction load = LoadAction::DontCare);
    /// Points the viewport at mip `mip` (1 and up) of face `face` in the mip strip.
    void mip(CommandList& list, int face, int mip) const;
    /// Copies the mip strip into mips 1 and up of `cube`.
    void copyMips(CommandList& list, const TexturePtr& cube) const;

    /// Writes mips 1 and up of `cube` as the mean of the mip-0 texels each covers (a box filter),
    /// read from the face strip, which must hold the cube's mip 0.
    void makeMips(CommandList& list, const TexturePtr& cube);

    const TexturePtr& faces() const { return faces_; }
    const TexturePtr& mips() const { return mips_; }

  private:
    static bool fits(const TexturePtr& strip, ivec2 size, TextureFormat format);
    TexturePtr faces_, mips_;
    MaterialPtr box_;
    int size_ = 0;
};

}  // namespace engine
