// Saving on a slow disk: a phone's flash under load can take a good part of a second to sync.
// This program's own fsync stands in for the C library's and waits first while a test asks it
// to; the store's code calls it unchanged.
#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/scratch_folder.h"

namespace {

std::atomic<int> syncDelayMilliseconds{0};
std::atomic<int> syncs{0};

}  // namespace

extern "C" int fsync(int fd) {
    ++syncs;
    if (const int delay = syncDelayMilliseconds.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

/// A disk whose every sync takes `milliseconds` while the object lives.
class SlowDisk {
  public:
    explicit SlowDisk(int milliseconds) {
        syncDelayMilliseconds = milliseconds;
        syncs = 0;
    }
    ~SlowDisk() { syncDelayMilliseconds = 0; }
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(SlowDisk, NoSaveStallsAFrameAndTheLatestValuesReachTheDisk) {
    ScratchFolder folder;
    Log::setSink([](LogLevel, std::string_view) {});
    constexpr int kSyncMilliseconds = 150;  // a save syncs two files and their folder twice
    constexpr int kFrames = 40;
    double slowestFrame = 0;
    {
        const SlowDisk disk(kSyncMilliseconds);
        Preferences prefs(folder.path());
        // A value that changes every frame and is saved at once besides, as the consent and
        // quality writers do, plus the store's own timed saves.
        for (int frame = 1; frame <= kFrames; ++frame) {
            const auto start = Clock::now();
            prefs.setInt("Coins", frame);
            prefs.save();
            prefs.update(1.0 / 60.0);
            slowestFrame = std::max(slowestFrame, millisecondsSince(start));
        }
        EXPECT_LT(slowestFrame, 50.0) << "a frame waited for the disk";
        EXPECT_TRUE(prefs.isDirty());
        // Leaving (quitting the game) writes what is not yet on disk and waits for it.
    }
    // Saves asked for while a write ran were folded into one write of the latest values: two
    // writes at most, of four syncs each.
    EXPECT_LE(syncs.load(), 2 * 4) << "stale saves were written one after another";
    Log::setSink({});
    EXPECT_EQ(Preferences(folder.path()).getInt("Coins"), kFrames);
}

}  // namespace
}  // namespace engine
