#include "content/tracks/minimap.h"

#include "content/geometry/track_data.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_rect.h"

namespace content {
namespace {

// Linear colours: the unlit shader shows vertex colours as they are.
const Colour kCasing(0.2f, 0.22f, 0.27f);
const Colour kRoad(0.86f, 0.88f, 0.92f);
const Colour kChequerDark(0.02f, 0.02f, 0.02f);
const Colour kChequerLight(1.0f, 1.0f, 1.0f);

constexpr float kCasingMargin = 13.0f;  // metres of casing beyond each road edge
constexpr float kRoadMargin = 5.0f;     // the pale ribbon is wider than the road, to read at map scale
constexpr float kLift = 0.4f;           // metres between layers, clear of depth fighting from 300 m up

/// A flat band along the whole lap, `margin` metres beyond each road edge, `lift` above the road.
void band(MeshBuilder& b, const TrackData& track, float margin, float lift, const Colour& colour) {
    const std::size_t n = track.samples.size();
    const std::uint32_t first = b.nextIndex();
    for (const TrackSample& s : track.samples) {
        const vec3 right = engine::safeNormalize(vec3(s.right.x, 0.0f, s.right.z));
        const float half = 0.5f * s.width + margin;
        const vec3 centre = s.position + vec3(0.0f, lift, 0.0f);
        b.vertex(centre - right * half, vec3(0, 1, 0), vec2(0), colour);
        b.vertex(centre + right * half, vec3(0, 1, 0), vec2(0), colour);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = first + static_cast<std::uint32_t>(2 * i);
        const auto c = first + static_cast<std::uint32_t>(2 * ((i + 1) % n));
        // Seen from above, left-right-next right-next left winds clockwise: the top faces up.
        b.quad(a, c, c + 1, a + 1);
    }
}

/// Two rows of squares across the road at the start line.
void startLine(MeshBuilder& b, const TrackData& track, float lift) {
    const TrackSample& s = track.samples.front();
    const vec3 right = engine::safeNormalize(vec3(s.right.x, 0.0f, s.right.z));
    const vec3 forward = engine::safeNormalize(vec3(s.forward.x, 0.0f, s.forward.z));
    constexpr int kAcross = 4;
    const float width = s.width + 2.0f * kRoadMargin;
    const float cell = width / kAcross;
    const vec3 corner = s.position + vec3(0.0f, lift, 0.0f) - right * (0.5f * width) - forward * cell;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < kAcross; ++column) {
            const Colour& c = (row + column) % 2 ? kChequerDark : kChequerLight;
            const vec3 p = corner + right * (cell * float(column)) + forward * (cell * float(row));
            const std::uint32_t a = b.vertex(p, vec3(0, 1, 0), vec2(0), c);
            b.vertex(p + right * cell, vec3(0, 1, 0), vec2(0), c);
            b.vertex(p + right * cell + forward * cell, vec3(0, 1, 0), vec2(0), c);
            b.vertex(p + forward * cell, vec3(0, 1, 0), vec2(0), c);
            b.quad(a, a + 3, a + 2, a + 1);
        }
}

/// A disc in the x-y plane facing -z and +z both, so it reads whichever way it is turned.
void disc(MeshBuilder& b, float radius, float z, const Colour& colour) {
    constexpr int kSegments = 20;
    const std::uint32_t centre = b.vertex(vec3(0, 0, z), vec3(0, 0, -1), vec2(0), colour);
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * engine::kPi * float(i) / float(kSegments);
        b.vertex(vec3(radius * std::cos(a), radius * std::sin(a), z), vec3(0, 0, -1), vec2(0), colour);
    }
    for (int i = 0; i < kSegments; ++i) {
        const auto here = centre + 1 + static_cast<std::uint32_t>(i);
        const auto next = centre + 1 + static_cast<std::uint32_t>((i + 1) % kSegments);
        b.triangle(centre, here, next);
        b.triangle(centre, next, here);
    }
}

}  // namespace

MeshData minimapTrackMesh(const TrackData& track) {
    MeshData mesh;
    if (track.samples.size() < 3) return mesh;
    MeshBuilder b(mesh);
    b.material("minimap");
    band(b, track, kCasingMargin, 0.0f, kCasing);
    band(b, track, kRoadMargin, kLift, kRoad);
    startLine(b, track, 2.0f * kLift);
    computeBounds(mesh);
    return mesh;
}

MeshData minimapCarMarker(bool player) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material("minimap");
    // The race turns a marker's -z to the sky: the rim sits below the fill, and the player's
    // marker above every other.
    if (player) {
        disc(b, 1.05f, -0.28f, Colour(1.0f, 1.0f, 1.0f));
        disc(b, 0.8f, -0.3f, Colour(1.0f, 0.35f, 0.02f));
    } else {
        disc(b, 0.72f, 0.02f, Colour(0.01f, 0.01f, 0.015f));
        disc(b, 0.55f, 0.0f, Colour(0.25f, 0.55f, 1.0f));
    }
    computeBounds(mesh);
    return mesh;
}

void MinimapViewport::lateUpdate() {
    engine::Camera* view = camera.get();
    engine::UiRect* rect = frame.get();
    if (!view || !rect) return;
    const engine::Screen& screen = world().screen();
    if (screen.width <= 0 || screen.height <= 0) return;
    const engine::UiBox box = rect->screenRect();
    const vec2 size(float(screen.width), float(screen.height));
    const vec2 min = (box.min + vec2(inset)) / size;
    const vec2 max = (box.max - vec2(inset)) / size;
    if (max.x <= min.x || max.y <= min.y) return;
    view->viewportRect = vec4(min, max - min);
}

void MinimapViewport::onEnable() {
    if (engine::Camera* view = camera.get(); view && hidCamera_) view->setEnabled(true);
    hidCamera_ = false;
}

void MinimapViewport::onDisable() {
    engine::Camera* view = camera.get();
    hidCamera_ = view && view->enabled();
    if (hidCamera_) view->setEnabled(false);
}

}  // namespace content
