/*
 * Takes health off for hard collisions and reflects the result in the bar, the smoke and the
 * game-over menu. start() finds the menu through Race_Manager and starts watchSmoke(), which
 * rechecks the smoke every half second alongside the collision handler. Both work from
 * totalHealth, which Refill_Health() restores.
 */
#include "vehicle/car_health.h"

#include "engine/core/colour.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "race/pause_menu.h"
#include "race/race_manager.h"
#include "vehicle/trubek_controller.h"

#include <glm/geometric.hpp>

namespace Korvath {

namespace {
constexpr engine::Colour kGreen(0.0f, 1.0f, 0.0f, 1.0f);
constexpr engine::Colour kRed(1.0f, 0.0f, 0.0f, 1.0f);
constexpr float kSmokeHeldAboveMph = 50.0f;  // the smoke blows away at speed
}  // namespace

void Car_Health::start() {
    if (Race_Manager* race = world().find<Race_Manager>()) gameOver = race->gameoverMenu;
    if (GameOver* menu = gameOver.get())
        if (engine::Slider* bar = menu->healthBar.get()) bar->setValue(totalHealth);
    carController = getComponent<TrubekController>();
    if (carController) setSmoke(false);
    startRoutine(watchSmoke());
}

// Speed wins over damage: a car at 20 health shows no smoke above 50 mph and smokes again within
// half a second of slowing. Slow and above kLowHealth, the smoke is left as it was.
engine::Routine Car_Health::watchSmoke() {
    for (;;) {
        co_await engine::seconds(0.5);
        const TrubekController* car = carController.get();
        if (car && car->currentSpeed > kSmokeHeldAboveMph)
            setSmoke(false);
        else if (totalHealth <= kLowHealth)
            setSmoke(true);
    }
}

void Car_Health::setSmoke(bool on) {
    if (engine::ParticleSystem* smoke = damageSmoke.get()) smoke->emitting = on;
}

void Car_Health::showHealth(bool low) {
    GameOver* menu = gameOver.get();
    if (!menu) return;
    if (engine::Slider* bar = menu->healthBar.get()) bar->setValue(totalHealth);
    if (engine::UiImage* fill = menu->fillArea.get()) fill->colour = low ? kRed : kGreen;
}

void Car_Health::onCollisionEnter(const engine::Collision& collision) {
    // An impact at exactly collisionVelocity costs nothing.
    if (glm::length(collision.relativeVelocity) <= collisionVelocity) return;
    // With the defaults the seventh hit leaves 30, which already counts as low, and the tenth
    // reaches 0.
    totalHealth -= damageAmount;
    const bool low = totalHealth <= kLowHealth;
    // Updated here as well, since showHealth() below runs only when there is a smoke system.
    if (GameOver* menu = gameOver.get())
        if (engine::Slider* bar = menu->healthBar.get()) bar->setValue(totalHealth);
    if (damageSmoke) {
        setSmoke(low);
        showHealth(low);
    }
    if (totalHealth <= 0.0f)
        if (GameOver* menu = gameOver.get()) menu->Game_Over_Now();
}

void Car_Health::Refill_Health() {
    // Must come first, because showHealth() reads it for the bar.
    totalHealth = kFullHealth;
    showHealth(false);
    setSmoke(false);
}

}  // namespace Korvath
