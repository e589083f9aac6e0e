// Random play through the real input path: a seeded stream of taps (on buttons and anywhere),
// held keys, the back key, window resizes and trips to the background, from the splash over the
// garage's screens, into a race with its pause menu, and through a race driven to its results.
// Nothing may log an error but the few the game is meant to log; under the sanitizers nothing
// may touch memory it does not own.
#include "app/race_run.h"
#include "content/screens/splash_scene.h"
#include "content/tracks/race_scene.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "race/race_manager.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace engine;

// A coarse step keeps the run short: five physics steps a frame, and a tap still lasts a frame.
constexpr double kFrameSeconds = 0.1;
// Drawing is the slow part of a frame; one in this many is drawn, and the frame after a resize,
// so that the renderer still meets every scene and size.
constexpr int kDrawEvery = 24;

/// Frames in `s` seconds of play.
constexpr int seconds(double s) {
    return static_cast<int>(s / kFrameSeconds);
}

/// Errors the game logs on purpose, with the reason each is not a fault.
struct KnownError {
    std::string_view line;
    std::string_view reason;
};
constexpr KnownError kKnownErrors[] = {
    {"Rewarded Inter Shown.",
     "the rewarded interstitial shown in place of an interstitial reports its end at error level"},
};

/// Collects every error line logged while it lives, but the known ones.
class ErrorLog {
  public:
    ErrorLog() {
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Error) return;
            const bool known =
                std::ranges::any_of(kKnownErrors, [&](const KnownError& k) { return k.line == line; });
            if (!known) errors.emplace_back(line);
        });
    }
    ~ErrorLog() { Log::setSink({}); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    std::vector<std::string> errors;
};

