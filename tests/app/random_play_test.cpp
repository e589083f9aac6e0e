// Random play through the real input path: a seeded stream of taps (on buttons and anywhere),
// held keys, the back key, window resizes and trips to the background, from the splash over the
// garage's screens, into a race with its pause menu, and through a race driven to its results.
// Nothing may log an error; under the sanitizers nothing may touch memory it does not own.
#include "app/game_runtime.h"
#include "app/race_run.h"
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "content/tracks/race_scene.h"
#include "engine/core/log.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "race/race_manager.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr double kFrameSeconds = 1.0 / 30.0;

/// Collects every error line logged while it lives.
class ErrorLog {
  public:
    ErrorLog() {
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~ErrorLog() { Log::setSink({}); }
    std::vector<std::string> errors;
};

class RandomPlayer {
  public:
    RandomPlayer(const std::filesystem::path& dataDir, std::uint32_t seed) : random_(seed) {
        platform::LaunchOptions options;
        options.width = 640;
        options.height = 360;
        options.dataDir = dataDir;
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        options.shadersDir = std::filesystem::path(root ? root : ".") / "shaders";
        options.assetsDir = std::filesystem::path(root ? root : ".") / "assets";
        std::string error;
        runtime_ = app::GameRuntime::open(options, clock_, app::GameRuntime::Surface::Offscreen, error);
        if (!runtime_) {
            ADD_FAILURE() << error;
            return;
        }
        // Drawing every frame would only slow the run down; one frame in a few is drawn so that
        // the renderer meets each size and scene.
        runtime_->renderer().drawing = false;
        content_ = std::make_unique<content::GameContent>(runtime_->world(), runtime_->http());
        runtime_->engine().setEventSource([this] { feed(); });
        runtime_->world().loadScene(content_->firstScene());
    }
    ~RandomPlayer() {
        if (runtime_) runtime_->engine().setEventSource({});
    }

    bool ready() const { return runtime_ != nullptr; }
    World& world() { return runtime_->world(); }
    std::string scene() { return world().activeScene().name(); }
    const std::set<std::string>& scenesSeen() const { return scenes_; }
    const std::set<std::string>& widgetsTapped() const { return tapped_; }
    int frameCount() const { return frameCount_; }

