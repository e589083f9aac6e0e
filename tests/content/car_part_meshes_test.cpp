// The cars of a scene share one mesh for each tyre and rim style of a wheel size, and a dent never
// reaches those shared meshes.
#include "driving_fixture.h"

#include "content/cars/car_part_meshes.h"
#include "content/cars/car_variants.h"
#include "engine/render/mesh_renderer.h"
#include "vehicle/car_damage.h"

#include <set>

namespace content::test {
namespace {

// Gathers mesh pointers into a set, so filters that share one mesh count once: four wheels on the
// same tyre mesh give a size of 1, four separate copies would give 4. Equality between two sets
// therefore means the same mesh objects, not merely equal geometry.
std::set<const engine::Mesh*> meshesNamed(engine::Object& car, const std::string& name) {
    std::set<const engine::Mesh*> meshes;
    for (engine::MeshFilter* filter : car.getComponentsInChildren<engine::MeshFilter>(true))
        if (filter->object().name() == name) meshes.insert(filter->mesh.get());
    return meshes;
}

TEST(CarPartMeshes, CarsShareTheirWheelMeshesAndDentOnlyTheirBodies) {
    engine::World world;
    engine::installPhysics(world);
    addFlatRoad(world);
    const CarModel rally = loadCarModel(assetPath("cars/rally.json"));
    const CarModel coupe = loadCarModel(assetPath("cars/coupe.json"));
    // The comparison with another wheel size further down means something only if the two models
    // really differ in radius, so the test stops here if they do not.
    ASSERT_NE(rally.shape.wheels.radius, coupe.shape.wheels.radius);
    engine::Scene& scene = world.activeScene();
    CarSpawn spawn;
    engine::Object& first = spawnCar(scene, rally, spawn);
    spawn.position.x = 6.0f;
    engine::Object& second = spawnCar(scene, rally, spawn);
    spawn.position.x = 12.0f;
    engine::Object& other = spawnCar(scene, coupe, spawn);
    world.frame(1.0f / 60.0f);  // the damage takes its copies when it starts

    // A tyre and four rim styles for each of the two wheel sizes.
    EXPECT_EQ(CarPartMeshes::of(scene).size(), 10u);
    for (const std::string part : {"Tyre", "Rim 0", "Rim 3"}) {
        const auto shared = meshesNamed(first, part);
        EXPECT_EQ(shared.size(), 1u) << part << ": the four wheels of a car";
        EXPECT_EQ(meshesNamed(second, part), shared) << part << ": two cars of one model";
        EXPECT_NE(meshesNamed(other, part), shared) << part << ": another wheel size";
    }

    auto* damage = first.getComponent<Korvath::CarDamage>();
    ASSERT_NE(damage, nullptr);
    // Dereferencing begin() needs a non-empty set, which the size check on "Tyre" above has
    // covered. The pointer refers to the live shared mesh, so the vertices are copied next to have
    // something to compare with after the dent.
    const engine::Mesh* tyre = *meshesNamed(first, "Tyre").begin();
    const std::vector<engine::vec3> before = tyre->vertices;
    bool bodyDented = false;
    // None of the filters handed to the damage may hold the shared tyre mesh, and at least one
    // must sit on a "Body" object, so an empty list cannot pass.
    for (auto& ref : damage->meshfilters) {
        ASSERT_TRUE(ref);
        EXPECT_NE(ref->mesh.get(), tyre);
        bodyDented = bodyDented || ref->object().name() == "Body";
    }
    EXPECT_TRUE(bodyDented);
    // The blow lands on a wheel's own position, where a tyre mesh open to denting would be well
    // within reach.
    const engine::vec3 wheel =
        first.getComponent<Korvath::TrubekController>()->Wheel_Transforms[0]->position();
    // The range and its square are separate fields, so both are set together to agree: 2.0 squared
    // is 4.0.
    damage->demolutionRange = 2.0f;
    damage->sqrDemRange = 4.0f;
    damage->OnMeshForce(wheel, 1.0f);
    EXPECT_EQ(tyre->vertices, before);
    EXPECT_EQ(meshesNamed(second, "Tyre"), meshesNamed(first, "Tyre"));
}

// Adds up the index counts of the submeshes, three indices to a triangle: submeshes of 12 and 6
// indices give 4 + 2 = 6.
std::size_t triangles(const engine::Mesh& mesh) {
    std::size_t n = 0;
    for (int s = 0; s < mesh.submeshCount(); ++s)
        n += mesh.triangles(s).size() / 3;
    return n;
}

TEST(CarPartMeshes, PartsDrawSimplerFartherOutWithLevelsSharedByTheModelThroughItsDents) {
    engine::World world;
    engine::installPhysics(world);
    addFlatRoad(world);
    const CarModel rally = loadCarModel(assetPath("cars/rally.json"));
    engine::Scene& scene = world.activeScene();
    CarSpawn spawn;
    engine::Object& first = spawnCar(scene, rally, spawn);
    spawn.position.x = 6.0f;
    engine::Object& second = spawnCar(scene, rally, spawn);
    world.frame(1.0f / 60.0f);  // the damage takes its copies when it starts

    for (const std::string part : {"Body", "Interior", "Tyre", "Rim 0"}) {
        const engine::Mesh* mesh = *meshesNamed(first, part).begin();
        const engine::Mesh* twin = *meshesNamed(second, part).begin();
        // Equal level counts are asserted before the loop because it indexes the twin's levels
        // with this mesh's count.
        ASSERT_FALSE(mesh->lods.empty()) << part;
        ASSERT_EQ(twin->lods.size(), mesh->lods.size()) << part;
        // These two carry the previous level's figures through the loop, starting from the full
        // mesh and distance zero. Each level must have strictly fewer triangles and a strictly
        // larger distance than the one before, so 900, 400, 400 triangles would fail at the last
        // step.
        std::size_t before = triangles(*mesh);
        float from = 0.0f;
        for (std::size_t i = 0; i < mesh->lods.size(); ++i) {
            const engine::Mesh::Lod& lod = mesh->lods[i];
            ASSERT_TRUE(lod.mesh) << part;
            EXPECT_EQ(lod.mesh, twin->lods[i].mesh) << part << ": one copy for the model";
            EXPECT_EQ(lod.mesh->submeshCount(), mesh->submeshCount()) << part << ": the same materials";
            EXPECT_LT(triangles(*lod.mesh), before) << part << " level " << i;
            EXPECT_GT(lod.distance, from) << part << " level " << i;
            before = triangles(*lod.mesh);
            from = lod.distance;
        }
    }
    // Each car dents its own shell, whose levels are still the model's.
    EXPECT_NE(*meshesNamed(first, "Body").begin(), *meshesNamed(second, "Body").begin());
}

}  // namespace
}  // namespace content::test
