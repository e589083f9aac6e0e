/*
 * Passes button and slider choices of the car screen on to the loaders that sit on the car model.
 * Part choices search from the tagged car, while body colour and ride height take the loader found
 * in the world. Those loaders apply and store what they are given; the separate paint scheme is
 * stored here instead and read back by ColorLoader. The ride-height slider is filled at the end of
 * its first frame, from the same saved key its loader writes.
 */
#include "frontend/car_customisation.h"

#include "engine/core/log.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/world.h"
#include "engine/ui/slider.h"
#include "frontend/car_loaders.h"
#include "frontend/saved_values.h"

namespace Korvath {
namespace {

/// The first active loader of type T on the shown car, or null after an error naming `caller`.
template <typename T>
T* shownCarLoader(const engine::World& world, const char* caller) {
    engine::Object* car = world.findWithTag("Player");
    T* loader = car ? car->getComponentInChildren<T>() : nullptr;
    if (!loader) engine::logError("{}: the shown car has no matching loader", caller);
    return loader;
}

}  // namespace

void Select_CarColor::Select_Color(int colorID) {
    if (Car_Color* body = world().find<Car_Color>()) body->Change_Color(colorID);
}

void Car_Neon::Select_Neon(int id) {
    if (auto* l = shownCarLoader<Neon_Loader>(world(), "Car_Neon")) l->Select_Neon(id);
}

void Car_Ring::Select_Ring(int id) {
    if (auto* l = shownCarLoader<Ring_Loader>(world(), "Car_Ring")) l->Select_Ring(id);
}

void Car_Roof::Select_Roof(int id) {
    if (auto* l = shownCarLoader<Roof_Loader>(world(), "Car_Roof")) l->Select_Roof(id);
}

void Car_Spoiler::Select_Spoiler(int id) {
    if (auto* l = shownCarLoader<Spoiler_Loader>(world(), "Car_Spoiler")) l->Select_Spoiler(id);
}

void Custume_Item::Select_Item(int id) {
    if (auto* l = shownCarLoader<Custume_Item_Loader>(world(), "Custume_Item")) l->Select_Item(id);
}

void Car_Suspension::start() {
    startRoutine(fillAfterFirstFrame());
}

engine::Routine Car_Suspension::fillAfterFirstFrame() {
    // Waits so that a car built by another component's start in this frame is there to be found.
    co_await engine::endOfFrame();
    Update_Slider();
}

void Car_Suspension::Update_Slider() {
    const Suspension_Loader* loader = world().find<Suspension_Loader>();
    const engine::Preferences* prefs = world().service<engine::Preferences>();
    engine::Slider* slider = suspensionDistance.get();
    if (!loader || !prefs || !slider) return;
    // Set without notifying, so that showing the saved height is not taken for a new choice.
    slider->setValueWithoutNotify(savedFinite(*prefs, Keys::carSuspension(loader->carID)));
}

void Car_Suspension::Set_Suspension() {
    Suspension_Loader* loader = world().find<Suspension_Loader>();
    if (!loader) {
        engine::logError("{}: no ride-height loader in the scene", object().name());
        return;
    }
    if (engine::Slider* slider = suspensionDistance.get()) loader->Select_Suspension(slider->value());
}

void ColorPicker::SetColor(int id) {
    engine::Preferences* prefs = savedSettings(world(), "ColorPicker");
    if (!prefs || !indexInRange(id, static_cast<int>(Colors.size()), "ColorPicker::SetColor")) return;
    // Saved before the loader is looked up, so the choice is kept even with no car shown. With
    // TruckID 2 and id 5 it stores 5 under TruckColor2.
    prefs->setInt(Keys::truckColor(prefs->getInt(Keys::TruckId)), id);
    auto* loader = shownCarLoader<ColorLoader>(world(), "ColorPicker");
    if (loader && loader->mat)
        loader->mat->setColour(engine::ShaderIds::get().baseColour, Colors[static_cast<std::size_t>(id)]);
}

}  // namespace Korvath
