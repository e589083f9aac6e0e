#pragma once

#include "content/geometry/mesh_data.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class UiRect;
}  // namespace engine

namespace content {

struct TrackData;

/// The minimap's picture of the track, seen from above by the minimap camera alone: a dark
/// casing, a pale ribbon for the road and a chequered start line, in vertex colours for the
/// unlit shader. Metres, in world space.
MeshData minimapTrackMesh(const TrackData& track);

/// A car's marker on the minimap: a flat disc with a rim in the local x-y plane, radius in
/// local units (the race scales markers up). The player's is larger and orange.
MeshData minimapCarMarker(bool player);

/// Keeps a camera's viewport on a HUD frame, so the map stays anchored with the HUD from 4:3
/// to 21:9 instead of stretching with the screen.
class MinimapViewport : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::UiRect> frame;
    float inset = 3.0f;  // pixels of the frame left showing round the map

    void lateUpdate() override;
    /// The map shows only while its frame does: the pause and game-over panels hide the HUD.
    void onEnable() override;
    void onDisable() override;

  private:
    bool hidCamera_ = false;
};

}  // namespace content
