#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/render/render_context.h"  // RendererListDesc

#include <cstdint>

namespace engine {

/// A renderer list recorded into a frame's graph: the camera's renderers through one shader pass
/// (with render-state overrides), or the scene's skybox for a given view and projection.
struct GraphRendererList {
    bool skybox = false;
    RendererListDesc renderers;
    mat4 view{1.0f};
    mat4 projection{1.0f};

    static GraphRendererList ofSkybox(const mat4& view, const mat4& projection) {
        GraphRendererList l;
        l.skybox = true;
        l.view = view;
        l.projection = projection;
        return l;
    }
    static GraphRendererList ofRenderers(RendererListDesc desc) {
        GraphRendererList l;
        l.renderers = std::move(desc);
        return l;
    }
};

/// A renderer list made in a frame's render graph.
struct RendererListHandle {
    std::int32_t index = -1;
    std::uint32_t frame = 0;
    bool isValid() const { return index >= 0; }
    bool operator==(const RendererListHandle&) const = default;
};

/// Turns renderer lists into draws on the list the graph executes into.
class RendererListRecorder {
  public:
    virtual ~RendererListRecorder() = default;
    virtual void record(const GraphRendererList& list, CommandList& cmd) = 0;
};

}  // namespace engine
