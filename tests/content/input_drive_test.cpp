/*
 * Drives a real car through four ways of steering and checks that the commands reach its wheels.
 * Each test first calls setUp, which saves the settings, builds a driving world with an
 * InputSystem and a joystick, and then switches control on. From there a frame runs in a fixed
 * order: the Input begins it, key events, pointer events or button calls arrive, and the world's
 * frame carries them to the car. Two further tests feed values that could turn into NaN or
 * infinity, and release the controls while control is off.
 */
#include "driving_fixture.h"

#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "vehicle/input_system.h"
#include "vehicle/joystick.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/steering_wheel.h"

#include <cmath>
#include <limits>

namespace content::test {
namespace {

enum class Scheme { Keys, Arrows, Joystick, Tilt };

std::string schemeName(const ::testing::TestParamInfo<Scheme>& info) {
    // Indexed by the enumerator's value, so the order must match Scheme: Joystick is 2 and picks
    // the third name. GoogleTest needs the names to be unique and free of spaces.
    const char* names[] = {"Keys", "Arrows", "Joystick", "Tilt"};
    return names[static_cast<int>(info.param)];
}

/// A driving world with the player's controls: an Input fed like the host feeds it, saved
/// settings, and the race scene's InputSystem with its joystick.
class Controls : public ::testing::TestWithParam<Scheme> {
  protected:
    Controls() : prefs_(std::make_unique<engine::Preferences>(folder_.path())) {}

    // GoogleTest does not call this, its own hook being SetUp with a capital. The scheme is an
    // argument because GetParam works only in the TEST_P test, not in the TEST_F ones. A second
    // call replaces the whole world, and pointers into the earlier one die with it.
    void setUp(Scheme scheme) {
        scheme_ = scheme;
        // Keys and Arrows both save 0; autoSwitchPlatform, set below, is what tells them apart.
        prefs_->setInt("ControlType", scheme == Scheme::Joystick ? 1 : scheme == Scheme::Tilt ? 2 : 0);
        prefs_->setFloat("accelSensibility", 100.0f);
        d_ = std::make_unique<DrivingWorld>("coupe", 60.0f);
        d_->world.provide(&input_);
        d_->world.provide(prefs_.get());
        d_->world.build([&] {
            engine::Scene& s = d_->world.activeScene();
            engine::Object& base = s.createObject("Joystick");
            base.addComponent<engine::UiRect>().sizeDelta = engine::vec2(200.0f);
            auto& baseImage = base.addComponent<engine::UiImage>();
            engine::Object& knob = s.createObject("Knob", &base.transform());
            knob.addComponent<engine::UiRect>();
            joystick = &base.addComponent<Korvath::Joystick>();
            joystick->background = &baseImage;
            joystick->handle = &knob.addComponent<engine::UiImage>();
            engine::Object& arrows = s.createObject("Arrows");
            inputSystem = &s.createObject("Input").addComponent<Korvath::InputSystem>();
            inputSystem->joystick = &base;
            inputSystem->arrowKeys = &arrows;
            inputSystem->autoSwitchPlatform = scheme != Scheme::Keys;
            return 0;
        });
        frame();
        frame();
        inputSystem->canControl = true;
    }

    void frame() {
        input_.beginFrame(d_->frameTime());
        d_->world.frame(d_->frameTime());
    }

    /// One frame of steering right by the scheme under test, with the throttle held.
    void steerRight() {
        // The body repeats frame() instead of calling it because the events have to go in between
        // beginFrame and the world's frame.
        input_.beginFrame(d_->frameTime());
        switch (scheme_) {
            case Scheme::Keys:
                input_.keyEvent(engine::Key::Up, true);
                input_.keyEvent(engine::Key::Right, true);
                break;
            case Scheme::Arrows:
                inputSystem->Throttle();
                inputSystem->Steer(true);  // a held arrow button repeats its call
                break;
            case Scheme::Joystick:
                inputSystem->Throttle();
                joystick->onPointerEvent(engine::PointerEventType::Drag,
                                         pointerAt(engine::vec2(740.0f, 360.0f)));
                break;
            case Scheme::Tilt:
                inputSystem->Throttle();
                input_.setAccelerometer(engine::vec3(0.5f, 0.0f, -0.8f));
                break;
        }
        d_->world.frame(d_->frameTime());
    }

    static engine::PointerEvent pointerAt(engine::vec2 p) {
        engine::PointerEvent e;
        e.position = p;
        return e;
    }

    std::unique_ptr<DrivingWorld> d_;
    Korvath::InputSystem* inputSystem = nullptr;
    Korvath::Joystick* joystick = nullptr;

    engine::Input input_;

