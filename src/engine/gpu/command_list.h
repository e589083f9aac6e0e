#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/gpu_mesh.h"
#include "engine/gpu/material.h"
#include "engine/gpu/property_sheet.h"
#include "engine/gpu/render_state.h"
#include "engine/gpu/texture.h"

#include <array>
#include <span>
#include <variant>
#include <vector>

namespace engine {

enum class LoadAction { Load, Clear, DontCare };
enum class StoreAction { Store, DontCare };

/// One attachment: a texture at a mip level and a layer (cube face 0..5 in +X -X +Y -Y +Z -Z
/// order, array layer or 3D slice).
struct AttachmentRef {
    TexturePtr texture;
    int mip = 0;
    int layer = 0;
    bool operator==(const AttachmentRef&) const = default;
};

inline constexpr int kMaxColourAttachments = 4;

/// What a draw writes to: up to four colour attachments (multiple targets) and a depth
/// attachment, or the default framebuffer of the current context.
struct RenderTargetSetup {
    bool screen = false;
    std::array<AttachmentRef, kMaxColourAttachments> colour{};
    int colourCount = 0;
    AttachmentRef depth;
    LoadAction colourLoad = LoadAction::Load;
    StoreAction colourStore = StoreAction::Store;
    LoadAction depthLoad = LoadAction::Load;
    StoreAction depthStore = StoreAction::Store;
    vec4 clearColour{0.0f};
    float clearDepth = 1.0f;

