#include "content/screens/garage_room.h"

#include "content/cars/mesh_convert.h"
#include "content/geometry/scenery_shapes.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

#include <array>

namespace content::screens {

using engine::Colour;
using engine::Object;
using namespace scenery;

namespace {

// Room colours: warm light-grey walls above a dark skirting band, a charcoal ceiling, and the
// garage's orange accent in one stripe round the room.
const Colour kWall = Colour::hex(0x8c8a86);
const Colour kSkirting = Colour::hex(0x2a2b2e);
const Colour kCeiling = Colour::hex(0x3a3b3e);
const Colour kAccent = Colour::hex(0xf0761a);

/// Walls, ceiling and the trim on them. Each wall is a thick slab whose inner face looks at the
/// turntable; the room never casts shadows, so the sun still reaches the car as a key light.
MeshData roomShell(const GarageRoom& r) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const float w = r.halfWidth, h = r.height, t = 0.3f;
    for (int side = 0; side < 4; ++side) {
        const quat turn = yaw(90.0f * static_cast<float>(side));
        auto at = [&](float along, float up, float in) { return turn * vec3(along, up, w + t - in); };
        box(b, "wall", at(0, h * 0.5f, 0), {w + t, h * 0.5f, t}, kWall, turn);
        box(b, "wall", at(0, 0.45f, t + 0.02f), {w, 0.45f, 0.03f}, kSkirting, turn);  // skirting
        box(b, "wall", at(0, 2.6f, t + 0.02f), {w, 0.06f, 0.03f}, kAccent, turn);     // stripe
        // Panel seams every four metres break the long walls into bays.
        for (float x = -w + 4.0f; x < w - 1.0f; x += 4.0f)
            box(b, "wall", at(x, h * 0.5f + 0.45f, t + 0.02f), {0.05f, h * 0.5f - 0.45f, 0.02f}, kSkirting,
                turn);
    }
    box(b, "wall", {0, h + t, 0}, {w + t, t, w + t}, kCeiling);
    // Ceiling beams across the room, between the light panels.
    for (float z = -w + 3.0f; z < w; z += 6.0f)
        box(b, "wall", {0, h - 0.25f, z}, {w, 0.25f, 0.15f}, kSkirting);
    return finish(std::move(mesh));
}

/// The ceiling's light panels: long glowing strips that mirror in the paint and the floor.
MeshData lightPanels(const GarageRoom& r) {
    MeshData mesh;
    MeshBuilder b(mesh);
    for (float z = -r.halfWidth + 6.0f; z < r.halfWidth; z += 6.0f)
        for (float x : {-6.0f, 0.0f, 6.0f})
            box(b, "light", {x, r.height - 0.06f, z}, {2.2f, 0.05f, 0.35f}, Colour::white());
    return finish(std::move(mesh));
}

/// A stack of `count` tyres standing at `base`.
void tyreStack(MeshBuilder& b, const vec3& base, int count) {
    const quat flat = glm::angleAxis(0.5f * engine::kPi, vec3(1, 0, 0));
    for (int i = 0; i < count; ++i) {
        const vec3 at = base + vec3(0, 0.13f + 0.26f * static_cast<float>(i), 0);
        addTinted(b, makeTorus("rubber", 0.32f, 0.13f, 20, 8), placement(at, flat), Colour::white());
    }
}

/// A roll cabinet of drawers with a worktop, its back to the wall.
void toolCabinet(MeshBuilder& b, const vec3& at, const quat& turn) {
    auto place = [&](const vec3& p) { return at + turn * p; };
    box(b, "metal", place({0, 0.5f, 0}), {1.0f, 0.45f, 0.35f}, Colour::hex(0xb3261e), turn);
    for (int i = 0; i < 4; ++i)  // drawer handles
        box(b, "metal", place({0, 0.2f + 0.2f * static_cast<float>(i), 0.37f}), {0.8f, 0.015f, 0.015f},
            Colour::hex(0xd8d8d8), turn);
    box(b, "metal", place({0, 0.98f, 0}), {1.05f, 0.03f, 0.4f}, Colour::hex(0x505258), turn);
    for (float x : {-0.85f, 0.85f})  // castors
        box(b, "rubber", place({x, 0.03f, 0}), {0.06f, 0.03f, 0.3f}, Colour::white(), turn);
}

/// A workbench with a shelf, a pegboard above it and a few boxes on top.
void workbench(MeshBuilder& b, const vec3& at, const quat& turn) {
    auto place = [&](const vec3& p) { return at + turn * p; };
    box(b, "metal", place({0, 0.9f, 0}), {1.6f, 0.04f, 0.45f}, Colour::hex(0x6b5236), turn);
    box(b, "metal", place({0, 0.3f, 0}), {1.5f, 0.02f, 0.4f}, Colour::hex(0x505258), turn);
    for (float x : {-1.5f, 1.5f})
        for (float z : {-0.4f, 0.4f})
            box(b, "metal", place({x, 0.45f, z}), {0.03f, 0.45f, 0.03f}, Colour::hex(0x303236), turn);
    box(b, "metal", place({0, 1.75f, -0.42f}), {1.5f, 0.6f, 0.02f}, Colour::hex(0x4a4c52), turn);
    box(b, "metal", place({-0.9f, 1.06f, 0}), {0.25f, 0.12f, 0.2f}, Colour::hex(0x2f6fb3), turn);
    box(b, "metal", place({0.6f, 1.02f, 0.05f}), {0.35f, 0.08f, 0.18f}, Colour::hex(0xd4a017), turn);
}

/// Tyre stacks, a tool cabinet and a workbench along the walls, out of the turntable's way.
MeshData furnishings(const GarageRoom& r) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const float w = r.halfWidth - 0.6f;
    tyreStack(b, {w - 0.4f, 0, w - 0.4f}, 4);
    tyreStack(b, {w - 1.2f, 0, w - 0.4f}, 3);
    tyreStack(b, {-w + 0.4f, 0, -w + 0.4f}, 4);
    tyreStack(b, {-w + 0.4f, 0, -w + 1.2f}, 2);
    toolCabinet(b, {-4.0f, 0, w - 0.1f}, yaw(180.0f));
    workbench(b, {5.0f, 0, -w + 0.2f}, yaw(0.0f));
    toolCabinet(b, {w - 0.1f, 0, -3.0f}, yaw(-90.0f));
    workbench(b, {-w + 0.2f, 0, 4.0f}, yaw(90.0f));
    return finish(std::move(mesh));
}

