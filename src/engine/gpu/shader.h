#pragma once

#include "engine/gpu/property_id.h"
#include "engine/gpu/property_sheet.h"
#include "engine/gpu/render_state.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Render queues: lower draws first. Opaque geometry up to kQueueTransparent - 1, sorted front to
/// back; the rest back to front.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

/// One pass of a shader: a GLSL file holding both stages (the compiler defines VERTEX or FRAGMENT)
/// and its fixed-function state. Keywords that the file lists in `#pragma keywords A B C` select
/// its variants; others are ignored for that pass, so variants stay few.
struct ShaderPassDesc {
    std::string name;  // "ForwardLit", "ShadowCaster", "DepthOnly", "DepthNormals", "GBuffer", ...
    std::string file;  // relative to the shader folder, e.g. "lit/forward.glsl"
    RenderState state;
    /// False when the pass reads no material value, texture or keyword (depth from the light or
    /// the camera): submeshes of different materials then draw as one range.
    bool readsMaterial = true;
};

struct ShaderDesc {
    std::string name;  // "Lit", "Hidden/Blit", ...
    std::vector<ShaderPassDesc> passes;
    int renderQueue = kQueueGeometry;
    /// Values a new material starts with.
    PropertySheet defaults;
};

/// A named shader: numbered passes over GLSL files. Found by name in a process-wide registry.
class Shader {
  public:
    explicit Shader(ShaderDesc desc);

    /// Registers (or replaces the definition under the same name, keeping the object) a shader.
    static std::shared_ptr<Shader> define(ShaderDesc desc);
    /// Null when no shader has the name.
    static std::shared_ptr<Shader> find(std::string_view name);

    const std::string& name() const { return desc_.name; }
    int passCount() const { return static_cast<int>(desc_.passes.size()); }
    const ShaderPassDesc& pass(int index) const { return desc_.passes[static_cast<std::size_t>(index)]; }
    /// Index of the pass with the name, or -1.
    int findPass(std::string_view passName) const;
    int renderQueue() const { return desc_.renderQueue; }
    const ShaderDesc& desc() const { return desc_; }

  private:
    ShaderDesc desc_;
};

using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace engine
