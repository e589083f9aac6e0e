#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Korvath {

/// The scene's tyre trails: a ring of sections shared by every wheel of every car, rebuilt into
/// one mesh of quads late in any frame that added a section. Sits on an object with a MeshFilter
/// and a MeshRenderer carrying the skid-mark material (vertex alpha is the opacity). Without an
/// enabled renderer nothing draws the trails, and the mesh waits until it is asked for.
class Skidmarks_Manager : public engine::Component {
  public:
    class markSection {
      public:
        engine::vec3 pos{0.0f};
        engine::vec3 normal{0.0f};
        engine::vec4 tangent{0.0f};
        engine::vec3 posl{0.0f};
        engine::vec3 posr{0.0f};
        float intensity = 0.0f;
        int lastIndex = 0;
    };

    int maxMarks = 1024;         // sections; 1 to kMostMarks, may be changed while the race runs
    float markWidth = 0.275f;    // metres
    float groundOffset = 0.02f;  // metres along the normal
    int numMarks = 0;            // sections ever added; the slot is numMarks % maxMarks
    std::vector<markSection> skidmarks;
    bool updated = false;  // sections were added since the mesh was last built

    /// The largest ring: 4 vertices a section keep the trails' mesh to 262144 vertices.
    static constexpr int kMostMarks = 1 << 16;

    /// Adds a section and returns its unwrapped index, or -1 when intensity < 0. lastIndex -1
    /// starts a new trail, and so does any index that names no section added so far.
    int AddSkidMark(engine::vec3 pos, engine::vec3 normal, float intensity, int lastIndex);

    void awake() override;
    void start() override;
    void lateUpdate() override;

    /// Rebuilds the mesh from the ring now (normally done late in the frame).
    void rebuildMesh();
    /// The trails' mesh, brought up to date with the ring.
    const engine::MeshPtr& mesh();

  private:
    bool drawn() const;
    /// Brings `maxMarks` into range and the ring to that size when it has been changed, keeping
    /// the newest sections.
    void fitRing();

    markSection& slot(int unwrapped);
    engine::MeshPtr mesh_;
    engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace Korvath
