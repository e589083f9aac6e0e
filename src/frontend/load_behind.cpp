#include "frontend/load_behind.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace Korvath {

void loadBehind(engine::World& world, const std::string& scene, const engine::Ref<engine::Object>& panel,
                std::string_view caller) {
    if (engine::Object* shown = panel.get()) shown->setActive(true);
    const auto load = world.loadSceneAsync(scene);
    if (!load) {
        engine::logError("{}: no scene named \"{}\"", caller, scene);
        if (engine::Object* shown = panel.get()) shown->setActive(false);
        return;
    }
    // A plain handle: it reads as empty if the panel's scene has gone by then.
    load->onFailed = [panel](const std::string&) {
        if (engine::Object* shown = panel.get()) shown->setActive(false);
    };
}

}  // namespace Korvath