    static RenderTargetSetup toScreen(LoadAction load = LoadAction::Load) {
        RenderTargetSetup s;
        s.screen = true;
        s.colourLoad = load;
        s.depthLoad = load;
        return s;
    }
    static RenderTargetSetup to(TexturePtr colour, TexturePtr depth = nullptr,
                                LoadAction load = LoadAction::Load);
    /// Size of the first attachment at its mip (the screen's is the device's drawable size).
    ivec2 size() const;
};

namespace cmd {
struct SetRenderTarget {
    RenderTargetSetup target;
};
/// Pixel rectangle x, y, width, height; y counts from the bottom. Reset by every SetRenderTarget
/// to the whole target.
struct SetViewport {
    glm::ivec4 rect;
};
struct ClearTarget {
    bool colour = true;
    bool depth = true;
    vec4 colourValue{0.0f};
    float depthValue = 1.0f;
};
/// Swaps which winding counts as front facing, for views that mirror the image (cube faces in
/// the cube map convention). Every list starts uninverted.
struct SetInvertCulling {
    bool invert = false;
};
struct SetGlobal {
    PropertyId id;
    PropertyValue value;
};
struct SetGlobalKeyword {
    PropertyId keyword;
    bool enabled = true;
};
/// Writes a value into a material when the list executes, so draws recorded after it see the new
/// value and draws recorded before it the old one.
struct SetMaterialValue {
    MaterialPtr material;
    PropertyId id;
    PropertyValue value;
};
/// Turns a material keyword on or off when the list executes.
struct SetMaterialKeyword {
    MaterialPtr material;
    PropertyId keyword;
    bool enabled = true;
};
/// A mesh drawn with one pass of a material. instanceCount > 0 draws that many copies whose
/// object-to-world matrices are instanceMatrices()[firstInstance..] (the matrix field is then
/// ignored).
struct DrawMesh {
    GpuMeshPtr mesh;
    int submesh = 0;
    mat4 matrix{1.0f};
    MaterialPtr material;
    int pass = 0;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    RenderStateOverride stateOverride;
    int submeshCount = 1;  // consecutive submeshes from `submesh`, drawn as one index range
};
/// A full-screen triangle with one pass of a material; the shader reads the source as _BlitTexture
/// and its coordinates through _BlitScaleBias (xy scale, zw offset). The override replaces parts of
/// the pass's state for this draw alone, over the material's own.
struct DrawFullScreen {
    MaterialPtr material;
    int pass = 0;
    TexturePtr source;
    vec4 scaleBias{1, 1, 0, 0};
    RenderStateOverride stateOverride;
};
/// Copies texels: mip -1 copies every mip, layer -1 every face or layer; sizes must match. With a
/// source rectangle (x, y, width, height in texels of the source mip, y from the bottom; zero width
/// for none) only that rectangle of one source mip and layer is copied, to the corner of the
/// destination's mip and layer.
struct CopyTexture {
    TexturePtr source;
    TexturePtr destination;
    int sourceMip = -1;
    int sourceLayer = -1;
    int destinationMip = -1;
    int destinationLayer = -1;
    glm::ivec4 sourceRect{0};
};
struct GenerateMips {
    TexturePtr texture;
};
struct BeginSample {
    PropertyId label;
};
struct EndSample {
    PropertyId label;
};
}  // namespace cmd

using Command = std::variant<cmd::SetRenderTarget, cmd::SetViewport, cmd::ClearTarget, cmd::SetInvertCulling,
                             cmd::SetGlobal, cmd::SetGlobalKeyword, cmd::SetMaterialValue,
                             cmd::SetMaterialKeyword, cmd::DrawMesh, cmd::DrawFullScreen, cmd::CopyTexture,
                             cmd::GenerateMips, cmd::BeginSample, cmd::EndSample>;

/// Recorded GPU work as plain data. Render code records; the device executes; tests read
/// `commands()` without a context. clear() keeps capacity so a reused list does not allocate.
class CommandList {
  public:
    void setRenderTarget(const RenderTargetSetup& target) { push(cmd::SetRenderTarget{target}); }
    void setRenderTarget(TexturePtr colour, TexturePtr depth = nullptr, LoadAction load = LoadAction::Load) {
        push(cmd::SetRenderTarget{RenderTargetSetup::to(std::move(colour), std::move(depth), load)});
    }
    void setViewport(const glm::ivec4& rect) { push(cmd::SetViewport{rect}); }
    void clear(bool colour, bool depth, const vec4& colourValue = vec4(0), float depthValue = 1.0f) {
        push(cmd::ClearTarget{colour, depth, colourValue, depthValue});
    }
    void setInvertCulling(bool invert) { push(cmd::SetInvertCulling{invert}); }
    void setGlobalFloat(PropertyId id, float v) { push(cmd::SetGlobal{id, PropertyValue::ofFloat(v)}); }
    void setGlobalInt(PropertyId id, int v) { push(cmd::SetGlobal{id, PropertyValue::ofInt(v)}); }
    void setGlobalVector(PropertyId id, const vec4& v) {
        push(cmd::SetGlobal{id, PropertyValue::ofVector(v)});
    }
    void setGlobalMatrix(PropertyId id, const mat4& m) {
        push(cmd::SetGlobal{id, PropertyValue::ofMatrix(m)});
    }
    void setGlobalTexture(PropertyId id, TexturePtr t) {
        push(cmd::SetGlobal{id, PropertyValue::ofTexture(std::move(t))});
    }
    void setGlobalVectorArray(PropertyId id, std::span<const vec4> values);
    /// A uniform array of matrices (stored as four columns each).
    void setGlobalMatrixArray(PropertyId id, std::span<const mat4> values);
    void enableKeyword(PropertyId k) { push(cmd::SetGlobalKeyword{k, true}); }
    void disableKeyword(PropertyId k) { push(cmd::SetGlobalKeyword{k, false}); }
    void setKeyword(PropertyId k, bool on) { push(cmd::SetGlobalKeyword{k, on}); }
    /// A material value or keyword changed at this point of the list (not at recording time).
    void setMaterialValue(MaterialPtr material, PropertyId id, PropertyValue value) {
        push(cmd::SetMaterialValue{std::move(material), id, std::move(value)});
    }
    void setMaterialKeyword(MaterialPtr material, PropertyId keyword, bool on) {
        push(cmd::SetMaterialKeyword{std::move(material), keyword, on});
    }
    void drawMesh(GpuMeshPtr mesh, int submesh, const mat4& matrix, MaterialPtr material, int pass,
                  const RenderStateOverride& state = {}) {
        push(cmd::DrawMesh{std::move(mesh), submesh, matrix, std::move(material), pass, 0, 0, state});
    }
    /// Submeshes [first, first + count) in one draw; their index ranges must follow each other.
    void drawSubmeshRange(GpuMeshPtr mesh, int first, int count, const mat4& matrix, MaterialPtr material,
                          int pass, const RenderStateOverride& state = {}) {
        push(cmd::DrawMesh{std::move(mesh), first, matrix, std::move(material), pass, 0, 0, state, count});
    }
    /// Copies the matrices into the list's instance store. `submeshCount` consecutive submeshes
    /// from `submesh` draw as one index range, as drawSubmeshRange.
    void drawMeshInstanced(GpuMeshPtr mesh, int submesh, MaterialPtr material, int pass,
                           std::span<const mat4> matrices, const RenderStateOverride& state = {},
                           int submeshCount = 1);
    void drawFullScreen(MaterialPtr material, int pass, TexturePtr source = nullptr,
                        const vec4& scaleBias = vec4(1, 1, 0, 0), const RenderStateOverride& state = {}) {
        push(cmd::DrawFullScreen{std::move(material), pass, std::move(source), scaleBias, state});
    }
    /// Sets the target with the actions, then draws full screen.
    void blit(TexturePtr source, const RenderTargetSetup& target, MaterialPtr material, int pass,
              const vec4& scaleBias = vec4(1, 1, 0, 0)) {
        setRenderTarget(target);
        drawFullScreen(std::move(material), pass, std::move(source), scaleBias);
    }
    void copyTexture(TexturePtr source, TexturePtr destination) {
        push(cmd::CopyTexture{std::move(source), std::move(destination)});
    }
    void copyTexture(TexturePtr source, int sourceLayer, int sourceMip, TexturePtr destination,
                     int destinationLayer, int destinationMip) {
        push(cmd::CopyTexture{std::move(source), std::move(destination), sourceMip, sourceLayer,
                              destinationMip, destinationLayer});
    }
    /// A rectangle of mip 0 of a 2D source into the corner of a destination's mip and layer.
    void copyRegion(TexturePtr source, const glm::ivec4& rect, TexturePtr destination, int destinationLayer,
                    int destinationMip) {
        push(cmd::CopyTexture{std::move(source), std::move(destination), 0, 0, destinationMip,
                              destinationLayer, rect});
    }
    void generateMips(TexturePtr texture) { push(cmd::GenerateMips{std::move(texture)}); }
    void beginSample(PropertyId label) { push(cmd::BeginSample{label}); }
    void endSample(PropertyId label) { push(cmd::EndSample{label}); }