engine::MaterialPtr roomMaterial(const std::string& slot) {
    if (slot == "light")
        return litMaterial("Showroom Light Panel", Colour(0.9f, 0.9f, 0.9f), 0.0f, 0.5f,
                           Colour(5, 5, 5.2f, 1));
    if (slot == "rubber") return litMaterial("Showroom Rubber", Colour(0.06f, 0.06f, 0.065f), 0.0f, 0.35f);
    if (slot == "metal") return litMaterial("Showroom Fittings", Colour::white(), 0.2f, 0.55f);
    return litMaterial("Showroom Walls", Colour::white(), 0.0f, 0.25f);
}

void addPart(engine::Scene& scene, const char* name, const MeshData& mesh, bool castsShadows) {
    Object& o = scene.createObject(name);
    addMeshRenderer(o, mesh, name, roomMaterial);
    if (!castsShadows)
        if (auto* r = o.getComponent<engine::MeshRenderer>()) r->shadowCasting = engine::ShadowCasting::Off;
}

}  // namespace

void GarageRoom::build(engine::Scene& scene) const {
    addPart(scene, "Showroom Walls", roomShell(*this), false);
    addPart(scene, "Showroom Light Panels", lightPanels(*this), false);
    addPart(scene, "Showroom Furnishings", furnishings(*this), true);
    // Two lamps high in opposite corners: they light the walls and the furnishings, and give the
    // car a fill from the side the sun does not reach.
    // And one over the turntable, in front of the halo, that keeps the car's roof and flanks
    // bright whatever side the orbiting camera is on.
    for (const vec3& at :
         {vec3(-7.0f, height - 1.0f, -7.0f), vec3(7.0f, height - 1.0f, 7.0f), vec3(0, 3.6f, 0)}) {
        Object& lamp = scene.createObject("Showroom Lamp");
        lamp.transform().setPosition(at);
        auto& light = lamp.addComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.colour = Colour(1.0f, 0.95f, 0.88f);
        light.intensity = lampIntensity;
        light.range = lampRange;
    }
}

}  // namespace content::screens
