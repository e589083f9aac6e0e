#pragma once

#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"
#include "content/geometry/track_shape.h"

namespace content {

/// One mesh of a scenery template, placed relative to the template's origin (on the ground,
/// +z facing the road for roadside items).
struct SceneryPart {
    std::string mesh;
    vec3 offset{0};  // metres, in the template's frame, scaled with it
    SceneryBehaviour behaviour = SceneryBehaviour::Static;
    vec3 axis{0, 1, 0};  // local axis a Spin or Turn part turns about
    float rate = 0;      // revolutions a minute for Spin and Turn, cycles a second for Wave and Bob,
                         // metres a second for Walk, seconds before a Spent part is cleared
    float scale = 1;     // of the part, on top of the placement's scale
};

/// A kind of scenery the track files name: one or more parts that move together.
struct SceneryTemplate {
    std::string name;
    std::vector<SceneryPart> parts;  // the first is the main body
    bool tree = false;               // may go in the hideable tree filler
    float mass = 0;                  // kilograms, for a breakable main part
};

/// Every template the track files may name.
const std::vector<SceneryTemplate>& sceneryTemplates();
/// The template of this name, or null.
const SceneryTemplate* findSceneryTemplate(const std::string& name);
/// Every mesh the templates use.
std::vector<std::string> sceneryMeshNames();

/// Builds a scenery mesh in local space: origin at its foot, +y up, +z its front. Vertex colours
/// carry the paint; submeshes name the material slot (wood, metal, glass, foliage, rock,
/// concrete, paint, cloth, lamp). An unknown name gives an empty mesh.
MeshData buildSceneryMesh(const std::string& mesh);

// The library, by family.
MeshData makeLighthouse();
MeshData makeLighthouseLamp();
MeshData makeTurbineTower();
MeshData makeTurbineRotor();
MeshData makeBuilding();
MeshData makeCrane();
MeshData makeCraneJib();
MeshData makeGrandstand();
MeshData makePitBuilding();
MeshData makeRock();
MeshData makeCactus();
MeshData makePine();
MeshData makeBroadleafTree();
MeshData makeBush();
MeshData makeCone();
MeshData makeCrate();
MeshData makeBarrel();
MeshData makeFence();
MeshData makeLampPost();
MeshData makeBoat();
MeshData makeBillboard();
MeshData makeFlagPole();
MeshData makeFlag();
MeshData makeTyreStack();
MeshData makeMarshalPost();
MeshData makeSnowPole();
MeshData makeFloodlight();
MeshData makeFlare();
MeshData makeSignPole();
MeshData makeSignBoard();
MeshData makeWalker();
MeshData makeSmokePot();

}  // namespace content