  private:
    engine::ScratchFolder folder_{"korvath-input"};  // goes after the saved settings
    std::unique_ptr<engine::Preferences> prefs_;
    Scheme scheme_ = Scheme::Keys;
};

TEST_P(Controls, SteerTheCarRight) {
    setUp(GetParam());
    ASSERT_TRUE(inputSystem->controller) << "the player's car was not found";
    EXPECT_EQ(inputSystem->controlType,
              GetParam() == Scheme::Keys ? Korvath::InputType::Keyboard : Korvath::InputType::Mobile);
    // Yaw wraps at a full circle, so the turn is measured with deltaAngle below: from 350 to 15
    // degrees is 25 to the right, where plain subtraction gives -335.
    const float yaw0 = d_->root->transform().eulerAngles().y;
    for (int i = 0; i < 180; ++i)
        steerRight();
    EXPECT_GT(d_->controller->steerInput, 0.0f);
    EXPECT_GT(d_->controller->Wheel_Colliders[0]->steerAngle, 0.0f);
    EXPECT_GT(d_->mph(), 10.0f) << "the throttle did not reach the car";
    EXPECT_GT(engine::deltaAngle(yaw0, d_->root->transform().eulerAngles().y), 20.0f)
        << "the car did not turn right";
}

// Degenerate controls never put a NaN or an infinity into the car or a widget: a joystick
// whose base has no size, a tilt sensor reading nonsense, and a steering wheel with no range
// (its saved sensitivity absent).
TEST_F(Controls, DegenerateControlsGiveFiniteSteeringAndWidgetValues) {
    auto finite = [](engine::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    // Reads d_ afresh on each call, so it looks at the new car once the second setUp has replaced
    // the world.
    auto carIsFinite = [&] {
        return std::isfinite(d_->controller->steerInput) &&
               std::isfinite(d_->controller->Wheel_Colliders[0]->steerAngle) &&
               std::isfinite(d_->controller->Wheel_Colliders[1]->steerAngle);
    };
    setUp(Scheme::Joystick);
    // With no size, dividing an offset by it would give an infinity, or NaN for 0 / 0. The last
    // point would also overflow if squared, since 1e30 squared is far past a float's limit of
    // about 3.4e38.
    joystick->background->getComponent<engine::UiRect>()->sizeDelta = engine::vec2(0.0f);
    for (engine::vec2 p : {engine::vec2(740.0f, 360.0f), engine::vec2(0.0f), engine::vec2(-1e30f, 1e30f)}) {
        joystick->onPointerEvent(engine::PointerEventType::Drag, pointerAt(p));
        frame();
        EXPECT_TRUE(finite(joystick->position)) << p.x;
        EXPECT_TRUE(finite(joystick->handle->getComponent<engine::UiRect>()->anchoredPosition));
        EXPECT_TRUE(carIsFinite());
    }

    setUp(Scheme::Tilt);
    const float inf = std::numeric_limits<float>::infinity();
    // The last reading is finite, but scaling it by 4 already overflows. Three frames each let a
    // bad value carried over from one frame to the next show up too.
    for (float x : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e38f}) {
        for (int i = 0; i < 3; ++i) {
            input_.beginFrame(d_->frameTime());
            input_.setAccelerometer(engine::vec3(x, 0.0f, -0.8f));
            d_->world.frame(d_->frameTime());
        }
        EXPECT_TRUE(carIsFinite()) << "tilt " << x;
    }
    // A finite command so large that the wanted steer angle overflows.
    inputSystem->canControl = false;
    d_->controller->Move(0.0f, 1e38f, false);
    d_->frame();
    EXPECT_TRUE(carIsFinite());

    Korvath::SteeringWheel* wheel = nullptr;
    d_->world.build([&] {
        engine::Object& o = d_->world.activeScene().createObject("Wheel");
        o.addComponent<engine::UiRect>().sizeDelta = engine::vec2(200.0f);
        wheel = &o.addComponent<Korvath::SteeringWheel>();
        wheel->UI_Element = &o.addComponent<engine::UiImage>();
        return 0;
    });
    frame();
    ASSERT_EQ(wheel->maximumSteeringAngle, 0.0f) << "no saved sensitivity";
    // Points are taken relative to centerPoint, so the wheel's place on the screen does not
    // matter. The drag from straight along y to straight along x is a quarter turn, which a range
    // of 0 must hold at 0.
    wheel->PressEvent(pointerAt(wheel->centerPoint + engine::vec2(0.0f, 80.0f)));
    wheel->DragEvent(pointerAt(wheel->centerPoint + engine::vec2(80.0f, 0.0f)));
    wheel->ReleaseEvent(pointerAt(wheel->centerPoint + engine::vec2(80.0f, -10.0f)));
    frame();
    EXPECT_EQ(wheel->GetAngle(), 0.0f);
    EXPECT_EQ(wheel->GetClampedValue(), 0.0f) << "a wheel with no range reads 0";
}

INSTANTIATE_TEST_SUITE_P(Schemes, Controls,
                         ::testing::Values(Scheme::Keys, Scheme::Arrows, Scheme::Joystick, Scheme::Tilt),
                         schemeName);

// Control goes off before the two releases, so neither may reach the car. The steering is compared
// exactly: even a small drift back towards the centre would fail.
TEST_F(Controls, ControlsOffKeepTheLastCommands) {
    setUp(Scheme::Arrows);
    for (int i = 0; i < 10; ++i)
        steerRight();
    const float steer = d_->controller->steerInput;
    inputSystem->canControl = false;
    inputSystem->SteerRelease();
    inputSystem->ThrottleRelease();
    frame();
    EXPECT_EQ(d_->controller->steerInput, steer);
    EXPECT_EQ(d_->controller->throttleInput, 1.0f);
}

}  // namespace
}  // namespace content::test
