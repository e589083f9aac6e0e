// The physically based levels must light a race at least as readably as the painted sky of the
// level a new install starts at: the same moment of the same race, at level 1 and at level 3, from
// the chase camera with the interface hidden. Set KORVATH_SHOT_DIR to a folder to keep the
// pictures.
#include "app/race_run.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "frontend/keys/keys.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using support::Pixels;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// What the 3D view of one picture shows, from its displayed (gamma) values.
struct Light {
    double meanLuma = 0;    // 0..1
    double blackShare = 0;  // share of pixels with a luma under 0.08
};

Light measure(const Pixels& px) {
    Light l;
    const std::size_t n = px.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = (0.2126 * px[4 * i] + 0.7152 * px[4 * i + 1] + 0.0722 * px[4 * i + 2]) / 255.0;
        l.meanLuma += y;
        if (y < 0.08) l.blackShare += 1.0;
    }
    l.meanLuma /= double(n);
    l.blackShare /= double(n);
    return l;
}

/// A level's race at one quality level, run with the computer driving, the picture taken at
/// `seconds` after the release without the interface over it. Only the last frames are drawn: the
/// race itself does not depend on what is drawn, so both levels see the same moment.
Light raceAt(int level, int quality, double seconds) {
    support::BootedGame game({.width = kWidth, .height = kHeight, .gameContent = false});
    if (!game.ready()) return {};
    content::GameQuality levels(game.world());
    game.prefs().setInt(Korvath::Keys::QualityLevel, quality);
    game.world().quality().level = quality;
    game.world().random().reseed(11);
    content::RaceSceneOptions options;
    options.dataDir = (support::sourceDir() / "assets").string();
    content::registerRaceScene(game.world(), level, options);
    game.world().loadScene(content::raceSceneName(level));
    app::RaceObserver observer(game.world());
    game.afterFrame = [&] {
        game.world().time().targetFrameRate = -1;
        observer.frame();
    };
    // Drawn for the last second before the moment, so the clouds' and the anti-aliasing's
    // histories have settled.
    constexpr double kSettle = 1.0;
    game.runtime->renderer().drawing = false;
    for (int i = 0; i < 3000 && !(observer.started() && observer.raceSeconds() >= seconds - kSettle); ++i)
        game.frames(1);
    for (engine::Canvas* canvas : game.world().activeScene().findAll<engine::Canvas>())
        canvas->object().setActive(false);
    game.runtime->renderer().drawing = true;
    while (observer.raceSeconds() < seconds)
        game.frames(1);
    const Pixels px = game.pixels();
    game.keep(fmt::format("quality_light_track{}_q{}", level, quality), px);
    return measure(px);
}

// The desert canyon in its late-afternoon sun and the mountain pass under its snow clouds: level 3's
// sky-lit ambient, fog, exposure and cloud shadows keep the road, the cars and the verges as bright
// and as free of black as the painted sky does.
TEST(QualityLight, LevelThreeIsAsReadableAsLevelOne) {
    struct Moment {
        int level;
        double seconds;
    };
    for (const Moment m : {Moment{2, 6.0}, Moment{5, 6.0}}) {
        const Light low = raceAt(m.level, 1, m.seconds);
        const Light high = raceAt(m.level, 3, m.seconds);
        SCOPED_TRACE(
            fmt::format("track {}: level 1 luma {:.3f} black {:.3f}, level 3 luma {:.3f} black {:.3f}",
                        m.level, low.meanLuma, low.blackShare, high.meanLuma, high.blackShare));
        EXPECT_GT(low.meanLuma, 0.1) << "no picture at level 1";
        EXPECT_GE(high.meanLuma, 0.9 * low.meanLuma) << "darker at level 3";
        EXPECT_LE(high.blackShare, 1.5 * low.blackShare + 0.002) << "more black at level 3";
    }
}

}  // namespace
