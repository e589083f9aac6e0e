/*
 * Tests what the garage screen does when it opens and when its buttons or keys are used: first-run
 * values, render size, coin rewards and the exit menu. Each test puts preferences and screen state
 * in place, calls open to build the component, then reads the results from the same preferences,
 * screen, texts and popup. Anything that should affect opening must therefore be set before open.
 */
#include "frontend/main_utility.h"

#include "engine/ui/ui_text.h"
#include "frontend/keys/keys.h"
#include "frontend_fixture.h"

#include <limits>

namespace {

using frontend_test::FrontendWorld;
namespace Keys = Korvath::Keys;

struct Garage : FrontendWorld {
    Korvath::MainUtility* utility = nullptr;
    engine::UiText* coins = nullptr;
    engine::Object* exitMenu = nullptr;

    // May be called again in the same world to act as a later start: saved keys carry over, and
    // the pointers move to the newly created objects.
    void open() {
        build([&] {
            engine::Object& o = scene().createObject("Garage");
            utility = &o.addComponent<Korvath::MainUtility>();
            coins = &scene().createObject("Coins").addComponent<engine::UiText>();
            exitMenu = &scene().createObject("Exit Menu");
            // Starts hidden, so the first Escape has to show it and the second to hide it.
            exitMenu->setActive(false);
            utility->totalCoinsText = *coins;
            utility->exitMenu = *exitMenu;
            return 0;
        });
    }
};

TEST(MainUtility, FirstStartWritesTheWholeBlockAndLaterStartsKeepProgress) {
    Garage g;
    g.world.screen() = {1080, 2400, true, 1080, 2400};
    g.open();
    EXPECT_EQ(g.prefs.getInt(Keys::FirstRun), 3);
    EXPECT_EQ(g.prefs.getInt(Keys::TotalScores), 1400);
    EXPECT_EQ(g.prefs.getInt(Keys::car(1)), 3);
    EXPECT_EQ(g.prefs.getInt(Keys::level(7)), 3);
    EXPECT_EQ(g.prefs.getInt(Keys::awardLevel(10)), 3);
    EXPECT_FLOAT_EQ(g.prefs.getFloat(Keys::carSuspension(14)), -0.1f);
    EXPECT_FALSE(g.prefs.hasKey(Keys::carSuspension(15)));
    EXPECT_EQ(g.prefs.getInt(Keys::TargetFps), 60);
    EXPECT_EQ(g.world.time().targetFrameRate, 60);
    for (auto absent :
         {Keys::ShowLocalPosition, Keys::RenderTrees, Keys::DepthOfField, Keys::CarId, Keys::LevelId})
        EXPECT_FALSE(g.prefs.hasKey(absent)) << absent;
    // Full screen renders at 0.7 of the size recorded at the first run.
    EXPECT_EQ(g.world.screen().renderWidth, 756);
    // 1080 x 0.7 = 756 and 2400 x 0.7 = 1680.
    EXPECT_EQ(g.world.screen().renderHeight, 1680);
    EXPECT_EQ(g.coins->text, "1400");

    // With the marker still 3, the 77 coins survive the second start, while a frame rate of 0 is
    // replaced by 60.
    g.prefs.setInt(Keys::TotalScores, 77);
    g.prefs.setInt(Keys::TargetFps, 0);
    g.open();
    EXPECT_EQ(g.prefs.getInt(Keys::TotalScores), 77);
    EXPECT_EQ(g.prefs.getInt(Keys::TargetFps), 60);

    // Any marker but 3 writes the block again, coins and all.
    g.prefs.setInt(Keys::FirstRun, 1);
    g.open();
    EXPECT_EQ(g.prefs.getInt(Keys::TotalScores), 1400);
}

TEST(MainUtility, WindowKeepsItsShapeAndUnknownScalesLeaveTheResolution) {
    struct Case {
        int resQuality;
        int width, height;
    };
    // Scales for a 1280 x 720 window: option 0 gives 0.5 (640 x 360), option 1 gives 0.7 (896 x
    // 504) and option 2 the full size. Options 3 and -1 have no scale, so the size stays as it
    // was.
    for (const Case& c : {Case{0, 640, 360}, Case{1, 896, 504}, Case{2, 1280, 720}, Case{3, 1280, 720},
                          Case{-1, 1280, 720}}) {
        Garage g;
        g.world.screen() = {1280, 720, false, 1280, 720};
        // Marks the first run as done; otherwise open would write its starting block over a fresh
        // set of preferences.
        g.prefs.setInt(Keys::FirstRun, 3);
        g.prefs.setInt(Keys::OriginalX, 1080);  // recorded on another screen: not used in a window
        g.prefs.setInt(Keys::OriginalY, 2400);
        g.prefs.setInt(Keys::ResQuality, c.resQuality);
        g.open();
        EXPECT_EQ(g.world.screen().renderWidth, c.width) << c.resQuality;
        EXPECT_EQ(g.world.screen().renderHeight, c.height) << c.resQuality;
    }
}

TEST(MainUtility, FullScreenWithNoRecordedSizeKeepsRendering) {
    Garage g;
    g.world.screen() = {1280, 720, true, 1280, 720};
    // Any scale of a recorded 0 x 0 is still 0, so the old render size must stay and a warning
    // must be logged.
    g.prefs.setInt(Keys::FirstRun, 3);  // "OriginalX" and "OriginalY" absent: 0
    g.prefs.setInt(Keys::ResQuality, 1);
    g.open();
    EXPECT_EQ(g.world.screen().renderWidth, 1280);
    EXPECT_TRUE(g.warned("cannot be rendered"));
}

TEST(MainUtility, FreeCoinsPayOnlyOnSuccessAndTheBalanceSaturates) {
    Garage g;
    g.open();
    g.utility->OnClick_GetFreeCoins();  // no advert service running: nothing to show
    EXPECT_EQ(g.popupHeading(), "<color=#FF0000>Unsuccessful!</color>");
    EXPECT_EQ(g.popup->infoText->text, "Please Retry again, No Ad available right now!");
    // A failed advert changes the popup text but pays nothing, so the balance is still 1400 below.
    g.utility->OnCallback_CoinFailed();
    EXPECT_EQ(g.popup->infoText->text, "Please Retry again, Something went wrong!");
    EXPECT_EQ(g.prefs.getInt(Keys::TotalScores), 1400);

    // Each success pays 1000, so two take 1400 to 3400, and the coin text follows.
    g.utility->OnCallback_CoinSuccess();
    g.utility->OnCallback_CoinSuccess();
    EXPECT_EQ(g.prefs.getInt(Keys::TotalScores), 3400);
    EXPECT_EQ(g.coins->text, "3400");
    EXPECT_EQ(g.popupHeading(), "<color=#80F966>Congratulation!</color>");

    // Ten below the largest int, a reward of 1000 would overflow; the balance has to stop at the
    // maximum instead.
    g.prefs.setInt(Keys::TotalScores, std::numeric_limits<int>::max() - 10);
    g.utility->OnCallback_CoinSuccess();
    EXPECT_EQ(g.prefs.getInt(Keys::TotalScores), std::numeric_limits<int>::max());
}

TEST(MainUtility, EscapeOpensThenClosesTheExitMenu) {
    Garage g;
    g.open();
    g.frames();
    for (bool open : {true, false}) {
        // The frame is stepped by hand because the press must fall between beginFrame and
        // world.frame. The key is released afterwards, so the next round is a new press and not a
        // held key.
        g.input.beginFrame(0.02f);
        g.input.keyEvent(engine::Key::Escape, true);
        g.world.frame(0.02f);
        g.input.keyEvent(engine::Key::Escape, false);
        EXPECT_EQ(g.exitMenu->activeSelf(), open);
    }
}

}  // namespace