class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint32_t seed)
        : random_(seed),
          game_({.width = 320, .height = 180, .frameSeconds = kFrameSeconds, .drawing = false}) {
        if (!game_.ready()) return;
        game_.runtime->engine().setEventSource([this] { feed(); });
        game_.beforeFrame = [this] {
            game_.runtime->renderer().drawing = ++frameCount_ % kDrawEvery == 0 || drawNext_;
        };
        game_.afterFrame = [this] { observe(); };
    }
    ~RandomPlayer() {
        if (game_.ready()) game_.runtime->engine().setEventSource({});
    }
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    support::BootedGame& game() { return game_; }
    const std::set<std::string>& seen() const { return seen_; }
    const std::set<std::string>& tapped() const { return tapped_; }

    /// One random event, then a few frames for it to take effect.
    void randomEvent() {
        // The game stands still under a full-screen advert: a player mostly closes it at once.
        if (game_.visible("Advert Close") && pick(0, 3) != 0) return closeAnyAdvert();
        const int roll = pick(0, 99);
        if (roll < 50)
            tapButton();
        else if (roll < 60)
            tapAnywhere();
        else if (roll < 78)
            pressKey();
        else if (roll < 84)
            resize();
        else if (roll < 90)
            background();
        else
            wait(pickReal(0.1, 0.6));
    }
    void randomEvents(int n) {
        for (int i = 0; i < n; ++i)
            randomEvent();
    }

    /// A fresh race of `level`, even when one is already on.
    bool enterRace(int level) {
        const auto on = [&] { return content::raceSceneLevel(game_.scene()) == level; };
        // A race the garage began loading in the background can finish in the same frame and
        // replace the one asked for, so ask again while that happens.
        for (int attempt = 0; attempt < 3; ++attempt) {
            closeAnyAdvert();  // the scene cannot change while an advert holds the game
            game_.world().loadScene(content::raceSceneName(level));
            game_.frame();  // the scene changes at the end of this frame
            if (game_.until(on, seconds(10))) return true;
        }
        return false;
    }

    /// Leaves the rest of the race to the computer, which starts it and drives the player's car
    /// over a single lap: the race on now, or one the garage was loading that replaces it.
    void driveToTheFinish() { driving_ = true; }
    void stopDriving() {
        driving_ = false;
        observer_.reset();
    }
    /// The game stands still under a full-screen advert until the player closes it.
    void closeAnyAdvert() {
        if (auto close = game_.ui().findWidget("Advert Close")) press(close->windowPoint);
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double pickReal(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    void wait(double seconds) { game_.frames(std::max(1, static_cast<int>(seconds / kFrameSeconds))); }

    /// What the player has met so far: scenes, and the panels that matter within them.
    void observe() {
        drawNext_ = false;
        if (driving_) drive();
        seen_.insert(game_.scene());
        for (const char* panel : {"Pause Menu", "Results Card"})
            if (game_.visible(panel)) seen_.insert(panel);
    }

    void drive() {
        auto* race = game_.world().find<Korvath::Race_Manager>();
        if (!race) return;
        if (drivenRace_.get() != race) {
            drivenRace_ = *race;
            race->totalLaps = 0;  // the first line crossing finishes
            observer_ = std::make_unique<app::RaceObserver>(game_.world());
        }
        observer_->autopilot();
        observer_->frame();
    }

    void feed() {
        while (!pending_.empty()) {
            game_.runtime->engine().events().handle(pending_.front());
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
        const Screen& screen = game_.world().screen();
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
        wait(pick(0, 4) == 0 ? pickReal(0.3, 1.0) : kFrameSeconds);
        if (touch)
            finger(SDL_FINGERUP, window);
        else
            mouse(SDL_MOUSEBUTTONUP, window);
        game_.frames(2);
    }

    /// A visible button, most often one not tapped before, so that the stream goes deep.
    void tapButton() {
        std::vector<WidgetInfo> buttons, fresh;
        for (WidgetInfo& w : game_.ui().visibleWidgets()) {
            if (!w.object->getComponent<Button>()) continue;
            if (!tapped_.contains(w.name)) fresh.push_back(w);
            buttons.push_back(std::move(w));
        }
        if (buttons.empty()) return tapAnywhere();
        const auto& from = !fresh.empty() && pick(0, 3) != 0 ? fresh : buttons;
        const WidgetInfo& chosen = from[static_cast<std::size_t>(pick(0, int(from.size()) - 1))];
        tapped_.insert(chosen.name);
        press(chosen.windowPoint);
    }
    void tapAnywhere() {
        const Screen& screen = game_.world().screen();
        press({pickReal(0, screen.width), pickReal(0, screen.height)});
    }

    void pressKey() {
        static constexpr SDL_Keycode kKeys[] = {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_UP,     SDLK_DOWN,
                                                SDLK_LEFT,   SDLK_RIGHT,   SDLK_RETURN, SDLK_SPACE,
                                                SDLK_w,      SDLK_a,       SDLK_s,      SDLK_d};
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = kKeys[pick(0, int(std::size(kKeys)) - 1)];
        pending_.push_back(e);
        wait(pick(0, 2) == 0 ? pickReal(0.3, 1.0) : kFrameSeconds);
        e.type = SDL_KEYUP;
        pending_.push_back(e);
        game_.frames(1);
    }

    /// The offscreen surface has no window to drag, so the new size is set where the engine's
    /// resize handling would put it, and the platform's size event follows.
    void resize() {
        static constexpr ivec2 kSizes[] = {{320, 180}, {240, 135}, {180, 320}, {400, 180}, {96, 64}};
        const ivec2 size = kSizes[pick(0, int(std::size(kSizes)) - 1)];
        Screen& screen = game_.world().screen();
        screen.width = screen.renderWidth = size.x;
        screen.height = screen.renderHeight = size.y;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = size.x;
        e.window.data2 = size.y;
        pending_.push_back(e);
        drawNext_ = true;
        game_.frames(2);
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
        wait(pickReal(0.1, 0.5));
        if (phone)
            e.type = SDL_APP_DIDENTERFOREGROUND;
        else
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        pending_.push_back(e);
        game_.frames(2);
    }

    std::mt19937 random_;
    support::BootedGame game_;
    std::unique_ptr<app::RaceObserver> observer_;
    Ref<Korvath::Race_Manager> drivenRace_;
    bool driving_ = false;
    std::deque<SDL_Event> pending_;
    std::set<std::string> seen_;
    std::set<std::string> tapped_;
    int frameCount_ = 0;
    bool drawNext_ = false;
};

TEST(RandomPlay, ASeededStreamOfEventsOverEveryScreenLogsOnlyTheErrorsMeantToBeLogged) {
    ErrorLog log;
    {
        RandomPlayer player(20261230);
        support::BootedGame& game = player.game();
        ASSERT_TRUE(game.ready());
        const auto inGarage = [&] { return game.scene() == content::kGarageScene; };

        // The splash takes its own events and hands over to the garage; in the garage the
        // stream goes where its buttons lead, a race included when it can be bought.
        player.randomEvents(10);
        ASSERT_TRUE(game.until(inGarage, seconds(60)))
            << "the garage never showed; the scene is " << game.scene()
            << (game.world().quitRequested() ? ", and the game was asked to quit" : "");
        player.randomEvents(80);

        // A race of the first track with its pause menu, back key and all.
        ASSERT_TRUE(player.enterRace(0)) << "the race never loaded; the scene is " << game.scene();
        player.randomEvents(100);

        // A race driven to the finish, then the results panel and wherever it leads.
        ASSERT_TRUE(player.enterRace(0)) << "the race never loaded; the scene is " << game.scene();
        player.driveToTheFinish();
        const auto finished = [&] {
            player.closeAnyAdvert();
            return game.visible("Results Card");
        };
        ASSERT_TRUE(game.until(finished, seconds(120))) << "the race never finished";
        player.stopDriving();
        player.randomEvents(30);

        const std::string race = content::raceSceneName(0);
        const std::string met = fmt::format("{}", fmt::join(player.seen(), ", "));
        for (const char* place :
             {Korvath::kSplashSceneName, content::kGarageScene, race.c_str(), "Pause Menu", "Results Card"})
            EXPECT_TRUE(player.seen().contains(place))
                << "the stream never reached " << place << "; it met " << met;
        EXPECT_GE(player.tapped().size(), 20u) << "the stream hardly reached the interface: "
                                               << fmt::format("{}", fmt::join(player.tapped(), ", "));
    }
    for (const std::string& line : log.errors)
        ADD_FAILURE() << "logged: " << line;
}

/// A stream as long as scripts/hostile-play asks for, over the garage and races in turn, for a
/// person to run by hand: KORVATH_RANDOM_ACTIONS events (300 when unset) from the seed in
/// KORVATH_RANDOM_SEED. Every tenth of the stream starts a fresh race of the next track, so the
/// taps meet every track's screens; a hang shows as the caller's time-out.
TEST(RandomPlay, DISABLED_AStreamAsLongAsAskedOverGarageAndRaces) {
    const auto fromEnvironment = [](const char* name, long fallback) {
        const char* text = std::getenv(name);
        return text && *text ? std::strtol(text, nullptr, 10) : fallback;
    };
    const int actions = static_cast<int>(fromEnvironment("KORVATH_RANDOM_ACTIONS", 300));
    const auto seed = static_cast<std::uint32_t>(fromEnvironment("KORVATH_RANDOM_SEED", 20270104));
    ErrorLog log;
    {
        RandomPlayer player(seed);
        support::BootedGame& game = player.game();
        ASSERT_TRUE(game.ready());
        ASSERT_TRUE(game.until([&] { return game.scene() == content::kGarageScene; }, seconds(60)));
        const int part = std::max(1, actions / 10);
        for (int done = 0, level = 0; done < actions; done += part) {
            if (done / part % 2 == 1) {
                ASSERT_TRUE(player.enterRace(level % content::kLevelCount)) << "the race never loaded";
                ++level;
            }
            player.randomEvents(std::min(part, actions - done));
        }
        fmt::print("random play: {} events from seed {}, met {}, tapped {} buttons\n", actions, seed,
                   fmt::join(player.seen(), ", "), player.tapped().size());
    }
    for (const std::string& line : log.errors)
        ADD_FAILURE() << "logged: " << line;
}

}  // namespace
