#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"

namespace engine {
namespace {

constexpr int kLinkedKeys = 20;
constexpr size_t kPaddingBytes = 8192;  // large enough that a write takes several system calls

std::string keyName(int index) {
    return "Linked " + std::to_string(index);
}

/// Child process: saves change sets forever, each one setting every key from the same number, and
/// reports each number whose flush (a save waited for) returned to the parent.
[[noreturn]] void saveForever(const std::filesystem::path& folder, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Preferences prefs(folder);
    const int first = prefs.getInt("Round") + 1;
    for (int round = first; round < first + 1'000'000; ++round) {
        for (int index = 0; index < kLinkedKeys; ++index)
            prefs.setInt(keyName(index), round);
        prefs.setFloat("Half Round", static_cast<float>(round) * 0.5f);
        prefs.setString("Padding", std::string(kPaddingBytes, static_cast<char>('a' + round % 26)));
        prefs.setInt("Round", round);
        if (!prefs.flush()) ::_exit(2);
        if (::write(reportFd, &round, sizeof round) != sizeof round) ::_exit(3);
    }
    ::_exit(0);
}

/// Checks that every value belongs to one change set and returns its round (0 for an empty store).
int expectOneChangeSet(const Preferences& prefs) {
    const int round = prefs.getInt("Round");
    if (round == 0) {
        EXPECT_FALSE(prefs.hasKey(keyName(0)));
        return 0;
    }
    for (int index = 0; index < kLinkedKeys; ++index)
        EXPECT_EQ(prefs.getInt(keyName(index)), round);
    EXPECT_EQ(prefs.getFloat("Half Round"), static_cast<float>(round) * 0.5f);
    EXPECT_EQ(prefs.getString("Padding"), std::string(kPaddingBytes, static_cast<char>('a' + round % 26)));
    return round;
}

int lastReported(int readFd, int previous) {
    int round = 0;
    while (::read(readFd, &round, sizeof round) == sizeof round)
        previous = round;
    return previous;
}

TEST(PreferencesKillTest, KilledWriterAlwaysLeavesAWholeChangeSet) {
    ScratchFolder folder;
    ScratchFolder backupCheck;
    Log::setSink([](LogLevel, std::string_view) {});
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 15000);
    int saved = 0;  // last round whose save had returned before a kill
    for (int attempt = 0; attempt < 120; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            saveForever(folder.path(), report[1]);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        saved = lastReported(report[0], saved);
        ::close(report[0]);

        // The backup alone must also hold a whole change set.
        std::filesystem::path backup = folder.path() / "prefs.json.bak";
        if (std::filesystem::exists(backup)) {
            std::filesystem::copy_file(backup, backupCheck.path() / "prefs.json",
                                       std::filesystem::copy_options::overwrite_existing);
            Log::resetCounts();
            expectOneChangeSet(Preferences(backupCheck.path()));
            EXPECT_EQ(Log::warnings(), 0);
        }

        Log::resetCounts();
        Preferences prefs(folder.path());
        EXPECT_EQ(Log::warnings(), 0) << "the file was found damaged";
        const int round = expectOneChangeSet(prefs);
        // Every save that returned is on disk; at most the one in flight may have landed too.
        EXPECT_GE(round, saved);
        EXPECT_LE(round, saved + 1);
        saved = round;
        if (::testing::Test::HasFailure()) break;
    }
    Log::setSink({});
    EXPECT_GT(saved, 0) << "no save ever completed";
}

}  // namespace
}  // namespace engine
