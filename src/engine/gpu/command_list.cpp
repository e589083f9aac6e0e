/*
 * Builds target setups and records the array, instancing and merging commands; nothing is drawn
 * here. Global arrays are copied into their command, so the caller's span need only last for the
 * call. Instanced draws instead index a matrix store shared by the whole list, and append has to
 * keep those indices right.
 */
#include "engine/gpu/command_list.h"

namespace engine {

// Without a colour texture colourCount stays 0, giving a depth-only target; load applies to both
// kinds of attachment.
RenderTargetSetup RenderTargetSetup::to(TexturePtr colour, TexturePtr depth, LoadAction load) {
    RenderTargetSetup s;
    if (colour) {
        s.colour[0].texture = std::move(colour);
        s.colourCount = 1;
    }
    s.depth.texture = std::move(depth);
    s.colourLoad = load;
    s.depthLoad = load;
    return s;
}

// Measures the first colour attachment, or depth when there is none; a setup from toScreen() has
// no texture and gives {0, 0}.
ivec2 RenderTargetSetup::size() const {
    const AttachmentRef& a = colourCount > 0 ? colour[0] : depth;
    if (!a.texture) return {0, 0};
    return a.texture->mipSize(a.mip);
}

void CommandList::setGlobalVectorArray(PropertyId id, std::span<const vec4> values) {
    PropertyValue v;
    v.type = PropertyType::VectorArray;
    v.array.assign(values.begin(), values.end());
    push(cmd::SetGlobal{id, std::move(v)});
}

void CommandList::setGlobalMatrixArray(PropertyId id, std::span<const mat4> values) {
    PropertyValue v;
    // Matrices travel as plain vectors, column by column, so matrix i starts at element 4 * i.
    v.type = PropertyType::VectorArray;
    v.array.reserve(values.size() * 4);
    for (const mat4& m : values)
        for (int c = 0; c < 4; ++c)
            v.array.push_back(m[c]);
    push(cmd::SetGlobal{id, std::move(v)});
}

void CommandList::drawMeshInstanced(GpuMeshPtr mesh, int submesh, MaterialPtr material, int pass,
                                    std::span<const mat4> matrices, const RenderStateOverride& state,
                                    int submeshCount) {
    auto first = static_cast<std::uint32_t>(instanceMatrices_.size());
    instanceMatrices_.insert(instanceMatrices_.end(), matrices.begin(), matrices.end());
    push(cmd::DrawMesh{std::move(mesh), submesh, mat4(1.0f), std::move(material), pass, first,
                       static_cast<std::uint32_t>(matrices.size()), state, submeshCount});
}

void CommandList::append(const CommandList& other) {
    // Taken before the insert, as it is where the other list's matrices will begin.
    auto base = static_cast<std::uint32_t>(instanceMatrices_.size());
    instanceMatrices_.insert(instanceMatrices_.end(), other.instanceMatrices_.begin(),
                             other.instanceMatrices_.end());
    for (const Command& c : other.commands_) {
        commands_.push_back(c);
        // With 10 matrices already here, a copied draw starting at 2 moves to 12. Draws with no
        // instances carry their own matrix and need no shift.
        if (auto* d = std::get_if<cmd::DrawMesh>(&commands_.back()); d && d->instanceCount > 0)
            d->firstInstance += base;
    }
}

}  // namespace engine
