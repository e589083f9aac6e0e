#pragma once

#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace Korvath {
class Race_Manager;
}

namespace content {

namespace sounds {
class SoundBank;
}

/// The race's screens in the one visual language: HUD (place, lap, timer, rev gauge, nitro,
/// side standings, minimap frame), touch controls, start panel, fly-by banner, countdown, pause, game over
/// and results. Builds them under one canvas and wires every widget into the race's components, which must
/// already be on the race manager's object: Race_Manager, InputSystem, Nitro, Start_Counter, Pause_Menu,
/// GameOver, Start_Cutscene (optional). The pause menu opens the settings panel; the scene's settings
/// applier, its music and its post-effect volume are made with the screens.
struct RaceScreensOptions {
    std::string trackTitle;
    bool touch = false;   // touch controls shown; otherwise the keys are listed on the start panel
    int cameraCount = 3;  // views the camera button cycles through
    engine::Camera* minimapCamera = nullptr;    // drawn inside the HUD's map frame when set
    const sounds::SoundBank* sounds = nullptr;  // the race music; none: a silent source
    /// Dense tree filler, hidden when trees are switched off.
    std::vector<engine::Ref<engine::Object>> trees;
};

void buildRaceScreens(engine::Scene& scene, Korvath::Race_Manager& race, const RaceScreensOptions& options);

}  // namespace content
