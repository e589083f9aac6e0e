#pragma once

#include "engine/core/maths.h"

#include <cstdint>

namespace content::noise {

/// A well-mixed 32-bit hash of a lattice point and a seed (after the low-bias integer hash of
/// Wellons, "Prospecting for hash functions", 2018).
std::uint32_t hash(int x, int y, std::uint32_t seed);
/// The hash as a float in 0..1.
float hash01(int x, int y, std::uint32_t seed);

/// Gradient noise in -1..1 (about) whose lattice repeats every `period` cells (per axis), so a
/// texture spanning whole periods tiles without a seam.
float gradient(engine::vec2 p, engine::ivec2 period, std::uint32_t seed);
/// Octaves of gradient noise, each twice the frequency and `gain` times the amplitude of the
/// last, normalised to about -1..1. Tiles every `period` cells of the first octave.
float fbm(engine::vec2 p, engine::ivec2 period, int octaves, std::uint32_t seed, float gain = 0.5f);

/// Distance (in cells) from p to the nearest jittered feature point and that point's hash in
/// 0..1: cellular noise for stones and blotches, repeating every `period` cells.
struct Cell {
    float distance;
    float id;
};
Cell cells(engine::vec2 p, engine::ivec2 period, std::uint32_t seed);

}  // namespace content::noise
