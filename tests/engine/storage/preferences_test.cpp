/*
 * Drives the settings store through real files in a scratch folder, made anew for each test, and
 * judges it by what a second store reads back, which log lines appear and which files are left
 * behind. A change travels from a setter to a pending state, then to disk through flush(), save()
 * or the timer in update(). finishWrites() must come before a test looks at the result of a timed
 * or requested save. On loading, a file that cannot be used is renamed aside and the backup takes
 * its place.
 */
#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/scratch_folder.h"
#include "engine/storage/text_files.h"

namespace engine {
namespace {

using testing::readText;
using testing::writeText;

/// A rule like the game's: "Coins" is kept as an integer, "Volume" as a float, other keys as
/// either number, and no key as text.
bool gameKinds(std::string_view key, ValueKind kind) {
    // Text is refused before the key is looked at, so a string under an unlisted key such as
    // "Name" makes a file unusable too.
    if (kind == ValueKind::Text) return false;
    if (key == "Coins") return kind == ValueKind::Int;
    if (key == "Volume") return kind == ValueKind::Float;
    return true;
}

// Collects the log lines and owns the folder for one test. GoogleTest builds a new fixture object
// for every test, so neither carries over.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink gets a view of the line, so the text is copied to outlive the call. It also
        // captures this fixture, which is why TearDown must replace it before the fixture is
        // destroyed.
        Log::setSink([this](LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
        Log::resetCounts();
    }
    void TearDown() override { Log::setSink({}); }

    std::string warnings() const {
        std::string text;
        for (const auto& line : lines)
            if (line.level == LogLevel::Warning) text += line.text + "\n";
        return text;
    }
    int logged(LogLevel level) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& line : lines)
            count += line.level == level;
        return count;
    }
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }

    struct Line {
        LogLevel level;
        std::string text;
    };
    // Filled by the log sink in order of arrival. Tests clear it after their set-up steps so that
    // the counts cover only the load or save under test.
    std::vector<Line> lines;
    ScratchFolder folder;
};

TEST_F(PreferencesTest, ValuesKeepTheirTypeAcrossASave) {
    {
        // The inner scope ends this store before the next one opens the same folder, so the values
        // below can only come from disk.
        Preferences prefs(folder.path());
        prefs.setInt("Coins", 1250);
        // Keys are case-sensitive: "Coins" and "coins" hold separate values, and "COINS" further
        // down is absent.
        prefs.setInt("coins", -7);
        prefs.setInt("Max", INT_MAX);
        prefs.setInt("Min", INT_MIN);
        prefs.setFloat("Target FPS", 60.0f);
        prefs.setFloat("Volume", 0.1f);
        // A quote, a line break and a non-ASCII letter must all survive being written as JSON and
        // parsed again.
        prefs.setString("Player Name", "Ana \"Fast\"\n\u00dcber");
        prefs.setString("Empty", "");
        ASSERT_TRUE(prefs.flush());
    }
    Preferences prefs(folder.path());
    EXPECT_EQ(prefs.getInt("Coins"), 1250);
    EXPECT_EQ(prefs.getInt("coins"), -7);
    EXPECT_EQ(prefs.getInt("Max"), INT_MAX);
    EXPECT_EQ(prefs.getInt("Min"), INT_MIN);
    EXPECT_EQ(prefs.getFloat("Target FPS"), 60.0f);
    // Reading a float as an integer gives the default, not 60. If the file held a bare 60, the
    // reload would make it an integer and this would return 60.
    EXPECT_EQ(prefs.getInt("Target FPS", -1), -1) << "a whole float must stay a float";
    EXPECT_EQ(prefs.getFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.getString("Player Name"), "Ana \"Fast\"\n\u00dcber");
    EXPECT_TRUE(prefs.hasKey("Empty"));
    // An empty string is a stored value, distinct from a missing key, so the default is not used.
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
    // The key exists but holds text, so the integer getter falls back to its default just as for a
    // missing key.
    EXPECT_EQ(prefs.getInt("Name", 3), 3);
    // The reads above must not have created the key they asked for.
    EXPECT_FALSE(prefs.hasKey("Missing"));
}