    void push(Command command) { commands_.push_back(std::move(command)); }
    void clear() {
        commands_.clear();
        instanceMatrices_.clear();
    }
    bool empty() const { return commands_.empty(); }
    std::size_t size() const { return commands_.size(); }
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<mat4>& instanceMatrices() const { return instanceMatrices_; }
    /// Appends another list's commands (instance ranges are rebased).
    void append(const CommandList& other);

    /// Commands of one kind, in order: `list.all<cmd::DrawMesh>()`.
    template <typename T>
    std::vector<const T*> all() const {
        std::vector<const T*> out;
        for (const auto& c : commands_)
            if (const T* t = std::get_if<T>(&c)) out.push_back(t);
        return out;
    }

  private:
    std::vector<Command> commands_;
    std::vector<mat4> instanceMatrices_;
};

/// RAII profiling scope over a command list.
class ProfilingScope {
  public:
    ProfilingScope(CommandList& list, PropertyId label) : list_(list), label_(label) {
        list_.beginSample(label_);
    }
    ~ProfilingScope() { list_.endSample(label_); }
    ProfilingScope(const ProfilingScope&) = delete;
    ProfilingScope& operator=(const ProfilingScope&) = delete;

  private:
    CommandList& list_;
    PropertyId label_;
};

}  // namespace engine
