#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/gpu/property_id.h"
#include "engine/gpu/render_state.h"
#include "engine/gpu/shader.h"

#include <cstdint>

namespace engine {

enum class RendererListKind {
    /// The scene's skybox, drawn for the view and projection given.
    Skybox,
    /// The camera's visible renderers whose shaders have the named pass, in a queue range.
    Objects,
};

/// Which draws a renderer list holds. Plain data: the renderer turns it into draws when the pass
/// that uses it executes.
struct RendererListDesc {
    RendererListKind kind = RendererListKind::Objects;
    mat4 view{1.0f};
    mat4 projection{1.0f};
    vec3 cameraPosition{0.0f};  ///< metres; for sorting
    /// Shader pass by name ("DepthOnly", "GBuffer", ...); renderers without it are skipped.
    PropertyId shaderPass;
    int queueMin = 0;
    int queueMax = kQueueTransparent - 1;
    std::uint32_t layerMask = ~0u;
    RenderStateOverride stateOverride;
    bool frontToBack = true;

    static RendererListDesc skybox(const mat4& view, const mat4& projection) {
        RendererListDesc d;
        d.kind = RendererListKind::Skybox;
        d.view = view;
        d.projection = projection;
        return d;
    }
    static RendererListDesc opaque(PropertyId pass, const mat4& view, const mat4& projection,
                                   const RenderStateOverride& state = {}) {
        RendererListDesc d;
        d.shaderPass = pass;
        d.view = view;
        d.projection = projection;
        d.stateOverride = state;
        return d;
    }
};

/// A renderer list made in a frame's render graph.
struct RendererListHandle {
    std::int32_t index = -1;
    std::uint32_t frame = 0;
    bool isValid() const { return index >= 0; }
    bool operator==(const RendererListHandle&) const = default;
};

/// Turns renderer lists into draws; the renderer implements it over its culling results.
class RendererListRecorder {
  public:
    virtual ~RendererListRecorder() = default;
    virtual void recordRendererList(const RendererListDesc& desc, CommandList& cmd) = 0;
};

}  // namespace engine
