// Saving progress when the disk is full, the data folder is read-only or a file stands in its
// place: the game logs one clear error, tells the player once in its popup, plays on with the
// values it has, and saves them once writing works again.
#include "content/screens/garage_scene.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/keys/keys.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;
namespace Keys = Korvath::Keys;

enum class Fault { FullDisk, ReadOnlyFolder, FolderIsAFile };

std::string faultName(Fault fault) {
    switch (fault) {
        case Fault::FullDisk:
            return "FullDisk";
        case Fault::ReadOnlyFolder:
            return "ReadOnlyFolder";
        case Fault::FolderIsAFile:
            return "FolderIsAFile";
    }
    return "?";
}

/// Makes every write into `folder` fail while it is in force. A full disk is the store's
/// temporary file leading to the full device, which refuses every write with "no space left";
/// it is laid again before each frame because a failed save removes its temporary file.
class WriteFault {
  public:
    WriteFault(Fault fault, std::filesystem::path folder) : fault_(fault), folder_(std::move(folder)) {}
    void apply() {
        if (fault_ == Fault::ReadOnlyFolder) {
            ::chmod(folder_.c_str(), 0555);
            return;
        }
        if (fault_ == Fault::FolderIsAFile) {
            if (std::filesystem::is_directory(folder_)) {
                std::filesystem::remove_all(folder_);
                std::ofstream(folder_) << "not a folder";
            }
            return;
        }
        for (const char* name : {"prefs.json.tmp", "prefs.json.bak.tmp"}) {
            std::error_code ec;
            if (!std::filesystem::is_symlink(folder_ / name, ec))
                std::filesystem::create_symlink("/dev/full", folder_ / name, ec);
        }
    }
    void lift() {
        if (fault_ == Fault::ReadOnlyFolder) {
            ::chmod(folder_.c_str(), 0755);
            return;
        }
        if (fault_ == Fault::FolderIsAFile) {
            std::filesystem::remove(folder_);
            std::filesystem::create_directory(folder_);
            return;
        }
        for (const char* name : {"prefs.json.tmp", "prefs.json.bak.tmp"})
            std::filesystem::remove(folder_ / name);
    }

  private:
    Fault fault_;
    std::filesystem::path folder_;
};

class SaveFailure : public ::testing::TestWithParam<Fault> {};

TEST_P(SaveFailure, OneErrorThePlayGoesOnAndTheValuesSaveOnceWritingWorks) {
    if (GetParam() == Fault::ReadOnlyFolder && ::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root from writing";
    const engine::ScratchFolder scratch("korvath-save-failure");
    const std::filesystem::path& folder = scratch.path();
    WriteFault fault(GetParam(), folder);
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    bool failing = true;
    {
        support::BootedGame game({.dataDir = folder, .drawing = false});
        game.beforeFrame = [&] {
            if (failing) fault.apply();
        };
        ASSERT_TRUE(game.ready());
        ASSERT_TRUE(game.until([&] { return game.scene() == content::kGarageScene; }, 1200))
            << "the garage never showed";
        // The player is told once, in the game's popup, which waits for them over the garage.
        EXPECT_EQ(game.text("Info Heading"), "Progress not saved!");
        EXPECT_EQ(game.text("Info Text"),
                  "Your progress cannot be saved right now. Free some storage; the game keeps trying.");
        game.tap("Popup Close");
        // A track chosen, several seconds of play: each save fails and is retried quietly, and
        // the closed popup stays closed.
        game.tap("Level Card 0");
        for (int i = 0; i < 150; ++i)
            game.frame();
        EXPECT_FALSE(game.visible("Info Popup")) << "the popup came back within one failing streak";
        EXPECT_EQ(game.scene(), content::kGarageScene);
        EXPECT_TRUE(game.prefs().isDirty());
        EXPECT_EQ(game.prefs().getInt(Keys::TotalScores), 1400);
        ASSERT_EQ(errors.size(), 1u) << "one error for the whole failing streak: "
                                     << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("cannot save"), std::string::npos) << errors[0];

        failing = false;
        fault.lift();
        // The writer works in real time, beside the frames.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (game.prefs().isDirty() && std::chrono::steady_clock::now() < limit)
            game.frame();
        ASSERT_FALSE(game.prefs().isDirty()) << "never saved after the fault";
    }
    Log::setSink({});
    Preferences reread(folder);
    EXPECT_EQ(reread.getInt(Keys::TotalScores), 1400);
    EXPECT_EQ(reread.getInt(Keys::FirstRun), 3);
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailure,
                         ::testing::Values(Fault::FullDisk, Fault::ReadOnlyFolder, Fault::FolderIsAFile),
                         [](const auto& p) { return faultName(p.param); });

}  // namespace