TEST_F(PreferencesTest, DeletionsPersist) {
    Preferences prefs(folder.path());
    prefs.setInt("A", 1);
    prefs.setInt("B", 2);
    ASSERT_TRUE(prefs.flush());
    prefs.deleteKey("A");
    ASSERT_TRUE(prefs.flush());
    // A temporary store reads the file afresh, while prefs still holds its own copy in memory.
    EXPECT_FALSE(Preferences(folder.path()).hasKey("A"));
    EXPECT_EQ(Preferences(folder.path()).getInt("B"), 2);
    prefs.deleteAll();
    ASSERT_TRUE(prefs.flush());
    EXPECT_FALSE(Preferences(folder.path()).hasKey("B"));
}

TEST_F(PreferencesTest, ChangesSaveSoonAfterTheyStop) {
    Preferences prefs(folder.path());
    prefs.setInt("Coins", 1);
    // The first 0.3 s is too short to trigger the timed save and the second, making 0.6 s, is
    // enough, so the delay lies between the two. finishWrites() on its own starts no save: the
    // value stays dirty and no file appears.
    prefs.update(0.3);
    prefs.finishWrites();
    EXPECT_TRUE(prefs.isDirty());
    EXPECT_FALSE(std::filesystem::exists(prefs.filePath()));
    prefs.update(0.3);
    prefs.finishWrites();
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 1);

    prefs.setInt("Coins", 1);  // the value it already holds
    EXPECT_FALSE(prefs.isDirty());
    prefs.setInt("Coins", 2);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 2);
}

// Changes come every 0.1 s, less than the quiet time a timed save waits for. If each change simply
// restarted the wait, nothing would be written during the drag, so the wait needs an upper limit.
// The check accepts any saved frame, since the latest value may still be pending.
TEST_F(PreferencesTest, ValuesChangingEveryFrameStillSave) {
    Preferences prefs(folder.path());
    for (int frame = 1; frame <= 30; ++frame) {  // 3 s of a slider being dragged
        prefs.setFloat("Volume", static_cast<float>(frame));
        prefs.update(0.1);
    }
    prefs.finishWrites();
    EXPECT_GT(Preferences(folder.path()).getFloat("Volume"), 0.0f);
}

TEST_F(PreferencesTest, FailedWriteIsReportedOnceRetriedAndRecovers) {
    Preferences prefs(folder.path());
    // A folder where the file belongs makes the final rename fail, even for root.
    std::filesystem::create_directory(prefs.filePath());
    prefs.setInt("Coins", 10);
    prefs.save();
    EXPECT_FALSE(prefs.finishWrites());
    // Further updates while the obstacle remains must keep the value pending and log no second
    // error, however often the write is tried.
    for (int frame = 0; frame < 5; ++frame)
        prefs.update(0.016);
    prefs.finishWrites();
    EXPECT_TRUE(prefs.isDirty());
    EXPECT_EQ(prefs.getInt("Coins"), 10);
    EXPECT_EQ(logged(LogLevel::Error), 1);

    std::filesystem::remove(prefs.filePath());
    // With the folder gone, a single short update is enough to bring about the retry. No setter or
    // save() call is needed, because the failed value is still pending.
    prefs.update(0.016);
    prefs.finishWrites();
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(logged(LogLevel::Info), 1) << "recovery is reported";
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 10);

    // A later failure is a new streak and is reported again.
    std::filesystem::remove(prefs.filePath());
    // The saved file has to go first, as a folder cannot be created under a name that is taken.
    std::filesystem::create_directory(prefs.filePath());
    prefs.setInt("Coins", 11);
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(logged(LogLevel::Error), 2);
}

