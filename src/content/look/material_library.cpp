#include "content/look/material_library.h"

#include "engine/render/shader_ids.h"
#include "engine/scene/scene.h"

#include <algorithm>
#include <set>

namespace content {

using engine::Colour;
using engine::MaterialPtr;

SurfaceLook surfaceLookFor(const TrackTheme& theme) {
    // The track's meshes carry the palette as vertex colours, which the lit shader multiplies by
    // these tints: the tints stay grey (so the palette's hues come through as written) and the
    // surface section decides what the road is made of.
    const TrackSurface& surface = theme.surface;
    SurfaceLook look;
    look.dirtRoad = surface.type == "dirt";
    look.wet = surface.wet && !look.dirtRoad;
    look.asphaltSmoothness = std::clamp(surface.smoothness, 0.0f, 1.0f);
    // Water darkens asphalt to about half its dry albedo; packed earth is lighter than asphalt.
    const float road = look.dirtRoad ? 0.42f : look.wet ? 0.09f : 0.20f;
    look.asphalt = Colour(road, road, road * 1.03f);
    look.verge = Colour(0.68f, 0.68f, 0.68f);
    look.terrain = Colour(0.82f, 0.82f, 0.82f);
    look.barrier = Colour(0.62f, 0.63f, 0.66f);
    // Gantry and accents wear the kerb's stripe colour.
    look.trim = theme.palette.kerb.linear();
    return look;
}

MaterialPtr lookMaterial(const std::string& name, const Colour& colour, float metallic, float smoothness,
                         const Colour& emission) {
    engine::builtin::registerShaders();
    const auto& ids = engine::ShaderIds::get();
    auto m = engine::Material::create(engine::Shader::find(engine::builtin::kLit), name);
    m->setColour(ids.baseColour, colour);
    m->setFloat(ids.metallic, metallic);
    m->setFloat(ids.smoothness, smoothness);
    m->setColour(ids.emission, emission);
    m->setKeyword(ids.emissionKeyword, emission.r > 0.0f || emission.g > 0.0f || emission.b > 0.0f);
    return m;
}

MaterialLibrary& MaterialLibrary::of(engine::Scene& scene) {
    return scene.extension<MaterialLibrary>();
}

MaterialPtr MaterialLibrary::carPaint(const Colour& colour, const std::string& name) const {
    // Metallic base paint, soft enough for the flake to spread the sun into a broad sheen, under a
    // clear lacquer that mirrors the sky and the horizon line sharply, strongest at grazing
    // angles.
    MaterialPtr m = lookMaterial(name, colour, 0.35f, 0.55f);
    const auto& ids = engine::ShaderIds::get();
    m->setFloat(ids.clearCoat, 1.0f);
    m->setFloat(ids.clearCoatSmoothness, 0.96f);
    return m;
}

MaterialPtr MaterialLibrary::lamp(const std::string& name, const Colour& lens, const Colour& glow) const {
    return lookMaterial(name, lens, 0.0f, 0.92f, glow);
}

MaterialPtr MaterialLibrary::neon(const Colour& colour) const {
    return lookMaterial("Neon", colour, 0.0f, 0.5f,
                        Colour(colour.r * 3.0f, colour.g * 3.0f, colour.b * 3.0f, 1));
}

MaterialPtr MaterialLibrary::carPart(const std::string& slot) {
    if (auto it = car_.find(slot); it != car_.end()) return it->second;
    MaterialPtr m;
    if (slot == "glass") {
        // Tinted glass: the colour written is the reflection and a faint body tint, added in
        // full, while alpha dims what lies behind, so the sky stays bright in the pane and the
        // cabin shows through darkened.
        m = lookMaterial("Glass", Colour(0.02f, 0.03f, 0.035f, 0.7f), 0.0f, 0.97f);
        m->setTransparent(engine::BlendState::premultiplied());
    } else if (slot == "glass_inner") {
        // The same panes seen from the cabin: a windscreen passes most of the light, and the
        // road must stay clear from the driver's seat.
        m = lookMaterial("Glass Inside", Colour(0.01f, 0.012f, 0.014f, 0.14f), 0.0f, 0.97f);
        m->setTransparent(engine::BlendState::premultiplied());
    } else if (slot == "chrome")
        m = lookMaterial("Chrome", Colour(0.92f, 0.92f, 0.94f), 1.0f, 0.94f);
    else if (slot == "rim")
        m = lookMaterial("Rim", Colour(0.62f, 0.63f, 0.66f), 1.0f, 0.72f);
    else if (slot == "rubber")
        m = lookMaterial("Rubber", Colour(0.022f, 0.022f, 0.024f), 0.0f, 0.28f);
    else if (slot == "trim")
        m = lookMaterial("Trim", Colour(0.03f, 0.03f, 0.035f), 0.0f, 0.55f);
    else if (slot == "grille")
        m = lookMaterial("Grille", Colour(0.02f, 0.02f, 0.022f), 0.6f, 0.45f);
    else if (slot == "interior")
        m = lookMaterial("Interior", Colour(0.11f, 0.105f, 0.1f), 0.0f, 0.15f);
    else if (slot == "upholstery")
        m = lookMaterial("Upholstery", Colour(0.16f, 0.12f, 0.11f), 0.0f, 0.08f);
    else if (slot == "headliner")
        // Warm, so that the sky's blue light in the cabin leaves it a neutral grey.
        m = lookMaterial("Headliner", Colour(0.5f, 0.43f, 0.34f), 0.0f, 0.04f);
    else if (slot == "gauge")
        m = lookMaterial("Gauge", Colour(0.9f, 0.95f, 1.0f), 0.0f, 0.5f, Colour(1.1f, 1.3f, 1.5f, 1));
    else if (slot == "needle")
        m = lookMaterial("Needle", Colour(1.0f, 0.3f, 0.05f), 0.0f, 0.5f, Colour(2.4f, 0.55f, 0.08f, 1));
    else if (slot == "lamp_front")
        m = lamp("Head Lamp", Colour(0.8f, 0.82f, 0.85f), Colour(2.2f, 2.2f, 2.0f, 1));
    else if (slot == "lamp_tail")
        m = lamp("Tail Lamp", Colour(0.35f, 0.01f, 0.01f), Colour(0.9f, 0.04f, 0.03f, 1));
    // The cabin draws after the opaque shell around it, whose depth then hides all of it but
    // what the windows show: drawn first, every pixel of it would be lit only to be painted over.
    static const std::set<std::string> cabin{"interior", "upholstery", "headliner", "gauge", "needle"};
    if (m && cabin.count(slot)) m->renderQueueOverride = kCabinQueue;
    if (m) car_.emplace(slot, m);
    return m;
}

void MaterialLibrary::setPalette(const SurfaceLook& palette) {
    palette_ = palette;
    track_.clear();
}

engine::TexturePtr MaterialLibrary::texture(SurfaceKind kind) {
    auto& slot = textures_[static_cast<std::size_t>(kind)];
    if (!slot) slot = surfaceTexture(kind);
    return slot;
}

MaterialPtr MaterialLibrary::trackSurface(const std::string& slot) {
    if (auto it = track_.find(slot); it != track_.end()) return it->second;
    return track_.emplace(slot, makeTrackSurface(slot)).first->second;
}

MaterialPtr MaterialLibrary::makeTrackSurface(const std::string& slot) {
    const auto& ids = engine::ShaderIds::get();
    const SurfaceLook& p = palette_;
    auto textured = [&](const std::string& name, const Colour& colour, float smoothness, SurfaceKind kind,
                        float metallic = 0.0f) {
        MaterialPtr m = lookMaterial(name, colour, metallic, smoothness);
        m->setTexture(ids.baseMap, texture(kind));
        return m;
    };
    if (slot == "road") {
        if (p.dirtRoad) return textured("Dirt Road", p.asphalt, p.asphaltSmoothness, SurfaceKind::Dirt);
        MaterialPtr m =
            textured(p.wet ? "Wet Road" : "Road", p.asphalt, p.asphaltSmoothness, SurfaceKind::Asphalt);
        m->setTexture(ids.normalMap, texture(SurfaceKind::AsphaltNormal));
        m->enableKeyword(ids.normalMapKeyword);
        // The picture spans the road's width across and a quarter of it along.
        m->setVector("_BaseMap_ST", engine::vec4(1.0f, 4.0f, 0.0f, 0.0f));
        return m;
    }
    if (slot == "kerb") return textured("Kerb", p.kerb, 0.35f, SurfaceKind::Paintwork);
    if (slot == "line") return textured("Line", p.line, p.wet ? 0.7f : 0.3f, SurfaceKind::Paintwork);
    if (slot == "verge") return textured("Verge", p.verge, p.wet ? 0.4f : 0.08f, SurfaceKind::Grass);
    if (slot == "terrain") {
        // The land's coordinates repeat every 25 m; the detail repeats four times in that.
        MaterialPtr m = textured("Terrain", p.terrain, 0.05f, SurfaceKind::Terrain);
        m->setVector("_BaseMap_ST", engine::vec4(4.0f, 4.0f, 0.0f, 0.0f));
        return m;
    }
    if (slot == "dirt") return textured("Dirt", p.dirt, 0.1f, SurfaceKind::Dirt);
    if (slot == "barrier") return textured("Barrier", p.barrier, 0.45f, SurfaceKind::Concrete);
    if (slot == "gantry") return lookMaterial("Gantry", p.trim, 0.3f, 0.6f);
    if (slot == "grandstand") return textured("Grandstand", p.barrier, 0.3f, SurfaceKind::Concrete);
    return textured(slot, Colour(0.55f, 0.56f, 0.58f), 0.35f, SurfaceKind::Concrete);
}

}  // namespace content
