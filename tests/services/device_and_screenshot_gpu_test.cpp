/*
 * Exercises three services in an in-process world: quality scoring of a device, the screenshot key
 * with the files it leaves, and the message popup. The tests hand the world a made-up device
 * record, input or capture function before the component that needs it is created, then advance
 * frames so that it can act. Results are read back from the saved preferences, the world's quality
 * level, the scratch folder, the captured log or the UI objects.
 */
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/device_quality_manager.h"
#include "services/info_popup.h"
#include "services/screenshot_taker.h"
#include "services_fixture.h"

#include <fstream>

namespace services_test {
namespace {

// The two switches are positional: compute shaders first, ray tracing second. Fields of SystemInfo
// that are not set here keep their defaults.
engine::SystemInfo device(int cores, int ramMB, int gpuMB, const char* api, bool compute, bool rays,
                          const char* platform) {
    engine::SystemInfo info;
    info.processorCount = cores;
    info.systemMemoryMB = ramMB;
    info.graphicsMemoryMB = gpuMB;
    info.graphicsDeviceVersion = api;
    info.supportsComputeShaders = compute;
    info.supportsRayTracing = rays;
    info.platform = platform;
    return info;
}

// Each row is checked in two independent steps: hardware to score, then the expected score to a
// level. A scoring mistake therefore does not also upset the level check. The rows pin one
// boundary exactly: score 7 gives level 3 and score 8 gives level 4.
TEST(DeviceQuality, ScoresMapToLevels) {
    struct Case {
        engine::SystemInfo info;
        int score;
        int level;
    } cases[] = {
        {device(8, 8192, 2048, "Vulkan 1.3", true, false, "Android"), 7, 3},
        {device(4, 3000, 1024, "OpenGL ES 3.2", true, false, "Android"), 1, 1},
        {device(16, 32000, 12000, "Direct3D 12", true, true, "Windows"), 14, 5},
        {device(6, 8000, 4000, "OpenGL ES 3.2 Mesa", true, false, "Linux"), 8, 4},
        {device(2, 1000, 256, "WebGL 2.0", false, false, "WebGL"), 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceQualityManager::scoreDevice(c.info), c.score) << c.info.platform;
        EXPECT_EQ(DeviceQualityManager::levelForScore(c.score), c.level);
    }
}

struct QualityWorld : ServicesWorld {
    QualityWorld() {
        world.quality().names = {"Very Low", "Low", "Medium", "High", "Ultra"};
        info = device(8, 8192, 2048, "Vulkan 1.3", true, false, "Android");
        // The world receives the address of info, so the record is a member and not a local of
        // this constructor.
        world.provide(&info);
    }
    // The component does its work in the frame run here, so a test that wants a stored level must
    // write the preference before calling this.
    DeviceQualityManager& start() {
        auto& dq = world.activeScene().createObject("Quality").addComponent<DeviceQualityManager>();
        world.frame(0.02f);
        return dq;
    }
    engine::SystemInfo info;
};

TEST(DeviceQuality, DetectsOnceThenAppliesTheStoredLevelWithinTheEngineLevels) {
    {
        // Nothing is stored yet, so the device is scored: 7 points give level 3. Stored levels
        // count from 1 and engine levels from 0, hence index 2 in the world.
        QualityWorld w;
        w.start();
        EXPECT_EQ(w.prefs.getInt("QualityLevel"), 3);
        EXPECT_EQ(w.world.quality().level, 2);
    }
    // Pairs of stored level and resulting engine index. With five quality names the last index is
    // 4, so 9 is held at 4, while 0 and -3 are held at 0. A stored 0 counts as a choice already
    // made; detection would have given index 2 and overwritten it with 3.
    const std::pair<int, int> stored[] = {{3, 2}, {1, 0}, {9, 4}, {0, 0}, {-3, 0}};
    for (auto [level, engineLevel] : stored) {
        QualityWorld w;
        w.prefs.setInt("QualityLevel", level);
        w.start();
        EXPECT_EQ(w.world.quality().level, engineLevel) << level;
        EXPECT_EQ(w.prefs.getInt("QualityLevel"), level) << "the stored value is left as it is";
    }
    QualityWorld w;
    auto& dq = w.start();
    // A manual choice is limited before it is saved, unlike a level read from the preferences: 9
    // is stored as 5 and applied as index 4, and 0 is stored as 1 and applied as index 0.
    dq.SetQualityManually(9);
    EXPECT_EQ(w.prefs.getInt("QualityLevel"), 5);
    EXPECT_EQ(w.world.quality().level, 4);
    dq.SetQualityManually(0);
    EXPECT_EQ(w.prefs.getInt("QualityLevel"), 1);
    EXPECT_EQ(w.world.quality().level, 0);
}

struct ShotWorld : ServicesWorld {
    ShotWorld() {
        world.provide(&input);
        world.provide(&capture);
        // Stands in for the real capture: it writes a tiny file, or reports failure without
        // touching the disk when a test sets failing.
        capture.capture = [this](const std::filesystem::path& file, engine::ivec2) {
            if (failing) return false;
            std::ofstream(file) << "png";
            return true;
        };
        taker = &world.activeScene().createObject("Shots").addComponent<ScreenshotTaker>();
        // A frozen clock puts every shot into the same second, so time alone cannot tell two file
        // names apart.
        taker->clock = [] { return std::time_t{1700000000}; };
        world.frame(0.02f);
    }
    // Takes two frames, one with the key down and one with it up. Without the release, a second
    // call would find the key still held and not a fresh press.
    void press() {
        input.beginFrame(0.02f);
        input.keyEvent(engine::Key::I, true);
        world.frame(0.02f);
        input.beginFrame(0.02f);
        input.keyEvent(engine::Key::I, false);
        world.frame(0.02f);
    }
    engine::Input input;
    ScreenCapture capture;
    ScreenshotTaker* taker = nullptr;
    bool failing = false;
};

TEST(Screenshots, TwoInOneSecondKeepBothAndTheLogFollowsTheFile) {
    ShotWorld w;
    w.press();
    w.press();
    const auto folder = w.folder.path() / "Screenshots";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(w.log.count("Screenshot saved to: "), 2);

    // The count of saved lines must stay at 2: success is logged only after the capture has
    // returned true, and a failure gets an error line instead.
    w.failing = true;
    w.press();
    EXPECT_EQ(w.log.count("Screenshot saved to: "), 2);
    EXPECT_TRUE(w.log.has(engine::LogLevel::Error, "Screenshot could not be saved to: "));
}

TEST(Screenshots, TheFolderStaysInsideTheDataFolder) {
    ShotWorld w;
    // Parent steps are dropped and the rest is kept below the data folder.
    w.taker->screenshotFolder = "../../outside";
    EXPECT_EQ(w.taker->folder(), w.folder.path() / "outside");
    // Joining an absolute path with the / operator would discard the left side altogether, so the
    // root has to be stripped first; the result is tmp/absolute below the data folder.
    w.taker->screenshotFolder = "/tmp/absolute";
    EXPECT_EQ(w.taker->folder(), w.folder.path() / "tmp" / "absolute");
}

TEST(Popup, ShowsTheLatestMessageAndTheButtonClosesIt) {
    ServicesWorld w;
    InfoPopup* popup = nullptr;
    engine::Object* panel = nullptr;
    engine::Button* close = nullptr;
    engine::UiText *heading = nullptr, *body = nullptr;
    w.world.build([&] {
        auto& s = w.world.activeScene();
        panel = &s.createObject("Popup Panel");
        heading = &s.createObject("Heading", &panel->transform()).addComponent<engine::UiText>();
        body = &s.createObject("Info", &panel->transform()).addComponent<engine::UiText>();
        close = &s.createObject("Close", &panel->transform()).addComponent<engine::Button>();
        panel->setActive(false);
        // The popup component sits on its own active object, because the panel it controls starts
        // out inactive and is switched on and off.
        popup = &s.createObject("Popup").addComponent<InfoPopup>();
        popup->infoPopup = *panel;
        popup->headingText = *heading;
        popup->infoText = *body;
        popup->closeButton = *close;
    });
    w.world.frame(0.02f);
    // Both calls come without a frame between them. The second replaces the heading and the text
    // of the first, and nothing is queued: one click then closes the panel.
    InfoPopup::Instance()->ShowInfo("<color=#FF0000>Unsuccessful!</color>", "first");
    InfoPopup::Instance()->ShowInfo("<color=#80F966>Congratulation!</color>",
                                    "You have earned 1000 Coins for this Level!");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(heading->text, "<color=#80F966>Congratulation!</color>");
    EXPECT_EQ(body->text, "You have earned 1000 Coins for this Level!");
    close->onClick.invoke();
    EXPECT_FALSE(panel->activeSelf());
    // Disabling and enabling again leaves one handler, not two.
    popup->setEnabled(false);
    popup->setEnabled(true);
    EXPECT_EQ(close->onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace services_test
