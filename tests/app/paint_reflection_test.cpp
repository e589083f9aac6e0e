// The sky mirrored in the player's car paint, in a rendered race at quality 3 from the chase
// camera. Set KORVATH_SHOT_DIR to a folder to keep the pictures.
#include "app/game_runtime.h"
#include "app/race_run.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/device.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/png_capture.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>

namespace {

using Pixels = std::vector<std::uint8_t>;

// The launch options, the camera's aspect ratio, the pixel index in patch() and the saved PNG all
// use this one size, so they must change together.
constexpr int kWidth = 480;
constexpr int kHeight = 270;

// One race opened offscreen and stepped by hand. Time moves only when frames() advances the manual
// clock. Apart from ready() and keep(), the public methods use the runtime without a check, so a
// test asks ready() first.
class PaintView {
  public:
    explicit PaintView(int level) {
        platform::LaunchOptions options;
        options.width = kWidth;
        options.height = kHeight;
        // The process id keeps test processes that run side by side out of each other's folder.
        // The path is also stored for the destructor to delete.
        options.dataDir = dataDir_ =
            std::filesystem::temp_directory_path() / fmt::format("korvath-paint-{}", ::getpid());
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        options.shadersDir = std::filesystem::path(root ? root : ".") / "shaders";
        std::string error;
        runtime_ = app::GameRuntime::open(options, clock_, app::GameRuntime::Surface::Offscreen, error);
        if (!runtime_) {
            // An ASSERT cannot be used in a constructor, so the failure is recorded here and the
            // null runtime makes ready() false.
            ADD_FAILURE() << error;
            return;
        }
        engine::World& w = runtime_->world();
        quality_ = std::make_unique<content::GameQuality>(w);
        // The quality is set before the scene is registered and loaded, so the race is built with
        // level 3 already chosen.
        w.service<engine::Preferences>()->setInt(Korvath::Keys::QualityLevel, 3);
        content::RaceSceneOptions scene;
        scene.dataDir = std::string(root ? root : ".") + "/assets";
        content::registerRaceScene(w, level, scene);
        w.loadScene(content::raceSceneName(level));
        observer_ = std::make_unique<app::RaceObserver>(w);
    }
    ~PaintView() {
        runtime_.reset();
        // With an error code remove_all reports trouble instead of throwing, and a folder left
        // behind does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    PaintView(const PaintView&) = delete;
    PaintView& operator=(const PaintView&) = delete;

    bool ready() const { return runtime_ != nullptr; }
    engine::World& world() { return runtime_->world(); }
    engine::Device& device() { return runtime_->device(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(1.0 / 30.0);
            runtime_->engine().runFrame();
            // Written after every frame, not once, so a frame rate set by the scene during a frame
            // does not last into the next. The observer then looks at the finished frame.
            world().time().targetFrameRate = -1;
            observer_->frame();
        }
    }
    void raceFor(double seconds) {
        // Counts race time, not time since loading. The cap of 2000 frames, about 67 seconds at
        // 1/30 each, ends the wait if the race never starts.
        for (int i = 0; i < 2000 && !(observer_->started() && observer_->raceSeconds() >= seconds); ++i)
            frames(1);
    }
    Pixels picture() { return device().readScreenRGBA8(); }
    void keep(const std::string& name, const Pixels& px) {
        if (const char* dir = std::getenv("KORVATH_SHOT_DIR"); dir && *dir)
            engine::writePng(std::filesystem::path(dir) / (name + ".png"), {kWidth, kHeight}, px,
                             engine::RowOrder::BottomFirst);
    }

  private:
    std::filesystem::path dataDir_;
    engine::ManualClock clock_;
    std::unique_ptr<app::GameRuntime> runtime_;
    std::unique_ptr<content::GameQuality> quality_;
    std::unique_ptr<app::RaceObserver> observer_;
};

/// The top of the player's painted body, in pixels of the picture (bottom row first), and the
/// paint's materials.
struct Roof {
    int x = 0, y = 0;
    std::vector<engine::MaterialPtr> paints;
};

Roof roofOfThePlayersCar(engine::World& world) {
    Roof roof;
    engine::Object* car = world.findWithTag("Player");
    engine::Object* eye = world.findWithTag("MainCamera");
    // Without a car or a camera the paint list stays empty, which the test asserts against before
    // it uses the point.
    if (!car || !eye) return roof;
    engine::Bounds b;
    for (auto* r : car->getComponentsInChildren<engine::MeshRenderer>()) {
        bool painted = false;
        for (const auto& m : r->materials)
            if (m && m->getFloat(engine::ShaderIds::get().clearCoat) > 0.0f) {
                // Paint is recognised by a clear coat above zero, not by a name. The pointers are
                // kept because the test later strips the coat through them.
                painted = true;
                roof.paints.push_back(m);
            }
        // Wheels, glass or other parts without a coat must not stretch the box the roof point
        // comes from.
        if (!painted) continue;
        const engine::Bounds w = r->worldBounds();
        b = roof.paints.size() == 1 ? w : engine::Bounds{glm::min(b.min, w.min), glm::max(b.max, w.max)};
    }
    // The middle of the box seen from above, a hundredth of a unit under its highest point.
    const engine::vec3 top((b.min.x + b.max.x) * 0.5f, b.max.y - 0.01f, (b.min.z + b.max.z) * 0.5f);
    const engine::Camera& camera = *eye->getComponent<engine::Camera>();
    const engine::vec4 clip =
        camera.projection(float(kWidth) / kHeight) * camera.worldToCamera() * engine::vec4(top, 1.0f);
    // Dividing by w gives -1..1 across the view, which is moved to 0..1 and scaled to pixels. A
    // value of 0.5 becomes 0.75, so x is 360 of 480; y counts up from the bottom row, as the
    // picture does.
    roof.x = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    roof.y = int((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
    return roof;
}

/// Mean colour 0..255 of a patch 9 x 5 pixels about a point.
engine::vec3 patch(const Pixels& px, int cx, int cy) {
    engine::vec3 sum(0.0f);
    int n = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x, ++n) {
            // Four bytes a pixel, of which alpha is skipped. There is no bounds check: the caller
            // keeps the point far enough from the edges.
            const std::size_t i = std::size_t((y * kWidth + x) * 4);
            sum += engine::vec3(px[i], px[i + 1], px[i + 2]);
        }
    return sum / float(n);
}

// The chase camera sees the roof at a glancing angle, where the lacquer mirrors most of the sky:
// the blue sky and its clouds over the horizon, not the red of the paint beneath.
TEST(PaintReflection, TheRoofMirrorsTheSkyFromTheChaseCamera) {
    PaintView view(0);
    ASSERT_TRUE(view.ready());
    view.raceFor(4.0);
    view.world().time().timeScale = 0.0f;  // held still, so that only the lacquer differs
    view.frames(4);
    const Roof roof = roofOfThePlayersCar(view.world());
    ASSERT_FALSE(roof.paints.empty());
    // patch() reaches 4 pixels sideways and 2 up and down, so this margin keeps its reads inside
    // the picture.
    ASSERT_TRUE(roof.x > 8 && roof.x < kWidth - 8 && roof.y > 8 && roof.y < kHeight - 8);
    const Pixels coated = view.picture();
    for (const auto& m : roof.paints)
        m->setFloat(engine::ShaderIds::get().clearCoat, 0.0f);
    // The coat is gone from the materials, but the picture changes only once new frames are drawn.
    view.frames(2);
    const Pixels bare = view.picture();
    view.keep("paint_roof_coated", coated);
    view.keep("paint_roof_bare", bare);
    // Both pictures show the same still moment, so the subtraction cancels the paint's own colour
    // and leaves what the coat adds.
    const engine::vec3 added = patch(coated, roof.x, roof.y) - patch(bare, roof.x, roof.y);
    SCOPED_TRACE(fmt::format("the lacquer adds {:.1f} {:.1f} {:.1f}", added.r, added.g, added.b));
    EXPECT_GT(added.g + added.b, 40.0f) << "little of the sky in the roof";
    // Blue has to lead red, so a plain white shine fails: an added 30 30 30 passes the sum above
    // with 60 but not this check, while 20 40 70 passes both.
    EXPECT_GT(added.b, added.r + 10.0f) << "what the roof mirrors is not the blue sky";
}

}  // namespace
