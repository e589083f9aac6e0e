/*
 * Turns plain mesh data into engine meshes, makes coarser levels of it and puts the result on
 * objects. Simplifying works on MeshData alone; toEngineLods then converts each level, and
 * makeLods runs the two in turn. Submeshes keep their order throughout, since a renderer's
 * materials are matched to them by position.
 */
#include "content/cars/mesh_convert.h"

#include "content/geometry/mesh_simplify.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"

namespace content {

engine::MeshPtr toEngineMesh(const MeshData& data, const std::string& name) {
    auto mesh = engine::Mesh::create(name);
    mesh->setVertices(data.positions);
    // Each optional stream goes in only with exactly one entry per vertex; a missing or partial
    // one is left out, as it could not be paired with the positions.
    if (data.normals.size() == data.positions.size()) mesh->setNormals(data.normals);
    if (data.tangents.size() == data.positions.size()) mesh->setTangents(data.tangents);
    if (data.uvs.size() == data.positions.size()) mesh->setUv(data.uvs);
    if (data.colours.size() == data.positions.size()) mesh->setColours(data.colours);
    mesh->setSubmeshCount(static_cast<int>(data.submeshes.size()));
    for (std::size_t i = 0; i < data.submeshes.size(); ++i)
        mesh->setTriangles(data.submeshes[i].indices, static_cast<int>(i));
    mesh->recalculateBounds();
    return mesh;
}

std::vector<LodData> simplerLevels(const MeshData& data, const LodOptions& options) {
    std::vector<LodData> levels;
    MeshData level = data;
    if (options.creaseDegrees > 0.0f) level.normals.clear();
    float strayed = 0.0f;
    std::size_t triangles = data.triangleCount();
    for (const LodStep& step : options.steps) {
        // Error adds up along the chain, so a step gets only what the last kept level left of it:
        // with steps of 0.015 and 0.04 the second may stray 0.025 more, or the full 0.04 if the
        // first was dropped.
        MeshData simpler = simplified(
            level, {.maxError = step.maxError - strayed, .keepOpenBorders = options.keepOpenBorders});
        const std::size_t count = simpler.triangleCount();
        // Whole-number form of "more than 80% remain": from 1000 triangles, 801 is dropped and 800
        // kept. A dropped step changes none of the running state, so the next starts from the last
        // kept level.
        if (count * 5 > triangles * 4) continue;
        level = std::move(simpler);
        strayed = step.maxError;
        triangles = count;
        if (options.creaseDegrees <= 0.0f) {
            levels.push_back({level, step.distance});
            continue;
        }
        // The normals go on a copy, because `level` must stay without them for the next step to
        // simplify.
        MeshData shaded = level;
        computeCreasedNormals(shaded, options.creaseDegrees);
        if (!shaded.tangents.empty()) computeTangents(shaded);
        levels.push_back({std::move(shaded), step.distance});
    }
    return levels;
}

std::vector<engine::Mesh::Lod> toEngineLods(const std::vector<LodData>& levels, const std::string& name) {
    std::vector<engine::Mesh::Lod> lods;
    for (const LodData& level : levels)
        lods.push_back({toEngineMesh(level.mesh, name), level.distance});
    return lods;
}

std::vector<engine::Mesh::Lod> makeLods(const MeshData& data, const std::string& name, float creaseDegrees,
                                        std::span<const LodStep> steps) {
    return toEngineLods(simplerLevels(data, {.steps = steps, .creaseDegrees = creaseDegrees}), name);
}

engine::MaterialPtr litMaterial(const std::string& name, engine::Colour colour, float metallic,
                                float smoothness, engine::Colour emission) {
    engine::builtin::registerShaders();
    const auto& ids = engine::ShaderIds::get();
    auto m = engine::Material::create(engine::Shader::find(engine::builtin::kLit), name);
    m->setColour(ids.baseColour, colour);
    m->setFloat(ids.metallic, metallic);
    m->setFloat(ids.smoothness, smoothness);
    m->setColour(ids.emission, emission);
    return m;
}

void addMeshRenderer(engine::Object& object, const MeshData& data, const std::string& name,
                     const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor) {
    if (data.empty()) return;
    addMeshRenderer(object, toEngineMesh(data, name), data, materialFor);
}

void addMeshRenderer(engine::Object& object, engine::MeshPtr mesh, const MeshData& data,
                     const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor) {
    if (data.empty() || !mesh) return;
    object.addComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    // `data` is needed here only for its slot names, taken in submesh order so that material i
    // draws submesh i.
    for (const Submesh& s : data.submeshes)
        renderer.materials.push_back(materialFor(s.material));
}

}  // namespace content
