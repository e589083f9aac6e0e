/*
 * Cycles the fly-by shots in one routine while another prepares the scene around them, and drifts
 * the current shot's camera each frame. `start` launches `setUp`, which launches `Play_Animation`
 * and keeps its id in `shots_`; `update` follows the cycle through `currentCamera`.
 * `Skip_Cutscene` brings up the start panel but leaves the shots cycling, whereas `Start_Race`
 * stops them, hands the picture back to the chase camera and destroys this object.
 */
#include "race/start_cutscene.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_text.h"
#include "race/car_position.h"
#include "race/race_manager.h"
#include "race/required.h"
#include "race/smooth_follow2.h"
#include "vehicle/trubek_audio.h"

namespace Korvath {

void Start_Cutscene::start() {
    startRoutine(setUp());
}

void Start_Cutscene::hideShots() {
    for (auto& shot : cutsceneCamera)
        setActiveIfSet(shot.camera, false);
}

engine::Routine Start_Cutscene::setUp() {
    setActiveIfSet(skipButton, false);
    hideShots();
    shots_ = startRoutine(Play_Animation());
    // The lookups below wait for the end of the frame, so that objects created earlier in it can
    // be found.
    co_await engine::endOfFrame();

    engine::Object* player = scene().findWithTag("Player");
    if (auto* audio = player ? player->getComponent<TrubekAudio>() : nullptr)
        if (engine::AudioSource* source = audio->engineSource.get()) source->volume = 0.0f;
    if (SmoothFollow2* rig = world().find<SmoothFollow2>()) {
        // Kept in `mainCamera` because `Start_Race` has to switch the same camera on again.
        mainCamera = rig->object().getComponentInChildren<engine::Camera>(true);
        if (engine::Camera* chase = mainCamera.get()) chase->setEnabled(false);
    }
    setActiveIfSet(banner, true);
    const Race_Manager* race = world().find<Race_Manager>();
    if (engine::UiText* label = trackName.get(); label && race) label->text = race->trackName;
    const Car_Position* progress = player ? player->getComponent<Car_Position>() : nullptr;
    if (engine::UiText* label = detailInfo.get(); label && progress)
        label->text = "Driver Name: " + progress->RacerName;
    co_await engine::seconds(double(skipDelay));
    setActiveIfSet(skipButton, true);
}

engine::Routine Start_Cutscene::Play_Animation() {
    for (;;) {
        for (std::size_t i = 0; i < cutsceneCamera.size(); ++i) {
            hideShots();
            Cutscene_Camera& shot = cutsceneCamera[i];
            setActiveIfSet(shot.camera, true);
            if (engine::Object* shotObject = shot.camera.get())
                if (auto* camera = shotObject->getComponent<engine::Camera>())
                    camera->fieldOfView = shot.fieldOfView;
            currentCamera = static_cast<int>(i);
            co_await engine::seconds(double(shot.duration));
        }
        // Reached after every pass, and `Skip_Cutscene` makes the same call, so the race manager
        // can be asked for the panel many times.
        if (Race_Manager* race = world().find<Race_Manager>()) race->Show_StartUI();
        setActiveIfSet(banner, false);
        setActiveIfSet(skipButton, false);
        // With no shots the inner loop never suspends; without this wait the outer loop would spin
        // forever inside one frame.
        if (cutsceneCamera.empty()) co_await engine::nextFrame();
    }
}

void Start_Cutscene::update() {
    if (currentCamera < 0 || currentCamera >= static_cast<int>(cutsceneCamera.size())) return;
    const Cutscene_Camera& shot = cutsceneCamera[static_cast<std::size_t>(currentCamera)];
    engine::Object* camera = shot.camera.get();
    if (!camera) return;
    // Forward is the default axis, and Side runs towards negative x. At intensity 2 a frame of
    // 0.016 s moves the camera 0.032 m.
    engine::vec3 axis(0.0f, 0.0f, 1.0f);
    if (shot.direction == Move_Direction::Up) axis = engine::vec3(0.0f, 1.0f, 0.0f);
    if (shot.direction == Move_Direction::Side) axis = engine::vec3(-1.0f, 0.0f, 0.0f);
    camera->transform().translate(axis * (world().time().deltaTime * shot.intensity));
}

void Start_Cutscene::Skip_Cutscene() {
    if (Race_Manager* race = world().find<Race_Manager>()) race->Show_StartUI();
    setActiveIfSet(banner, false);
    setActiveIfSet(skipButton, false);
}

void Start_Cutscene::Start_Race() {
    // The cycle ends first, so that it cannot switch a shot on again once they are hidden.
    stopRoutine(shots_);
    hideShots();
    // The banner belongs to the race's interface, not to this object: hide it before going.
    setActiveIfSet(banner, false);
    if (engine::Camera* chase = mainCamera.get()) chase->setEnabled(true);
    scene().destroy(object());
}

}  // namespace Korvath
