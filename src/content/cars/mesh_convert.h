#pragma once

#include "content/geometry/mesh_data.h"
#include "engine/gpu/material.h"
#include "engine/render/mesh.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace content {

/// An engine mesh with the same vertices and one submesh per material slot.
engine::MeshPtr toEngineMesh(const MeshData& data, const std::string& name);

/// One simpler level of a mesh: how far (metres) its surface may stray from the full mesh's, and
/// the distance from the camera (metres, before the quality level's lodBias) from which it draws.
struct LodStep {
    float maxError = 0.0f;
    float distance = 0.0f;
};
/// The levels of the cars' and the scenery's meshes. A metre at 1 km spans about 0.7 pixels of a
/// 720-line picture with a 60 degree view, so each level strays by under a pixel where it takes over.
inline constexpr std::array<LodStep, 3> kLodSteps{{{0.015f, 12.0f}, {0.04f, 30.0f}, {0.1f, 75.0f}}};

/// The levels of what a track spreads over kilometres (its ground, its scenery): the same as the
/// others near by, and far coarser hundreds of metres out.
inline constexpr std::array<LodStep, 5> kFarLodSteps{
    {{0.015f, 12.0f}, {0.04f, 30.0f}, {0.1f, 75.0f}, {0.4f, 300.0f}, {1.0f, 750.0f}}};

/// How `simplerLevels` makes a mesh's levels.
struct LodOptions {
    std::span<const LodStep> steps = kLodSteps;
    /// Above 0, the levels' normals are worked out again, creased where faces meet more sharply
    /// than this: faceted meshes split every vertex at their creases, which would otherwise pin
    /// them all.
    float creaseDegrees = 0.0f;
    /// Pieces cut from one surface (the track's tiles) keep their open borders, so neighbours
    /// drawn at different levels still meet.
    bool keepOpenBorders = false;
};

/// One simpler level as plain data, and the distance it draws from.
struct LodData {
    MeshData mesh;
    float distance = 0.0f;
};

/// Simpler copies of `data`, one for each step that saves at least a fifth of the triangles of
/// the level before it. Each is simplified from the one before within what is left of its step's
/// error, so that it strays from the full mesh by no more than the step allows. Their submeshes
/// match `data`'s. Plain data only: safe on any thread.
std::vector<LodData> simplerLevels(const MeshData& data, const LodOptions& options = {});

/// The levels as engine meshes, for `engine::Mesh::lods`.
std::vector<engine::Mesh::Lod> toEngineLods(const std::vector<LodData>& levels, const std::string& name);

/// `simplerLevels` made into engine meshes in one go.
std::vector<engine::Mesh::Lod> makeLods(const MeshData& data, const std::string& name,
                                        float creaseDegrees = 0.0f,
                                        std::span<const LodStep> steps = kLodSteps);

/// A lit material of one colour.
engine::MaterialPtr litMaterial(const std::string& name, engine::Colour colour, float metallic,
                                float smoothness, engine::Colour emission = engine::Colour(0, 0, 0, 1));

/// Puts a mesh on an object with a material for each submesh, chosen by the submesh's slot name.
void addMeshRenderer(engine::Object& object, const MeshData& data, const std::string& name,
                     const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor);
/// The same with a mesh converted earlier from `data`, which other objects may share.
void addMeshRenderer(engine::Object& object, engine::MeshPtr mesh, const MeshData& data,
                     const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor);

}  // namespace content
