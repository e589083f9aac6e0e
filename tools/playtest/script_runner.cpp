#include "script_runner.h"

#include "app/command_line.h"
#include "app/game_runtime.h"
#include "app/race_run.h"
#include "content/game_scenes.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/png_capture.h"
#include "engine/net/curl_transport.h"
#include "engine/net/settled_transport.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace playtest {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kUntilLimit = 180.0;  // seconds an `until` step may wait
constexpr int kFramesBeforeShot = 4;

struct StepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptSession {
  public:
    ScriptSession(app::GameRuntime& runtime, engine::ManualClock& clock, int width, int height)
        : runtime_(runtime), clock_(clock), width_(width), height_(height), observer_(runtime.world()) {
        runtime_.engine().setEventSource([this] { feed(); });
        runtime_.renderer().drawing = false;
    }
    ~ScriptSession() { runtime_.engine().setEventSource({}); }

    void run(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb == "tap") return tap(rest(in), 0.05);
        if (verb == "hold") {
            double seconds = 0;
            std::string name = nameThenNumber(in, seconds);
            return tap(name, seconds);
        }
        if (verb == "key") {
            double seconds = 0;
            std::string keys = nameThenNumber(in, seconds);
            return pressKey(keys, seconds);
        }
        if (verb == "wait") {
            double seconds = 0;
            in >> seconds;
            return wait(seconds);
        }
        if (verb == "until") {
            std::string what;
            in >> what;
            const std::string name = rest(in);
            if (what == "scene") return until([&] { return world().activeScene().name() == name; });
            if (what == "visible") return until([&] { return visible(name) != nullptr; });
            throw StepFailure("until takes scene or visible");
        }
        if (verb == "autopilot") {
            // A fresh watcher for the race loaded now: a script may drive several races in turn.
            observer_ = app::RaceObserver(world());
            autopilot_ = true;
            return frames(1);
        }
        if (verb == "expect") {
            std::string what;
            in >> what;
            if (what == "text") return expectText(in);
            if (what == "saved") return expectSaved(in);
            throw StepFailure("expect takes text or saved");
        }
        if (verb == "widgets") return listWidgets();
        if (verb == "state") {
            // Equal lines for equal scripts on equal folders: the runs compare them.
            fmt::print("state {} {:016x}\n", world().activeScene().name(), observer_.stateHash());
            std::fflush(stdout);
            return;
        }
        if (verb == "shot") {
            // A few drawn frames in a row, so that motion blur and the temporal histories see the
            // frame before rather than the last one drawn, which may be long ago.
            for (int i = 0; i < kFramesBeforeShot; ++i)
                drawnFrame();
            if (!engine::captureFramebufferPng(rest(in), {width_, height_}))
                throw StepFailure("the picture failed");
            return;
        }
        throw StepFailure(fmt::format("unknown step '{}'", verb));
    }

  private:
    engine::World& world() { return runtime_.world(); }

    static std::string rest(std::istringstream& in) {
        std::string text;
        std::getline(in, text);
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first);
    }

    /// NAME may contain blanks: the last word is the number.
    static std::string nameThenNumber(std::istringstream& in, double& number) {
        std::string text = rest(in);
        const auto space = text.find_last_of(' ');
        if (space == std::string::npos) throw StepFailure("a name and a number are needed");
        number = std::strtod(text.c_str() + space + 1, nullptr);
        return text.substr(0, space);
    }

    /// Frames are not drawn, which would only slow a script down, except the one a picture is
    /// taken of.
    void drawnFrame() {
        runtime_.renderer().drawing = true;
        frame();
        runtime_.renderer().drawing = false;
    }
    /// A fixed step, and whatever runs beside the game (scene preparation, the network) is waited
    /// for, so that the same script gives the same frames however fast the machine is.
    void frame() {
        world().finishPreparing();
        clock_.advance(kFrameSeconds);
        runtime_.engine().runFrame();
        world().time().targetFrameRate = -1;
        if (autopilot_) {
            observer_.autopilot();
            observer_.frame();
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void wait(double seconds) { frames(std::max(1, static_cast<int>(seconds / kFrameSeconds + 0.5))); }

    void until(const std::function<bool()>& done) {
        for (double t = 0; t < kUntilLimit; t += kFrameSeconds) {
            if (done()) return;
            frame();
        }
        throw StepFailure("it did not happen in time");
    }

    engine::Object* find(const std::string& name) {
        if (engine::Object* o = world().activeScene().findObject(name)) return o;
        return world().persistentScene().findObject(name);
    }
    engine::Object* visible(const std::string& name) {
        engine::Object* o = find(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }

    void feed() {
        while (!pending_.empty()) {
            runtime_.engine().events().handle(pending_.front());
            pending_.pop_front();
        }
    }

    void mouse(Uint32 type, engine::vec2 point) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(point.x), y = static_cast<int>(float(height_) - point.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        pending_.push_back(e);
    }

    /// A press on the widget's centre, released after `seconds`; fails when the widget is hidden
    /// or something else lies on top of it.
    void tap(const std::string& name, double seconds) {
        engine::Object* o = visible(name);
        if (!o) throw StepFailure(fmt::format("'{}' is not visible", name));
        auto* rect = o->getComponent<engine::UiRect>();
        if (!rect) throw StepFailure(fmt::format("'{}' is not a widget", name));
        const engine::UiBox box = rect->screenRect();
        const engine::vec2 centre = (box.min + box.max) * 0.5f;
        engine::Object* top = runtime_.ui().raycast(centre);
        bool covered = true;
        for (engine::Object* at = top; at;
             at = at->transform().parent() ? &at->transform().parent()->object() : nullptr)
            if (at == o) covered = false;
        if (covered)
            throw StepFailure(
                fmt::format("'{}' is covered by '{}'", name, top ? top->name() : std::string("nothing")));
        mouse(SDL_MOUSEMOTION, centre);
        mouse(SDL_MOUSEBUTTONDOWN, centre);
        wait(seconds);
        mouse(SDL_MOUSEBUTTONUP, centre);
        frames(2);
    }

    /// KEY may join keys held together with '+': "Up+Left" drives into a left-hand corner.
    void pressKey(const std::string& names, double seconds) {
        std::vector<SDL_Keycode> codes;
        for (std::size_t from = 0; from <= names.size();) {
            const std::size_t plus = std::min(names.find('+', from), names.size());
            const std::string name = names.substr(from, plus - from);
            const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
            if (code == SDLK_UNKNOWN) throw StepFailure(fmt::format("unknown key '{}'", name));
            codes.push_back(code);
            from = plus + 1;
        }
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        for (SDL_Keycode code : codes) {
            e.key.keysym.sym = code;
            pending_.push_back(e);
        }
        wait(seconds);
        e.type = SDL_KEYUP;
        for (SDL_Keycode code : codes) {
            e.key.keysym.sym = code;
            pending_.push_back(e);
        }
        frames(1);
    }

    /// NAME may contain blanks: the longest run of leading words that names an object is taken.
    void expectText(std::istringstream& in) {
        const std::string line = rest(in);
        engine::Object* o = nullptr;
        std::string want;
        for (std::size_t end = line.find(' '); end != std::string::npos; end = line.find(' ', end + 1))
            if (engine::Object* candidate = find(line.substr(0, end))) {
                o = candidate;
                want = line.substr(end + 1);
            }
        if (!o) throw StepFailure(fmt::format("no widget named at the start of '{}'", line));
        auto* text = o->getComponent<engine::UiText>();
        if (!text) text = o->getComponentInChildren<engine::UiText>(true);
        if (!text) throw StepFailure(fmt::format("'{}' has no text", o->name()));
        if (text->text != want) throw StepFailure(fmt::format("'{}' shows '{}'", o->name(), text->text));
    }

    /// KEY may contain blanks: the last word is the value. Floats read in their shortest form.
    void expectSaved(std::istringstream& in) {
        const std::string line = rest(in);
        const auto space = line.find_last_of(' ');
        if (space == std::string::npos) throw StepFailure("a key and a value are needed");
        const std::string key = line.substr(0, space), want = line.substr(space + 1);
        auto* prefs = world().service<engine::Preferences>();
        if (!prefs) throw StepFailure("no saved settings");
        const float number = prefs->getFloat(key, std::numeric_limits<float>::quiet_NaN());
        const std::string got = !std::isnan(number)
                                    ? fmt::format("{}", number)
                                    : prefs->getString(key, std::to_string(prefs->getInt(key)));
        if (got != want) throw StepFailure(fmt::format("'{}' holds '{}'", key, got));
    }

    void listWidgets() {
        const auto walk = [&](auto& self, engine::Object& o) -> void {
            if (!o.activeSelf()) return;
            if (o.getComponent<engine::Button>() || o.getComponent<engine::UiText>()) {
                const auto* text = o.getComponent<engine::UiText>();
                fmt::print("widget {}{}\n", o.name(),
                           text ? fmt::format(" \"{}\"", text->text) : std::string());
            }
            for (engine::Transform* child : o.transform().children())
                self(self, child->object());
        };
        for (engine::Object* root : world().activeScene().roots())
            walk(walk, *root);
        for (engine::Object* root : world().persistentScene().roots())
            walk(walk, *root);
    }

    app::GameRuntime& runtime_;
    engine::ManualClock& clock_;
    int width_, height_;
    app::RaceObserver observer_;
    bool autopilot_ = false;
    std::deque<SDL_Event> pending_;
};

}  // namespace

int runScript(const ScriptOptions& options, const char* argv0) {
    std::ifstream file(options.file);
    if (!file) throw std::runtime_error(fmt::format("{}: cannot open the script", options.file));
    platform::LaunchOptions launch;
    app::resolveFolders(launch, argv0);
    std::optional<engine::ScratchFolder> scratch;
    if (options.dataDir.empty()) {
        scratch.emplace("korvath-script");
        if (!scratch->made()) throw std::runtime_error("cannot make a scratch folder");
        launch.dataDir = scratch->path();
    } else {
        launch.dataDir = options.dataDir;
    }
    launch.width = options.width;
    launch.height = options.height;
    launch.touch = options.touch;

    engine::ManualClock clock;
    std::string error;
    int result = 0;
    {
        auto runtime = app::GameRuntime::open(
            launch, clock, app::GameRuntime::Surface::Offscreen, error,
            std::make_unique<engine::SettledTransport>(std::make_unique<engine::CurlTransport>()));
        if (!runtime) throw std::runtime_error(error);
        content::GameContent content(runtime->world(), runtime->http());
        runtime->world().loadScene(content.firstScene());
        ScriptSession session(*runtime, clock, options.width, options.height);
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            try {
                session.run(line.substr(first));
            } catch (const StepFailure& failure) {
                fmt::print(stderr, "{}:{}: {}: {}\n", options.file, number, line, failure.what());
                result = 1;
                break;
            }
        }
    }
    return result;
}

}  // namespace playtest
