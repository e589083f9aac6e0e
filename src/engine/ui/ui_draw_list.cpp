/*
 * Collects triangles into shared vertex and index arrays and groups them into commands by texture
 * and clip. State setters only record values; a command is opened when geometry arrives, so unused
 * state changes cost nothing.
 */
#include "engine/ui/ui_draw_list.h"

namespace engine {

void UiDrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    texture_ = nullptr;
    clipped_ = false;
}

UiDrawCommand& UiDrawList::currentCommand() {
    if (!commands_.empty()) {
        UiDrawCommand& last = commands_.back();
        // The clip rectangles are compared only when clipping is on, so a stale one does not split
        // a batch.
        if (last.texture == texture_ && last.clipped == clipped_ && (!clipped_ || last.clip == clip_))
            return last;
    }
    UiDrawCommand& c = commands_.emplace_back();
    c.texture = texture_;
    c.clipped = clipped_;
    c.clip = clip_;
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    return c;
}

void UiDrawList::addFan(std::span<const vec2> positions, std::span<const vec2> uvs, const Colour& colour) {
    if (positions.size() < 3) return;
    UiDrawCommand& command = currentCommand();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const vec4 c = colour.vec();
    for (std::size_t i = 0; i < positions.size(); ++i)
        vertices_.push_back({positions[i], i < uvs.size() ? uvs[i] : vec2(0.0f), c});
    // Four positions give the triangles 0, 1, 2 and 0, 2, 3, offset by base.
    for (std::uint32_t i = 1; i + 1 < positions.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    command.indexCount = static_cast<std::uint32_t>(indices_.size()) - command.firstIndex;
}

void UiDrawList::addQuad(const vec2 (&positions)[4], const vec2 (&uvs)[4], const Colour& colour) {
    addFan(positions, uvs, colour);
}

}  // namespace engine
