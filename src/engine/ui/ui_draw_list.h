#pragma once

#include "engine/core/colour.h"
#include "engine/ui/ui_box.h"
#include "engine/ui/ui_texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// One corner of a UI triangle. Positions are screen pixels (origin bottom-left, +y up).
struct UiVertex {
    vec2 position{0.0f};
    vec2 uv{0.0f};
    vec4 colour{1.0f};  ///< gamma-space RGBA, straight alpha
};

/// A run of triangles drawn with one texture and one clip rectangle. A null texture is plain
/// white; an Alpha8 texture is white with the texel as coverage.
struct UiDrawCommand {
    const UiTexture* texture = nullptr;
    bool clipped = false;
    UiBox clip;  ///< screen pixels, used when clipped
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// The UI of one frame as plain data: triangles in draw order, grouped into commands that share a
/// texture and clip. Consecutive additions with the same state join one command. Clearing keeps
/// the storage, so a steady frame allocates nothing.
class UiDrawList {
  public:
    void clear();

    /// Sets the state for the following additions.
    void setTexture(const UiTexture* texture) { texture_ = texture; }
    void setClip(bool clipped, const UiBox& clip) {
        clipped_ = clipped;
        clip_ = clip;
    }

    /// A convex (or centre-visible) polygon drawn as a fan from its first vertex.
    void addFan(std::span<const vec2> positions, std::span<const vec2> uvs, const Colour& colour);
    /// A quad from corners bottom-left, top-left, top-right, bottom-right.
    void addQuad(const vec2 (&positions)[4], const vec2 (&uvs)[4], const Colour& colour);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }

  private:
    UiDrawCommand& currentCommand();

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
    const UiTexture* texture_ = nullptr;
    bool clipped_ = false;
    UiBox clip_;
};

}  // namespace engine
