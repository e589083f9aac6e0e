/*
 * Builds the interchangeable parts of a car as scene objects and records them in a CarVariants
 * component on the root. Rims hang under each tyre object, while roofs, spoilers, skirts and the
 * neon strips hang under the body. Everything is created up front with the stock choice active, so
 * each list index equals the variant number.
 */
#include "content/cars/car_variants.h"

#include "content/cars/car_part_meshes.h"
#include "content/cars/mesh_convert.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <fmt/format.h>

namespace content {
namespace {

/// One object per variant under `parent`, all but `shown` inactive. An empty mesh (a group's
/// "none") still gets its object, so that choosing it hides the others. With `wheels` the meshes
/// are the scene's shared ones for that wheel size.
template <std::size_t N>
std::vector<engine::Ref<engine::Object>> variantObjects(
    engine::Object& parent, const std::string& group, const std::array<MeshData, N>& meshes, int shown,
    const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor,
    const CarWheels* wheels = nullptr) {
    std::vector<engine::Ref<engine::Object>> objects;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string name = fmt::format("{} {}", group, i);
        engine::Object& o = parent.scene().createObject(name, &parent.transform());
        // The name doubles as the cache key: "Rim 2" on four wheels of one size resolves to a
        // single mesh. Empty meshes take the other branch and so never enter the cache.
        if (wheels && !meshes[i].empty())
            addMeshRenderer(o, CarPartMeshes::of(o.scene()).get(name, *wheels, meshes[i]), meshes[i],
                            materialFor);
        else
            addMeshRenderer(o, meshes[i], name, materialFor);
        o.setActive(static_cast<int>(i) == shown);
        objects.emplace_back(o);
    }
    return objects;
}

}  // namespace

CarVariants& addCarVariants(engine::Object& root, engine::Object& body,
                            const std::array<engine::Object*, 4>& tyres, const CarMeshes& meshes,
                            const CarWheels& wheels,
                            const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor) {
    auto& variants = root.addComponent<CarVariants>();
    for (std::size_t w = 0; w < tyres.size(); ++w)
        if (tyres[w])
            variants.rims[w] = variantObjects(*tyres[w], "Rim", meshes.rims, static_cast<int>(kStockRim),
                                              materialFor, &wheels);
    variants.roofs = variantObjects(body, "Roof", meshes.roofs, static_cast<int>(kStockRoof), materialFor);
    variants.spoilers =
        variantObjects(body, "Spoiler", meshes.spoilers, static_cast<int>(kStockSpoiler), materialFor);
    variants.skirts =
        variantObjects(body, "Skirts", meshes.skirts, static_cast<int>(kStockSkirts), materialFor);
    engine::Object& neon = body.scene().createObject("Neon Strips", &body.transform());
    addMeshRenderer(neon, meshes.neon, "Neon Strips", materialFor);
    // The strips start switched off, whereas the groups above each start with their stock variant
    // showing.
    neon.setActive(false);
    variants.neonStrips = neon;
    variants.neonMaterial = materialFor("neon");
    return variants;
}

}  // namespace content
