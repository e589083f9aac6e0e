/*
 * Opens the runtime on a clock that outlives it, adds the game content, loads the first scene and
 * runs it.
 */
#include "app/game_runtime.h"
#include "content/game_scenes.h"
#include "engine/host/clock.h"
#include "engine/scene/world.h"

int main(int argc, char** argv) {
    engine::SteadyClock clock;
    auto runtime = app::GameRuntime::openWindowOrExit(argc, argv, clock);
    content::GameContent content(runtime->world(), runtime->http());
    runtime->world().loadScene(content.firstScene());
    runtime->run();
    return 0;
}
