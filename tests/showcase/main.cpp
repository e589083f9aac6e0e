// Opens the engine's test scene in a real window: `build/korvath-showcase [--size WxH]`.
#include "app/game_runtime.h"
#include "engine/host/clock.h"
#include "engine/scene/world.h"
#include "showcase_scene.h"

int main(int argc, char** argv) {
    engine::SteadyClock clock;
    auto runtime = app::GameRuntime::openWindowOrExit(argc, argv, clock);
    runtime->world().registerScene(
        "Showcase", {nullptr, [](engine::Scene& scene, std::shared_ptr<void>) { showcase::build(scene); }});
    runtime->world().loadScene("Showcase");
    runtime->run();
    return 0;
}
