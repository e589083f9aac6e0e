#include "app/command_line.h"
#include "app/game_runtime.h"
#include "content/game_scenes.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/startup_error.h"
#include "engine/scene/world.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::parseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    app::resolveFolders(*options, argv[0]);

    engine::SteadyClock clock;
    std::string error;
    auto runtime = app::GameRuntime::open(*options, clock, app::GameRuntime::Surface::Window, error);
    if (!runtime) engine::exitWithStartupError(error);

    content::GameContent content(runtime->world(), runtime->http());
    runtime->world().loadScene(content.firstScene());
    runtime->run();
    return 0;
}
