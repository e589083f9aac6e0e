/*
 * Loads scenes at once, quits the game and stores the control scheme for menu buttons. Both
 * LoadLevel methods go through loadNow, which asks the world for the scene first, so an unknown
 * name ends in a logged error instead of a load.
 */
#include "frontend/menu_buttons.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "frontend/saved_values.h"

namespace Korvath {
namespace {

void loadNow(engine::World& world, const std::string& name, std::string_view caller) {
    if (world.hasScene(name)) {
        world.loadScene(name);
    } else {
        engine::logError("{}: no scene named \"{}\"", caller, name);
    }
}

}  // namespace

void MainMenu::LoadLevel(const std::string& name) {
    // A missing panel is logged but does not stop the load.
    if (engine::Object* panel = Loading.get()) {
        panel->setActive(true);
    } else {
        engine::logError("{}: required reference 'Loading' is not set", object().name());
    }
    loadNow(world(), name, "MainMenu");
}

void MainMenu::Exit() {
    world().quit();
}

void ControllSelection::SelectControl(int id) {
    if (engine::Preferences* prefs = savedSettings(world(), "ControllSelection"))
        prefs->setInt(Keys::ControlType, id);
}

void ControllSelection::LoadLevel(const std::string& levelName) {
    loadNow(world(), levelName, "ControllSelection");
}

}  // namespace Korvath
