/*
 * Caches meshes and their simpler levels for one scene, building each on first request; later
 * calls with the same key ignore the data passed.
 */
#include "content/cars/car_part_meshes.h"

#include "content/cars/mesh_convert.h"
#include "engine/scene/scene.h"

namespace content {

CarPartMeshes& CarPartMeshes::of(engine::Scene& scene) {
    return scene.extension<CarPartMeshes>();
}

engine::MeshPtr CarPartMeshes::get(const std::string& part, const CarWheels& wheels, const MeshData& data) {
    // A new key inserts a null pointer, and the reference lets the lines below fill that same map
    // entry.
    engine::MeshPtr& mesh = meshes_[Key(part, wheels.radius, wheels.width)];
    if (!mesh) {
        mesh = toEngineMesh(data, part);
        mesh->lods = makeLods(data, part);
    }
    return mesh;
}

const std::vector<engine::Mesh::Lod>& CarPartMeshes::lods(const std::string& key, const MeshData& data,
                                                          std::span<const LodStep> steps) {
    auto found = lods_.find(key);
    if (found != lods_.end()) return found->second;
    return lods_[key] = makeLods(data, key, 0.0f, steps);
}

}  // namespace content
