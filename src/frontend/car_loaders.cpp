/*
 * Puts saved customisation onto a car model and applies and stores new choices. The part loaders
 * share one path: start reads the saved index, and selectPart checks, applies and stores it, with
 * each kind supplying its key, count and way to apply. Body colour and ride height follow their
 * own paths, and ColorLoader only reads. Keys are built from the car's number or name, so that
 * must be set before start, or before awake for ride height.
 */
#include "frontend/car_loaders.h"

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/world.h"
#include "frontend/saved_values.h"

#include <algorithm>
#include <cmath>

namespace Korvath {

void Car_Color::start() {
    engine::Preferences* prefs = savedSettings(world(), "Car_Color");
    if (!prefs || colors.empty()) return;
    colorID = savedIndex(*prefs, Keys::carColor(carID), static_cast<int>(colors.size()));
    paint(colorID);
}

void Car_Color::Change_Color(int id) {
    engine::Preferences* prefs = savedSettings(world(), "Car_Color");
    if (!prefs || !indexInRange(id, static_cast<int>(colors.size()), "Car_Color::Change_Color")) return;
    // Stored only after a successful paint, so a choice that has no material to go on is not
    // saved.
    if (!paint(id)) return;
    prefs->setInt(Keys::carColor(carID), id);
}

// Only the material slot is checked here, so callers must pass an index inside colors.
bool Car_Color::paint(int index) {
    auto* renderer = getComponent<engine::RendererComponent>();
    if (!renderer || materialIndex < 0 || materialIndex >= static_cast<int>(renderer->materials.size()) ||
        !renderer->materials[static_cast<std::size_t>(materialIndex)]) {
        engine::logError("{}: Car_Color has no body material {}", object().name(), materialIndex);
        return false;
    }
    renderer->materials[static_cast<std::size_t>(materialIndex)]->setColour(
        engine::ShaderIds::get().baseColour, colors[static_cast<std::size_t>(index)].toColour());
    return true;
}

void PartLoader::start() {
    engine::Preferences* prefs = savedSettings(world(), "PartLoader");
    if (!prefs || variantCount() <= 0) return;
    selectPart(savedIndex(*prefs, key(), variantCount()));
}

void PartLoader::selectPart(int id) {
    engine::Preferences* prefs = savedSettings(world(), "PartLoader");
    if (!prefs || !indexInRange(id, variantCount(), key())) return;
    // The range check above is what lets each apply index its lists directly. apply returns
    // nothing, so the id is stored even when, say, Neon_Loader finds no light.
    apply(id);
    prefs->setInt(key(), id);
}

void PartLoader::showOnly(const std::vector<engine::Ref<engine::Object>>& variants, int id) {
    // Null entries are skipped. The chosen one is switched on last, so an object listed under two
    // ids still ends up on.
    for (const auto& v : variants)
        if (engine::Object* o = v.get()) o->setActive(false);
    if (engine::Object* chosen = variants[static_cast<std::size_t>(id)].get()) chosen->setActive(true);
}

std::string Neon_Loader::key() const {
    return Keys::carNeon(carID);
}

void Neon_Loader::apply(int id) {
    const engine::Colour& colour = neons[static_cast<std::size_t>(id)];
    if (auto* light = getComponent<engine::Light>()) {
        light->colour = colour;
    } else {
        engine::logError("{}: Neon_Loader has no light on its object", object().name());
    }
    if (!glow) return;
    const auto& ids = engine::ShaderIds::get();
    glow->setColour(ids.baseColour, colour);
    // Emission is scaled past the base colour: a red of 0.5 becomes 1.5.
    glow->setColour(ids.emission, engine::Colour(colour.r * kGlowStrength, colour.g * kGlowStrength,
                                                 colour.b * kGlowStrength, 1.0f));
    glow->setKeyword(ids.emissionKeyword, true);
}

std::string Ring_Loader::key() const {
    return Keys::carRing(carID);
}

// List sizes 5, 5, 4 and 5 give 4, so ids 0 to 3 are accepted and showOnly can index each wheel's
// list with them.
int Ring_Loader::variantCount() const {
    // A style exists only when every wheel has it.
    return static_cast<int>(std::min({rings_1.size(), rings_2.size(), rings_3.size(), rings_4.size()}));
}

void Ring_Loader::apply(int id) {
    for (const auto* wheel : {&rings_1, &rings_2, &rings_3, &rings_4})
        showOnly(*wheel, id);
}

std::string Roof_Loader::key() const {
    return Keys::carRoof(carID);
}

std::string Spoiler_Loader::key() const {
    return Keys::carSpoiler(carID);
}

std::string Custume_Item_Loader::key() const {
    return Keys::carItem(carID, itemName);
}

void Suspension_Loader::awake() {
    // Read before the move below, since later choices are measured from it: from y 0.4, a saved
    // 0.1 gives 0.5, and a later choice of -0.05 gives 0.35, not 0.45.
    originalPosition = transform().localPosition();
    const engine::Preferences* prefs = savedSettings(world(), "Suspension_Loader");
    const float height = prefs ? savedFinite(*prefs, Keys::carSuspension(carID)) : 0.0f;
    transform().setLocalPosition(originalPosition + engine::vec3(0.0f, height, 0.0f));
}

void Suspension_Loader::Select_Suspension(float value) {
    if (!std::isfinite(value)) {
        engine::logWarning("{}: ride height that is not a number refused", object().name());
        return;
    }
    // With no preferences the height is not stored, but the body still moves.
    if (engine::Preferences* prefs = savedSettings(world(), "Suspension_Loader"))
        prefs->setFloat(Keys::carSuspension(carID), value);
    transform().setLocalPosition(originalPosition + engine::vec3(0.0f, value, 0.0f));
}

void ColorLoader::start() {
    const engine::Preferences* prefs = savedSettings(world(), "ColorLoader");
    if (!prefs) return;
    // CarID is text: "2" gives TruckColor2, the key ColorPicker writes for TruckID 2. An absent
    // key reads as 0, so paint 0 is then applied.
    const int v = prefs->getInt(std::string(Keys::TruckColorPrefix) + CarID);
    if (v < 0 || v >= kPaints) return;
    if (v >= static_cast<int>(Colors.size()) || !mat) {
        engine::logWarning("{}: ColorLoader has no paint {}", object().name(), v);
        return;
    }
    mat->setColour(engine::ShaderIds::get().baseColour, Colors[static_cast<std::size_t>(v)]);
}

}  // namespace Korvath
