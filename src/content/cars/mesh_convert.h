#pragma once

#include "content/geometry/mesh_data.h"
#include "engine/gpu/material.h"
#include "engine/render/mesh.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace content {

/// An engine mesh with the same vertices and one submesh per material slot.
engine::MeshPtr toEngineMesh(const MeshData& data, const std::string& name);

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