    void frame() {
        clock_.advance(kFrameSeconds);
        runtime_->renderer().drawing = ++frameCount_ % 16 == 0;
        runtime_->engine().runFrame();
        if (observer_) {
            observer_->autopilot();
            observer_->frame();
        }
        scenes_.insert(scene());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void wait(double seconds) { frames(std::max(1, static_cast<int>(seconds / kFrameSeconds))); }
    bool until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool visible(const std::string& name) { return runtime_->ui().findWidget(name).has_value(); }

    /// One random event, then a few frames for it to take effect.
    void randomEvent() {
        const int roll = pick(0, 99);
        if (roll < 45)
            tapButton();
        else if (roll < 60)
            tapAnywhere();
        else if (roll < 75)
            pressKey();
        else if (roll < 80)
            resize();
        else if (roll < 85)
            background();
        else
            wait(pickSeconds(0.05, 0.5));
    }

    /// Leaves the rest of a race to the computer: it starts the race and drives the player's car.
    void driveToTheFinish() { observer_ = std::make_unique<app::RaceObserver>(world()); }
    void stopDriving() { observer_.reset(); }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double pickSeconds(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    void feed() {
        while (!pending_.empty()) {
            runtime_->engine().events().handle(pending_.front());
            pending_.pop_front();
        }
    }
    void mouse(Uint32 type, vec2 window) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(window.x);
            e.motion.y = static_cast<int>(window.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(window.x);
            e.button.y = static_cast<int>(window.y);
        }
        pending_.push_back(e);
    }
    void finger(Uint32 type, vec2 window) {
        const Screen& screen = world().screen();
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = window.x / float(std::max(1, screen.width));
        e.tfinger.y = window.y / float(std::max(1, screen.height));
        pending_.push_back(e);
    }
    /// A press at a window point (origin top-left), by mouse or by finger, held a moment.
    void press(vec2 window) {
        const bool touch = pick(0, 1) == 1;
        if (touch) {
            finger(SDL_FINGERDOWN, window);
        } else {
            mouse(SDL_MOUSEMOTION, window);
            mouse(SDL_MOUSEBUTTONDOWN, window);
        }
        wait(pick(0, 4) == 0 ? pickSeconds(0.3, 1.0) : 0.05);
        if (touch)
            finger(SDL_FINGERUP, window);
        else
            mouse(SDL_MOUSEBUTTONUP, window);
        frames(2);
    }

    void tapButton() {
        std::vector<WidgetInfo> buttons;
        for (WidgetInfo& w : runtime_->ui().visibleWidgets())
            if (w.object->getComponent<Button>()) buttons.push_back(std::move(w));
        if (buttons.empty()) return tapAnywhere();
        const WidgetInfo& chosen = buttons[static_cast<std::size_t>(pick(0, int(buttons.size()) - 1))];
        tapped_.insert(chosen.name);
        press(chosen.windowPoint);
    }
    void tapAnywhere() {
        const Screen& screen = world().screen();
        press({pickSeconds(0, screen.width), pickSeconds(0, screen.height)});
    }

    void pressKey() {
        static constexpr SDL_Keycode kKeys[] = {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_UP,     SDLK_DOWN,
                                                SDLK_LEFT,   SDLK_RIGHT,   SDLK_RETURN, SDLK_SPACE,
                                                SDLK_w,      SDLK_a,       SDLK_s,      SDLK_d};
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = kKeys[pick(0, int(std::size(kKeys)) - 1)];
        pending_.push_back(e);
        wait(pick(0, 2) == 0 ? pickSeconds(0.3, 1.0) : 0.05);
        e.type = SDL_KEYUP;
        pending_.push_back(e);
        frames(1);
    }

    /// The offscreen surface has no window to drag, so the new size is set where the engine's
    /// resize handling would put it, and the platform's size event follows.
    void resize() {
        static constexpr ivec2 kSizes[] = {{640, 360}, {480, 270}, {320, 480}, {800, 360}, {200, 120}};
        const ivec2 size = kSizes[pick(0, int(std::size(kSizes)) - 1)];
        Screen& screen = world().screen();
        screen.width = screen.renderWidth = size.x;
        screen.height = screen.renderHeight = size.y;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = size.x;
        e.window.data2 = size.y;
        pending_.push_back(e);
        frames(2);
    }

    /// To the background and back, the way a phone does it or a desktop window losing focus.
    void background() {
        SDL_Event e{};
        const bool phone = pick(0, 1) == 1;
        if (phone) {
            e.type = SDL_APP_WILLENTERBACKGROUND;
        } else {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        }
        pending_.push_back(e);
        wait(pickSeconds(0.1, 0.5));
        if (phone)
            e.type = SDL_APP_DIDENTERFOREGROUND;
        else
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        pending_.push_back(e);
        frames(2);
    }

    std::mt19937 random_;
    ManualClock clock_;
    std::unique_ptr<app::GameRuntime> runtime_;
    std::unique_ptr<content::GameContent> content_;
    std::unique_ptr<app::RaceObserver> observer_;
    std::deque<SDL_Event> pending_;
    std::set<std::string> scenes_;
    std::set<std::string> tapped_;
    int frameCount_ = 0;
};

TEST(RandomPlay, ASeededStreamOfEventsOverEveryScreenLogsNoError) {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("korvath-random-{}", ::getpid());
    std::filesystem::remove_all(folder);
    ErrorLog log;
    {
        RandomPlayer player(folder, 20261230);
        ASSERT_TRUE(player.ready());
        const auto inGarage = [&] { return player.scene() == content::kGarageScene; };
        const auto inRace = [&] { return content::raceSceneLevel(player.scene()) >= 0; };

        // The splash takes its own events and hands over to the garage; in the garage the
        // stream goes where its buttons lead, a race included when it can be bought.
        for (int i = 0; i < 20; ++i)
            player.randomEvent();
        ASSERT_TRUE(player.until(inGarage, 60))
            << "the garage never showed; the scene is " << player.scene()
            << (player.world().quitRequested() ? ", and the game was asked to quit" : "");
        for (int i = 0; i < 150; ++i)
            player.randomEvent();
        fmt::print(stderr, "garage done after {} frames\n", player.frameCount());

        // A race of the first track with its pause menu, back key and all.
        player.world().loadScene(content::raceSceneName(0));
        ASSERT_TRUE(player.until(inRace, 30)) << "the race never loaded";
        for (int i = 0; i < 100 && inRace(); ++i)
            player.randomEvent();
        fmt::print(stderr, "race done after {} frames\n", player.frameCount());

        // A race driven to the finish, then the results panel and wherever it leads.
        player.world().loadScene(content::raceSceneName(0));
        ASSERT_TRUE(player.until(inRace, 30)) << "the race never loaded";
        // One lap is enough to reach the results.
        if (auto* race = player.world().find<Korvath::Race_Manager>()) race->totalLaps = 1;
        player.driveToTheFinish();
        ASSERT_TRUE(player.until([&] { return player.visible("Results Card"); }, 600))
            << "the race never finished";
        player.stopDriving();
        fmt::print(stderr, "finish after {} frames\n", player.frameCount());
        for (int i = 0; i < 60; ++i)
            player.randomEvent();

        EXPECT_TRUE(player.scenesSeen().contains(content::kGarageScene));
        EXPECT_GT(player.widgetsTapped().size(), 20u) << "the stream hardly reached the interface";
    }
    std::filesystem::remove_all(folder);
    for (const std::string& line : log.errors)
        ADD_FAILURE() << "logged: " << line;
}

}  // namespace
