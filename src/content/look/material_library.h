#pragma once

#include "content/geometry/track_theme.h"
#include "content/look/surface_textures.h"
#include "engine/core/colour.h"
#include "engine/gpu/material.h"

#include <array>
#include <map>
#include <string>

namespace engine {
class Scene;
}

namespace content {

/// Render queue of a car's cabin: after the opaque shell, before the glass.
inline constexpr int kCabinQueue = engine::kQueueGeometry + 50;

/// The limited palette of one track's theme: linear colours that tint the surfaces' detail
/// pictures (verges and terrain are multiplied by the track's vertex colours as well).
struct SurfaceLook {
    engine::Colour asphalt{0.20f, 0.20f, 0.21f};
    float asphaltSmoothness = 0.32f;
    bool wet = false;  // a reflecting road: darker, smooth
    bool dirtRoad = false;
    engine::Colour kerb{0.95f, 0.95f, 0.95f};
    engine::Colour line{0.85f, 0.85f, 0.82f};
    engine::Colour verge{0.62f, 0.72f, 0.55f};
    engine::Colour terrain{0.80f, 0.86f, 0.74f};
    engine::Colour dirt{0.36f, 0.27f, 0.19f};
    engine::Colour barrier{0.62f, 0.63f, 0.66f};
    engine::Colour trim{0.85f, 0.18f, 0.12f};  // gantry and accents
};

/// The surfaces' look from a track's theme: its palette (gamma-encoded, as the file writes it)
/// and what its road is made of. A track stays one data file.
SurfaceLook surfaceLookFor(const TrackTheme& theme);

/// The game's materials for one scene, held as a scene extension so a scene's cars and track share
/// them: `MaterialLibrary::of(scene)`. Textures are made on first use from the pictures painted
/// once for the process. Every material uses the "Lit" shader.
///
/// Car slots: paint (per car, `carPaint`), glass, chrome, rubber, rim, trim, grille, interior,
/// lamp_front, lamp_tail, lamp_brake (per car, `lamp`), neon (`neon`).
/// Track slots: road, kerb, line, verge, terrain, barrier, gantry, dirt, grandstand.
class MaterialLibrary {
  public:
    explicit MaterialLibrary(engine::Scene&) {}
    static MaterialLibrary& of(engine::Scene& scene);

    /// Metallic car paint under a clear coat: a new material, so each car can change its own
    /// colour.
    engine::MaterialPtr carPaint(const engine::Colour& colour, const std::string& name) const;
    /// A new emissive lamp lens: `glow` is added light (HDR, linear), its lens colour the rest.
    engine::MaterialPtr lamp(const std::string& name, const engine::Colour& lens,
                             const engine::Colour& glow) const;
    /// A new neon strip of a colour; its light on the ground is a separate light.
    engine::MaterialPtr neon(const engine::Colour& colour) const;
    /// Shared car materials by slot; null for a slot that is not a shared car part.
    engine::MaterialPtr carPart(const std::string& slot);

    /// Chooses the palette for the track surfaces made after it (the default theme's at first).
    void setPalette(const SurfaceLook& palette);
    const SurfaceLook& palette() const { return palette_; }
    /// Shared track materials by slot; an unknown slot gets a neutral painted surface.
    engine::MaterialPtr trackSurface(const std::string& slot);

    engine::TexturePtr texture(SurfaceKind kind);

  private:
    engine::MaterialPtr makeTrackSurface(const std::string& slot);
    SurfaceLook palette_ = surfaceLookFor(TrackTheme{});
    std::map<std::string, engine::MaterialPtr> car_;
    std::map<std::string, engine::MaterialPtr> track_;
    std::array<engine::TexturePtr, static_cast<std::size_t>(SurfaceKind::Count)> textures_{};
};

/// A lit material of one colour with the emission keyword set when it glows.
engine::MaterialPtr lookMaterial(const std::string& name, const engine::Colour& colour, float metallic,
                                 float smoothness,
                                 const engine::Colour& emission = engine::Colour(0, 0, 0, 1));

}  // namespace content
