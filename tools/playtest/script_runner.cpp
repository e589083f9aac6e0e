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
#include <map>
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
        if (verb == "press") return press(rest(in));
        if (verb == "lift") return lift(rest(in));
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
            if (what == "above") return expectAbove(in);
            throw StepFailure("expect takes text, saved or above");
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
        // Fingers go to the input in window pixels: an offscreen run has no window for the
        // platform's fractions of one.
        for (const PendingTouch& t : touches_)
            runtime_.engine().input().touchEvent(t.id, t.position, t.phase);
        touches_.clear();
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

    /// The widget's centre on screen; fails when the widget is hidden or something else lies on
    /// top of it there.
    engine::vec2 reachableCentre(const std::string& name) {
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
        return centre;
    }

    /// A press on the widget's centre, released after `seconds`; fails when the widget is hidden
    /// or something else lies on top of it.
    void tap(const std::string& name, double seconds) {
        const engine::vec2 centre = reachableCentre(name);
        mouse(SDL_MOUSEMOTION, centre);
        mouse(SDL_MOUSEBUTTONDOWN, centre);
        wait(seconds);
        mouse(SDL_MOUSEBUTTONUP, centre);
        frames(2);
    }

    /// NAME [X Y]: a finger of its own lands on the widget's centre and stays down, so that it can
    /// hold a pedal while another steers; X and Y, in widget sizes from the centre (y up), slide it
    /// there, also when it is down already. Fails as a tap does on a hidden or covered widget.
    void press(const std::string& line) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;)
            parts.push_back(w);
        engine::vec2 offset{0.0f};
        const auto number = [](const std::string& w, float& out) {
            char* end = nullptr;
            out = std::strtof(w.c_str(), &end);
            return end && *end == '\0' && end != w.c_str();
        };
        if (parts.size() >= 3 && number(parts[parts.size() - 2], offset.x) && number(parts.back(), offset.y))
            parts.resize(parts.size() - 2);
        else
            offset = engine::vec2(0.0f);
        std::string name;
        for (const std::string& w : parts)
            name += (name.empty() ? "" : " ") + w;
        auto held = fingers_.find(name);
        if (held == fingers_.end()) {
            const engine::vec2 centre = reachableCentre(name);
            held = fingers_.emplace(name, Finger{nextFinger_++, centre, centre}).first;
            touch(held->second.id, centre, engine::TouchPhase::Began);
            frames(1);
        }
        Finger& f = held->second;
        auto* rect = find(name) ? find(name)->getComponent<engine::UiRect>() : nullptr;
        const engine::vec2 size = rect ? rect->screenRect().max - rect->screenRect().min : engine::vec2(0.0f);
        const engine::vec2 to = f.centre + offset * size;
        // A slide in a few steps, as a thumb moves, rather than one jump.
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps && to != f.at; ++i) {
            touch(f.id, glm::mix(f.at, to, float(i) / float(kSteps)), engine::TouchPhase::Moved);
            frames(1);
        }
        f.at = to;
    }

    void lift(const std::string& name) {
        auto held = fingers_.find(name);
        if (held == fingers_.end()) throw StepFailure(fmt::format("no finger is on '{}'", name));
        touch(held->second.id, held->second.at, engine::TouchPhase::Ended);
        fingers_.erase(held);
        frames(2);
    }

    /// A finger's event for the next frame, in screen pixels (y up), as the platform reports it.
    void touch(int id, engine::vec2 point, engine::TouchPhase phase) {
        touches_.push_back({id, engine::vec2(point.x, float(height_) - point.y), phase});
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

    /// NAME NUMBER: the number the widget's text starts with ("83 km") is above NUMBER.
    void expectAbove(std::istringstream& in) {
        double least = 0;
        const std::string name = nameThenNumber(in, least);
        engine::Object* o = find(name);
        if (!o) throw StepFailure(fmt::format("no widget named '{}'", name));
        auto* text = o->getComponent<engine::UiText>();
        if (!text) text = o->getComponentInChildren<engine::UiText>(true);
        if (!text) throw StepFailure(fmt::format("'{}' has no text", name));
        char* end = nullptr;
        const double shown = std::strtod(text->text.c_str(), &end);
        if (end == text->text.c_str() || !(shown > least))
            throw StepFailure(fmt::format("'{}' shows '{}'", name, text->text));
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
    struct PendingTouch {
        int id;
        engine::vec2 position;  // window pixels, y down
        engine::TouchPhase phase;
    };
    std::vector<PendingTouch> touches_;
    struct Finger {
        int id;
        engine::vec2 centre, at;  // screen pixels, y up
    };
    std::map<std::string, Finger> fingers_;
    int nextFinger_ = 1;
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
