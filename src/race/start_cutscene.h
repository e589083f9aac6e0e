#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class UiText;
}  // namespace engine

namespace Korvath {

/// The way a fly-by camera drifts during its shot, along its own axes.
enum class Move_Direction : std::int32_t { Forward = 0, Up = 1, Side = 2 };

/// One fly-by shot.
struct Cutscene_Camera {
    engine::Ref<engine::Object> camera;
    Move_Direction direction = Move_Direction::Forward;
    float duration = 0.0f;      // seconds
    float fieldOfView = 45.0f;  // degrees
    float intensity = 1.0f;     // drift, metres per second
};

/// The fly-by before the start: fixed shots cycling with the track banner and title, a skip
/// button after `skipDelay`; it asks the race manager for the start panel after each pass.
class Start_Cutscene : public engine::Component {
  public:
    engine::Ref<engine::Object> banner;
    engine::Ref<engine::Object> skipButton;
    engine::Ref<engine::UiText> trackName;
    engine::Ref<engine::UiText> detailInfo;
    float skipDelay = 7.0f;  // seconds
    std::vector<Cutscene_Camera> cutsceneCamera;
    int currentCamera = 0;
    engine::Ref<engine::Camera> mainCamera;

    void Skip_Cutscene();
    void Start_Race();

    void start() override;
    void update() override;

  private:
    engine::Routine setUp();
    engine::Routine Play_Animation();
    void hideShots();
    engine::RoutineId shots_;
};

}  // namespace Korvath
