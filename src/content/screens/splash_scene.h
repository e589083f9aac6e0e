#pragma once

#include "platform/consent_module.h"

#include <string>

namespace engine {
class World;
class Scene;
}  // namespace engine

namespace Korvath {

inline constexpr const char* kSplashSceneName = "Splash";

struct SplashSceneOptions {
    /// Which privacy rules the consent form acts out; Eea shows the form.
    platform::DebugGeography debugGeography = platform::DebugGeography::Disabled;
    /// The front-end scene the splash loads once the gate has passed.
    std::string frontEndScene = "Garage";
};

/// Registers the first scene: the four service singletons (analytics first), the advert
/// controllers and consent, the pacing overlay, the popup, device quality, the screenshot key,
/// the no-internet panel and the loading screen behind the splash gate.
void registerSplashScene(engine::World& world, SplashSceneOptions options = {});

/// Adds the in-game connectivity poll with its own no-internet panel to a game scene.
void addConnectivityChecker(engine::Scene& scene);

}  // namespace Korvath
