#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/scratch_folder.h"
#include "engine/storage/text_files.h"

namespace engine {
namespace {

using testing::readText;
using testing::writeText;

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setSink([this](LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
        Log::resetCounts();
    }
    void TearDown() override { Log::setSink({}); }

    int logged(LogLevel level) const {
        int count = 0;
        for (const auto& line : lines)
            count += line.level == level;
        return count;
    }
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    ScratchFolder folder;
};

TEST_F(PreferencesTest, ValuesKeepTheirTypeAcrossASave) {
    {
        Preferences prefs(folder.path());
        prefs.setInt("Coins", 1250);
        prefs.setInt("coins", -7);
        prefs.setInt("Max", INT_MAX);
        prefs.setInt("Min", INT_MIN);
        prefs.setFloat("Target FPS", 60.0f);
        prefs.setFloat("Volume", 0.1f);
        prefs.setString("Player Name", "Ana \"Fast\"\n\u00dcber");
        prefs.setString("Empty", "");
        ASSERT_TRUE(prefs.save());
    }
    Preferences prefs(folder.path());
    EXPECT_EQ(prefs.getInt("Coins"), 1250);
    EXPECT_EQ(prefs.getInt("coins"), -7);
    EXPECT_EQ(prefs.getInt("Max"), INT_MAX);
    EXPECT_EQ(prefs.getInt("Min"), INT_MIN);
    EXPECT_EQ(prefs.getFloat("Target FPS"), 60.0f);
    EXPECT_EQ(prefs.getInt("Target FPS", -1), -1) << "a whole float must stay a float";
    EXPECT_EQ(prefs.getFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.getString("Player Name"), "Ana \"Fast\"\n\u00dcber");
    EXPECT_TRUE(prefs.hasKey("Empty"));
    EXPECT_EQ(prefs.getString("Empty", "unset"), "");
    EXPECT_FALSE(prefs.hasKey("COINS"));
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(logged(LogLevel::Warning) + logged(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, AbsentOrMistypedKeysReadAsDefaults) {
    Preferences prefs(folder.path());
    prefs.setString("Name", "Ana");
    EXPECT_EQ(prefs.getInt("Missing"), 0);
    EXPECT_EQ(prefs.getFloat("Missing"), 0.0f);
    EXPECT_EQ(prefs.getString("Missing"), "");
    EXPECT_EQ(prefs.getInt("Missing", 5), 5);
    EXPECT_EQ(prefs.getFloat("Missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getString("Missing", "x"), "x");
    EXPECT_EQ(prefs.getInt("Name", 3), 3);
    EXPECT_FALSE(prefs.hasKey("Missing"));
}

TEST_F(PreferencesTest, DeletionsPersist) {
    Preferences prefs(folder.path());
    prefs.setInt("A", 1);
    prefs.setInt("B", 2);
    ASSERT_TRUE(prefs.save());
    prefs.deleteKey("A");
    ASSERT_TRUE(prefs.flush());
    EXPECT_FALSE(Preferences(folder.path()).hasKey("A"));
    EXPECT_EQ(Preferences(folder.path()).getInt("B"), 2);
    prefs.deleteAll();
    ASSERT_TRUE(prefs.flush());
    EXPECT_FALSE(Preferences(folder.path()).hasKey("B"));
}

TEST_F(PreferencesTest, ChangesSaveSoonAfterTheyStop) {
    Preferences prefs(folder.path());
    prefs.setInt("Coins", 1);
    prefs.update(0.3);
    EXPECT_TRUE(prefs.isDirty());
    EXPECT_FALSE(std::filesystem::exists(prefs.filePath()));
    prefs.update(0.3);
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 1);

    prefs.setInt("Coins", 1);  // the value it already holds
    EXPECT_FALSE(prefs.isDirty());
    prefs.setInt("Coins", 2);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 2);
}

TEST_F(PreferencesTest, ValuesChangingEveryFrameStillSave) {
    Preferences prefs(folder.path());
    for (int frame = 1; frame <= 30; ++frame) {  // 3 s of a slider being dragged
        prefs.setFloat("Volume", static_cast<float>(frame));
        prefs.update(0.1);
    }
    EXPECT_GT(Preferences(folder.path()).getFloat("Volume"), 0.0f);
}

TEST_F(PreferencesTest, FailedWriteIsReportedOnceRetriedAndRecovers) {
    Preferences prefs(folder.path());
    // A folder where the file belongs makes the final rename fail, even for root.
    std::filesystem::create_directory(prefs.filePath());
    prefs.setInt("Coins", 10);
    EXPECT_FALSE(prefs.save());
    for (int frame = 0; frame < 5; ++frame)
        prefs.update(0.016);
    EXPECT_TRUE(prefs.isDirty());
    EXPECT_EQ(prefs.getInt("Coins"), 10);
    EXPECT_EQ(logged(LogLevel::Error), 1);

    std::filesystem::remove(prefs.filePath());
    prefs.update(0.016);
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(logged(LogLevel::Info), 1) << "recovery is reported";
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 10);

    // A later failure is a new streak and is reported again.
    std::filesystem::remove(prefs.filePath());
    std::filesystem::create_directory(prefs.filePath());
    prefs.setInt("Coins", 11);
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(logged(LogLevel::Error), 2);
}

TEST_F(PreferencesTest, BadFileIsSetAsideAndBackupUsed) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", "{\n  \"Coins\": 500,\n  \"Ca"},
        {"garbage", std::string("\x7f\x00\x13 not json {{", sizeof("\x7f\x00\x13 not json {{") - 1)},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        ScratchFolder here;
        {
            Preferences prefs(here.path());
            prefs.setInt("Coins", 500);
            prefs.setString("Car", "Vortex");
            ASSERT_TRUE(prefs.save());
            writeText(prefs.filePath(), bad.bytes);
        }
        lines.clear();
        Preferences prefs(here.path());
        EXPECT_EQ(logged(LogLevel::Warning), 1);
        EXPECT_EQ(prefs.getInt("Coins"), 500);
        EXPECT_EQ(prefs.getString("Car"), "Vortex");
        EXPECT_EQ(readText(here.path() / "prefs.json.corrupt-1"), bad.bytes);

        // The recovered contents replace the bad file at the next save.
        ASSERT_TRUE(prefs.flush());
        lines.clear();
        EXPECT_EQ(Preferences(here.path()).getInt("Coins"), 500);
        EXPECT_EQ(logged(LogLevel::Warning), 0);
    }
}

TEST_F(PreferencesTest, BothCopiesBadStartsEmptyAndOverwritesNothing) {
    writeText(file("prefs.json.corrupt-1"), "from an earlier crash");
    writeText(file("prefs.json"), "{\"Coins\": ");
    writeText(file("prefs.json.bak"), "\x01\x02");
    Preferences prefs(folder.path());
    EXPECT_FALSE(prefs.hasKey("Coins"));
    EXPECT_EQ(logged(LogLevel::Warning), 2);
    EXPECT_EQ(readText(file("prefs.json.corrupt-1")), "from an earlier crash");
    EXPECT_EQ(readText(file("prefs.json.corrupt-2")), "{\"Coins\": ");
    EXPECT_EQ(readText(file("prefs.json.bak.corrupt-1")), "\x01\x02");
}

}  // namespace
}  // namespace engine
