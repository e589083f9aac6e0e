#pragma once

#include "content/cars/mesh_convert.h"
#include "content/geometry/car_shape.h"
#include "content/geometry/mesh_data.h"
#include "engine/render/mesh.h"

#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Scene;
}

namespace content {

/// The engine meshes of the parts that no car changes for itself (tyres and rims), one per part
/// and wheel size for the whole scene: six cars of four wheels and four rim styles upload one
/// tyre and four rims for each wheel size rather than a hundred and twenty meshes. With them, the
/// simpler levels of every car part, the shell and cabin that each car dents in its own copy
/// included, made once for the scene. Lives and goes with its scene: `CarPartMeshes::of(scene)`.
class CarPartMeshes {
  public:
    explicit CarPartMeshes(engine::Scene&) {}
    static CarPartMeshes& of(engine::Scene& scene);

    /// The mesh of `part` for wheels of this size, converted from `data` on first use, with its
    /// simpler levels.
    engine::MeshPtr get(const std::string& part, const CarWheels& wheels, const MeshData& data);
    std::size_t size() const { return meshes_.size(); }
    /// The simpler levels of a car's own mesh, made from `data` the first time `key` (a model's
    /// part, whose geometry depends on the model alone) is asked for.
    const std::vector<engine::Mesh::Lod>& lods(const std::string& key, const MeshData& data,
                                               std::span<const LodStep> steps = kLodSteps);

  private:
    // Part name, wheel radius and width in metres: all the geometry of a tyre or a rim depends on.
    using Key = std::tuple<std::string, float, float>;
    std::map<Key, engine::MeshPtr> meshes_;
    std::map<std::string, std::vector<engine::Mesh::Lod>> lods_;
};

}  // namespace content
