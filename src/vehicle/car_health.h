#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

namespace Korvath {

class GameOver;
class TrubekController;

/// The player's health: hard impacts cost `damageAmount`, the game-over screen's bar shows it,
/// smoke rises when it is low, and at zero the game is over until a continue refills it.
class Car_Health : public engine::Component {
  public:
    float totalHealth = 100.0f;
    float damageAmount = 10.0f;
    float collisionVelocity = 30.0f;  // m/s of relative speed above which an impact costs health
    engine::Ref<engine::ParticleSystem> damageSmoke;
    engine::Ref<TrubekController> carController;
    engine::Ref<GameOver> gameOver;

    static constexpr float kFullHealth = 100.0f;
    static constexpr float kLowHealth = 30.0f;  // at or below: red bar and smoke

    void Refill_Health();

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine watchSmoke();
    void showHealth(bool low);
    void setSmoke(bool on);
};

}  // namespace Korvath
