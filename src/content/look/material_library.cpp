#include "content/look/material_library.h"

#include "engine/render/shader_ids.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace content {

using engine::Colour;
using engine::MaterialPtr;

namespace {

std::array<SurfaceLook, kSurfaceLookCount> makePalettes() {
    std::array<SurfaceLook, kSurfaceLookCount> p;
    p[0].theme = "green club circuit";
    p[1].theme = "coast";
    p[1].asphalt = Colour(0.24f, 0.24f, 0.25f);
    p[1].verge = Colour(0.78f, 0.80f, 0.60f);
    p[1].terrain = Colour(0.92f, 0.90f, 0.76f);
    p[1].barrier = Colour(0.86f, 0.87f, 0.88f);
    p[1].trim = Colour(0.10f, 0.35f, 0.75f);
    p[2].theme = "desert canyon";
    p[2].asphalt = Colour(0.26f, 0.22f, 0.20f);
    p[2].verge = Colour(1.10f, 0.78f, 0.52f);
    p[2].terrain = Colour(1.25f, 0.82f, 0.56f);
    p[2].dirt = Colour(0.55f, 0.34f, 0.20f);
    p[2].barrier = Colour(0.78f, 0.70f, 0.62f);
    p[2].trim = Colour(0.85f, 0.45f, 0.10f);
    p[3].theme = "forest";
    p[3].asphalt = Colour(0.17f, 0.17f, 0.18f);
    p[3].verge = Colour(0.50f, 0.64f, 0.44f);
    p[3].terrain = Colour(0.62f, 0.74f, 0.55f);
    p[3].trim = Colour(0.90f, 0.75f, 0.10f);
    p[4].theme = "harbour city";
    p[4].asphalt = Colour(0.09f, 0.09f, 0.10f);
    p[4].asphaltSmoothness = 0.86f;
    p[4].wet = true;
    p[4].verge = Colour(0.55f, 0.56f, 0.58f);
    p[4].terrain = Colour(0.55f, 0.58f, 0.60f);
    p[4].barrier = Colour(0.60f, 0.62f, 0.64f);
    p[4].trim = Colour(0.95f, 0.70f, 0.05f);
    p[5].theme = "mountain pass";
    p[5].asphalt = Colour(0.19f, 0.19f, 0.21f);
    p[5].asphaltSmoothness = 0.5f;
    p[5].verge = Colour(1.35f, 1.30f, 1.45f);
    p[5].terrain = Colour(1.30f, 1.28f, 1.40f);
    p[5].barrier = Colour(0.72f, 0.74f, 0.78f);
    p[5].trim = Colour(0.80f, 0.10f, 0.10f);
    p[6].theme = "lakeside";
    p[6].asphalt = Colour(0.21f, 0.21f, 0.22f);
    p[6].verge = Colour(0.66f, 0.74f, 0.52f);
    p[6].terrain = Colour(0.82f, 0.86f, 0.70f);
    p[6].trim = Colour(0.15f, 0.45f, 0.85f);
    p[7].theme = "off-road hills";
    p[7].dirtRoad = true;
    p[7].asphalt = Colour(0.42f, 0.31f, 0.21f);
    p[7].asphaltSmoothness = 0.12f;
    p[7].verge = Colour(0.78f, 0.76f, 0.52f);
    p[7].terrain = Colour(0.95f, 0.88f, 0.64f);
    p[7].dirt = Colour(0.45f, 0.33f, 0.22f);
    p[7].barrier = Colour(0.62f, 0.50f, 0.36f);
    p[7].trim = Colour(0.90f, 0.50f, 0.10f);
    return p;
}

}  // namespace

const SurfaceLook& surfaceLookForLevel(int level) {
    static const std::array<SurfaceLook, kSurfaceLookCount> palettes = makePalettes();
    return palettes[static_cast<std::size_t>(std::clamp(level, 0, kSurfaceLookCount - 1))];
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
    // A clean dielectric coat over a little metal: the sky and the horizon line read in the
    // panels, strongest at grazing angles (the lit shader's Fresnel term).
    return lookMaterial(name, colour, 0.18f, 0.9f);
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
    if (slot == "glass")
        m = lookMaterial("Glass", Colour(0.015f, 0.02f, 0.028f), 0.0f, 0.97f);
    else if (slot == "chrome")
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
        m = lookMaterial("Interior", Colour(0.05f, 0.05f, 0.055f), 0.0f, 0.3f);
    else if (slot == "lamp_front")
        m = lamp("Head Lamp", Colour(0.8f, 0.82f, 0.85f), Colour(2.2f, 2.2f, 2.0f, 1));
    else if (slot == "lamp_tail")
        m = lamp("Tail Lamp", Colour(0.35f, 0.01f, 0.01f), Colour(0.9f, 0.04f, 0.03f, 1));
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
