/*
 * Holds two fixed tables: templates, which say what parts a named piece of scenery has and how
 * they move, and makers, which map a mesh name to the function that builds it. The tables are
 * joined only by strings, so a part's mesh name must also be a key in makers, or buildSceneryMesh
 * returns an empty mesh for it. A caller looks up a template, then builds the mesh of each part by
 * name. Both tables are created on first use and never change afterwards.
 */
#include "content/geometry/scenery_library.h"

#include <map>

namespace content {
namespace {

using B = SceneryBehaviour;

// Takes the behaviour before the offset, while the braces follow the field order of SceneryPart; a
// change to that order must be matched here.
SceneryPart part(const char* mesh, B behaviour = B::Static, vec3 offset = vec3(0), vec3 axis = vec3(0, 1, 0),
                 float rate = 0, float scale = 1) {
    return {mesh, offset, behaviour, axis, rate, scale};
}

// The one name serves as both template name and mesh name, so it needs an entry of its own in
// makers.
SceneryTemplate single(const char* name, B behaviour = B::Static, float mass = 0, bool tree = false) {
    return {name, {part(name, behaviour)}, tree, mass};
}

std::vector<SceneryTemplate> makeTemplates() {
    // The unit of a rate depends on the behaviour: the lighthouse lamp's 8 is revolutions a
    // minute, one turn in 7.5 seconds, while the boat's 0.25 is cycles a second, one bob in 4
    // seconds. The lighthouse flare shares the lamp's offset so that the glow sits at the lamp's
    // pivot, and it spells out axis and rate only to reach the scale of 4.
    return {
        // Landmarks and animated pieces: the moving part is its own mesh, pivoting at its origin.
        {"lighthouse",
         {part("lighthouse"), part("lighthouse_lamp", B::Spin, {0, 21.6f, 0}, {0, 1, 0}, 8.0f),
          part("flare", B::Flare, {0, 21.6f, 0}, {0, 1, 0}, 0, 4.0f)},
         false,
         0},
        {"floodlight", {part("floodlight"), part("flare", B::Flare, {0, 16.7f, 0.9f})}, false, 0},
        {"wind_turbine",
         {part("turbine_tower"), part("turbine_rotor", B::Spin, {0, 48.0f, 2.6f}, {0, 0, 1}, 14.0f)},
         false,
         0},
        {"crane", {part("crane"), part("crane_jib", B::Spin, {0, 34.0f, 0}, {0, 1, 0}, 0.4f)}, false, 0},
        {"flag_pole",
         {part("flag_pole"), part("flag", B::Wave, {0.08f, 7.6f, 0}, {0, 1, 0}, 1.3f)},
         false,
         0},
        {"boat", {part("boat", B::Bob, vec3(0), {0, 1, 0}, 0.25f)}, false, 0},
        {"turning_sign",
         {part("sign_pole"), part("sign_board", B::Turn, {0, 5.4f, 0}, {0, 1, 0}, 5.0f)},
         false,
         0},
        // A dock hand on his round at walking pace; the spots of his placement are his path.
        {"walker", {part("walker", B::Walk, vec3(0), {0, 1, 0}, 1.3f)}, false, 0},
        // A marshal's smoke pot lit for the start, cleared once it has burnt out.
        {"smoke_pot", {part("smoke_pot", B::Spent, vec3(0), {0, 1, 0}, 60.0f)}, false, 0},
        // Loose props a car scatters.
        single("cone", B::Breakable, 4.0f),
        single("crate", B::Breakable, 30.0f),
        single("barrel", B::Breakable, 45.0f),
        single("fence", B::Static, 60.0f),  // a track may make its fence breakable
        single("tyre_stack", B::Static, 80.0f),
        // Buildings and furniture.
        single("building"),
        single("grandstand"),
        single("pit_building"),
        single("marshal_post"),
        single("billboard"),
        single("lamp_post"),
        single("snow_pole"),
        // Nature.
        single("rock"),
        single("cactus"),
        single("bush"),
        single("pine", B::Static, 0, true),
        single("broadleaf_tree", B::Static, 0, true),
    };
}

using Maker = MeshData (*)();
// Add a line here for each new mesh. The map keeps its keys sorted, which also sets the order of
// sceneryMeshNames.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> table = {
        {"lighthouse", makeLighthouse},
        {"lighthouse_lamp", makeLighthouseLamp},
        {"turbine_tower", makeTurbineTower},
        {"turbine_rotor", makeTurbineRotor},
        {"crane", makeCrane},
        {"crane_jib", makeCraneJib},
        {"building", makeBuilding},
        {"grandstand", makeGrandstand},
        {"pit_building", makePitBuilding},
        {"rock", makeRock},
        {"cactus", makeCactus},
        {"pine", makePine},
        {"broadleaf_tree", makeBroadleafTree},
        {"bush", makeBush},
        {"cone", makeCone},
        {"crate", makeCrate},
        {"barrel", makeBarrel},
        {"fence", makeFence},
        {"lamp_post", makeLampPost},
        {"boat", makeBoat},
        {"billboard", makeBillboard},
        {"flag_pole", makeFlagPole},
        {"flag", makeFlag},
        {"tyre_stack", makeTyreStack},
        {"marshal_post", makeMarshalPost},
        {"snow_pole", makeSnowPole},
        {"floodlight", makeFloodlight},
        {"flare", makeFlare},
        {"sign_pole", makeSignPole},
        {"sign_board", makeSignBoard},
        {"walker", makeWalker},
        {"smoke_pot", makeSmokePot},
    };
    return table;
}

}  // namespace

const std::vector<SceneryTemplate>& sceneryTemplates() {
    // Built once, on the first call; later calls return the same vector, so pointers to its
    // elements stay valid while the program runs.
    static const std::vector<SceneryTemplate> templates = makeTemplates();
    return templates;
}

// Scans in table order for an exact, case-sensitive match, so the first of two equal names would
// win. The pointer refers into the shared table and must not be deleted.
const SceneryTemplate* findSceneryTemplate(const std::string& name) {
    for (const SceneryTemplate& t : sceneryTemplates())
        if (t.name == name) return &t;
    return nullptr;
}

// Lists meshes, not templates: turbine_rotor and turbine_tower appear, wind_turbine does not. The
// order is alphabetical, starting with barrel.
std::vector<std::string> sceneryMeshNames() {
    std::vector<std::string> names;
    for (const auto& [name, maker] : makers())
        names.push_back(name);
    return names;
}

// Runs the maker afresh on each call and caches nothing, so a caller that needs a mesh repeatedly
// should keep it. A template name works only where a mesh shares it; wind_turbine gives an empty
// mesh.
MeshData buildSceneryMesh(const std::string& mesh) {
    const auto it = makers().find(mesh);
    return it == makers().end() ? MeshData{} : it->second();
}

}  // namespace content
