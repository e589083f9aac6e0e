/*
 * Keeps two HUD read-outs current each frame: a rev gauge with speed and gear, and an elapsed-time
 * clock. RPM looks up the player's car once, at the end of a frame, and does nothing while it has
 * none; Timer counts from the game time at its own start.
 */
#include "race/rpm.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Korvath {

void RPM::start() {
    startRoutine(findPlayer());
}

engine::Routine RPM::findPlayer() {
    // Waiting for the end of the frame gives Race_Manager's start() time to spawn the player's
    // car, whichever component starts first.
    co_await engine::endOfFrame();
    if (engine::Object* player = scene().findWithTag("Player"))
        carController = player->getComponent<TrubekController>();
}

void RPM::update() {
    const TrubekController* car = carController.get();
    if (!car) return;
    engine::UiImage* radial = radialImage.get();
    if (!radial || radial->type != engine::ImageType::Filled ||
        radial->fillMethod != engine::FillMethod::Radial360) {
        engine::logWarning("Image must be of type 'Filled' with 'Radial 360' fill method.");
        return;
    }
    // With the default limits a fill of 0.5 turns the needle to -180 degrees, while an empty gauge
    // still rests at -30.
    const float angle = std::clamp(radial->fillAmount() * 360.0f, minAngle, maxAngle);
    if (engine::UiRect* needle = targetObject.get())
        needle->transform().setLocalEulerAngles(engine::vec3(0.0f, 0.0f, -angle));

    // Closes part of the gap to Revs: a tenth of it in a 0.02 s frame. The cap at 1 keeps a long
    // frame from overshooting.
    rpm += (car->Revs - rpm) * std::clamp(5.0f * world().time().deltaTime, 0.0f, 1.0f);
    if (engine::UiImage* fill = rpmSlider.get()) fill->setFillAmount(std::clamp(rpm - 0.1f, 0.07f, 0.7f));
    // Halves round to the even neighbour, as the shown number always has.
    if (engine::UiText* label = speed.get())
        label->text =
            fmt::format("{} km", static_cast<long>(std::nearbyint(car->currentSpeed * speedMultiplier)));
    if (engine::UiText* label = gear.get()) label->text = fmt::format("{}", car->currentGear + 1);
}

void Timer::start() {
    starttime = static_cast<float>(world().time().time);
}

void Timer::update() {
    timecount = static_cast<float>(world().time().time) - starttime;
    // 75.5 s is shown as 01 : 15 : 50.
    const double t = timecount;
    minutes = static_cast<int>(std::floor(t / 60.0));
    seconds = static_cast<int>(std::floor(std::fmod(t, 60.0)));
    fraction = static_cast<int>(std::floor(std::fmod(100.0 * t, 100.0)));
    if (engine::UiText* label = timerLabel.get())
        label->text = fmt::format("{:02} : {:02} : {:02}", minutes, seconds, fraction);
}

}  // namespace Korvath
