#pragma once

namespace engine {

/// The world's clocks, read by components during a frame. Game time is scaled; real time is not.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;      // seconds per physics step
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a long stall advances at most this much

    float deltaTime = 0.0f;          // scaled seconds of this frame (fixedDeltaTime inside fixedUpdate)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame, capped at kMaxDeltaTime
    double time = 0.0;               // scaled seconds since the world began
    double unscaledTime = 0.0;       // real seconds since the world began
    double fixedTime = 0.0;          // scaled seconds of physics simulated so far
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1.0f;  // 0 runs frames but no physics step
    long frameCount = 0;
    bool inFixedStep = false;  // true during a physics step: fixedUpdate, simulation, contact calls
    /// Frame cap in frames per second; 0 or less means uncapped. The host paces to it.
    int targetFrameRate = -1;

    float scale() const { return timeScale; }
};

}  // namespace engine
