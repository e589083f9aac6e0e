#pragma once

#include "engine/gpu/texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace content {

/// A square tiling picture as plain data, RGBA8 rows from v = 0. Albedo pictures are
/// gamma-encoded (the texture decodes them); normal maps are linear.
struct SurfaceImage {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

/// The detail pictures of the game's surfaces. Each is painted once for the process (on any
/// thread) and tiles on both axes; mean brightness is near white so a material's colour sets the
/// palette and the picture adds texture.
enum class SurfaceKind {
    Asphalt,        // fine grain, light aggregate, darker rubbered lines where the tyres run
    AsphaltNormal,  // the asphalt's grain as a tangent-space normal map
    Grass,          // blotches and fine blades
    Dirt,           // clods, pebbles and ruts
    Concrete,       // barriers: soft stains and streaks
    Paintwork,      // kerbs and lines: light wear
    Terrain,        // broad, low-contrast variation for the land
    Water,          // long swells broken by chop and bright crests, for a scrolling water surface
    Count,
};

const SurfaceImage& surfaceImage(SurfaceKind kind);

/// A new mipmapped, repeating texture of a picture (one per scene: textures belong to a device).
engine::TexturePtr surfaceTexture(SurfaceKind kind);

}  // namespace content