TEST_F(PreferencesTest, BadFileIsSetAsideAndBackupUsed) {
    // The garbage case passes its length explicitly because the literal contains a zero byte.
    // Built from the pointer alone, the string would end there and hold one byte. The - 1 drops
    // the literal's terminator.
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
            // One flush leaves the values in both prefs.json and prefs.json.bak, so the backup can
            // supply them once the main file is spoiled. Nothing is pending afterwards, so closing
            // the store does not write over the bad bytes.
            ASSERT_TRUE(prefs.flush());
            writeText(prefs.filePath(), bad.bytes);
        }
        lines.clear();
        Preferences prefs(here.path());
        // Setting the file aside and falling back to the backup make one warning together, not one
        // each.
        EXPECT_EQ(logged(LogLevel::Warning), 1);
        EXPECT_EQ(prefs.getInt("Coins"), 500);
        EXPECT_EQ(prefs.getString("Car"), "Vortex");
        EXPECT_EQ(readText(here.path() / "prefs.json.corrupt-1"), bad.bytes);

        // The recovered contents replace the bad file at the next save.
        ASSERT_TRUE(prefs.flush());
        lines.clear();
        // Loading again without a warning shows that the main file itself is valid now, not merely
        // that the backup still works.
        EXPECT_EQ(Preferences(here.path()).getInt("Coins"), 500);
        EXPECT_EQ(logged(LogLevel::Warning), 0);
    }
}

// Set-aside files are numbered by the first free name. As corrupt-1 is taken, the main file
// becomes corrupt-2, while the backup counts under its own name and gets corrupt-1. Each bad copy
// gives one warning.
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

