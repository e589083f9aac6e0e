#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <vector>

namespace Korvath {

class SmoothFollow2;

/// Cycles the chase camera through a list of views (the camera key or button).
class CameraSwitch : public engine::Component {
  public:
    class CameraView {
      public:
        float Smooth = 0.33f;
        float Distance = 4.56f;
        float Height = 0.5f;
        float Angle = 6.39f;
        bool captureCurrentView = false;
        bool DashboardCamera = false;
    };
    std::vector<CameraView> cameraView;
    int currentCamera = 0;
    engine::Ref<SmoothFollow2> smoothFollow;

    void NextCamera();
    void start() override;

  private:
    void apply(const CameraView& view);
};

/// A scene's own chase distances, written into the chase cameras when it starts.
class CustomCameraView : public engine::Component {
  public:
    float distance = 0.0f;
    float height = 0.0f;
    float heightOffset = 0.0f;

    void start() override;
};

/// Orbits its camera around an object (garage and fly-by shots).
class CameraRotator : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    float speed = 20.0f;  // degrees per second

    void update() override;
};

/// Trackside camera points, kept for authoring; the game does not use them.
class Track_Camera_Manager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Transform>> cameraList;

    /// Development drawing of the points, when debug lines are on.
    void update() override;
};

}  // namespace Korvath