TEST_F(PreferencesTest, AFileWithValuesTheGameCannotUseIsSetAsideAndTheGoodCopyKept) {
    // Each row has one value that gameKinds or the number range rules out. 3000000000 is above
    // INT_MAX (2147483647), -2147483649 is one below INT_MIN, and 1e39 exceeds the largest float,
    // about 3.4e38.
    const struct {
        const char* name;
        std::string bytes;
        const char* key;  // the value the warning names
    } cases[] = {
        {"a number as text", R"({"Coins": "5000", "Volume": 0.5})", "Coins"},
        {"a float where an integer is kept", R"({"Coins": 5000.5, "Volume": 0.5})", "Coins"},
        {"beyond the integer's range", R"({"Coins": 3000000000, "Volume": 0.5})", "Coins"},
        {"below the integer's range", R"({"Coins": -2147483649, "Volume": 0.5})", "Coins"},
        {"an array", R"({"Coins": [5000], "Volume": 0.5})", "Coins"},
        {"an object", R"({"Coins": {"n": 5000}, "Volume": 0.5})", "Coins"},
        {"a flag", R"({"Coins": 5000, "Volume": true})", "Volume"},
        {"nothing", R"({"Coins": 5000, "Volume": null})", "Volume"},
        {"text where a float is kept", R"({"Coins": 5000, "Volume": "loud"})", "Volume"},
        {"beyond a float's range", R"({"Coins": 5000, "Volume": 1e39})", "Volume"},
        {"text under a key of its own", R"({"Coins": 5000, "Volume": 0.5, "Name": "Ana"})", "Name"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        ScratchFolder here;
        {
            Preferences prefs(here.path(), "prefs.json", gameKinds);
            prefs.setInt("Coins", 1400);
            prefs.setFloat("Volume", 0.7f);
            ASSERT_TRUE(prefs.flush());
        }
        const std::string good = readText(here.path() / "prefs.json.bak");
        writeText(here.path() / "prefs.json", bad.bytes);
        lines.clear();
        {
            Preferences prefs(here.path(), "prefs.json", gameKinds);
            // One bad value rejects the whole file. Even where Coins is a valid 5000 and only
            // Volume is wrong, both values come from the backup: 1400 and 0.7, not a mix of the
            // two files.
            EXPECT_EQ(prefs.getInt("Coins"), 1400);
            EXPECT_EQ(prefs.getFloat("Volume"), 0.7f);
            EXPECT_EQ(logged(LogLevel::Warning), 1);
            EXPECT_NE(warnings().find(std::string("\"") + bad.key + "\""), std::string::npos) << warnings();
            EXPECT_EQ(readText(here.path() / "prefs.json.corrupt-1"), bad.bytes);
            // Loading must not refresh the backup from a main file that was refused, or the last
            // usable values would be lost.
            EXPECT_EQ(readText(here.path() / "prefs.json.bak"), good) << "the good copy was replaced";
        }
        EXPECT_EQ(Preferences(here.path(), "prefs.json", gameKinds).getInt("Coins"), 1400);
    }
}

// The conversion goes one way: an integer 1 is accepted where only a float is allowed, while
// 5000.5 under "Coins" is refused in the test above.
TEST_F(PreferencesTest, AWholeNumberWhereAFloatIsKeptReadsAsThatFloat) {
    writeText(file("prefs.json"), R"({"Coins": 5000, "Volume": 1})");
    Preferences prefs(folder.path(), "prefs.json", gameKinds);
    EXPECT_EQ(prefs.getFloat("Volume"), 1.0f);
    EXPECT_EQ(prefs.getInt("Coins"), 5000);
    EXPECT_EQ(logged(LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, ASettingsFileThatIsNoRegularFileIsSetAsideAtOnce) {
    // Opening a pipe for reading blocks until a writer comes, and /dev/zero never reaches an end,
    // so the store has to tell the kind of file before it reads.
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        std::filesystem::file_type kept;
    } cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
        {"a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         std::filesystem::file_type::symlink},
    };
    for (const auto& odd : cases) {
        SCOPED_TRACE(odd.name);
        ScratchFolder here;
        const std::filesystem::path path = here.path() / "prefs.json";
        {
            Preferences prefs(here.path());
            prefs.setInt("Coins", 500);
            ASSERT_TRUE(prefs.flush());
        }
        // The saved file must go first, since each maker needs the name to be free. The backup
        // stays and supplies the 500.
        std::filesystem::remove(path);
        odd.make(path);
        lines.clear();
        std::promise<int> coins;
        // Loading runs on its own thread because it might block, and the future allows a wait with
        // a limit, which join() does not.
        std::thread boot([&] { coins.set_value(Preferences(here.path()).getInt("Coins")); });
        std::future<int> loaded = coins.get_future();
        if (loaded.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "loading waits on the file";
            // A writer lets the waiting open return, so the thread can end.
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
        }
        // The thread uses coins and here by reference, so it must end before they go out of scope.
        // Joining also makes the lines it logged readable here.
        boot.join();
        EXPECT_EQ(loaded.get(), 500);
        EXPECT_EQ(logged(LogLevel::Warning), 1);
        // symlink_status does not follow links, so the device case checks that the link itself was
        // moved.
        EXPECT_EQ(std::filesystem::symlink_status(here.path() / "prefs.json.corrupt-1").type(), odd.kept);
    }
}

TEST_F(PreferencesTest, AFileTooLongForSettingsIsSetAsideAndNoneSoLongIsWritten) {
    {
        Preferences prefs(folder.path());
        prefs.setInt("Coins", 500);
        ASSERT_TRUE(prefs.flush());
    }
    // Valid settings, padded far beyond what any game fills.
    const std::string padded =
        R"({"Coins": 900, "Padding": ")" + std::string(Preferences::kMaxFileBytes, 'x') + "\"}";
    // The padding alone is as long as the limit, so the keys and punctuation around it push the
    // file over. The 900 inside is valid JSON but must not be read.
    writeText(file("prefs.json"), padded);
    Preferences prefs(folder.path());
    EXPECT_EQ(prefs.getInt("Coins"), 500);
    EXPECT_FALSE(prefs.hasKey("Padding"));
    EXPECT_EQ(logged(LogLevel::Warning), 1);
    EXPECT_EQ(std::filesystem::file_size(file("prefs.json.corrupt-1")), padded.size());

    // A store grown that long is not saved, so no later start finds it too long to load.
    ASSERT_TRUE(prefs.flush());
    // The same length again, this time from a setter. The failed flush leaves the earlier file as
    // it was, so a new store still reads 500.
    prefs.setString("Padding", std::string(Preferences::kMaxFileBytes, 'x'));
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(logged(LogLevel::Error), 1);
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), 500);
}

}  // namespace
}  // namespace engine
