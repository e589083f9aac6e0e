#pragma once

#include "engine/storage/background_writer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class ValueKind { Int, Float, Text };

/// Saved settings and progress: integer, float and string values under case-sensitive keys (blanks
/// allowed, e.g. "Target FPS"), kept as one JSON file in the user's data folder.
///
/// A set of changes made between two saves reaches the disk together or not at all: every save
/// writes the whole store atomically, and a backup copy of the last good contents sits beside it.
/// The writing itself happens on a writer thread, so a slow disk never stalls a frame. Saving
/// never reads a clock; the host drives it with real frame time through update(), and calls
/// flush() when the app is paused or quits. Main thread only.
class Preferences {
  public:
    /// Whether `key` may hold a value of `kind`. A file holding a value that its key may not hold
    /// is refused whole, like a damaged one, so the game never reads such a value as 0.
    using KindRule = std::function<bool(std::string_view key, ValueKind kind)>;

    /// Largest file loaded or written, bytes. A whole game's settings take a few kilobytes; a
    /// longer file is damaged or planted, and would make every save slow.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    /// Seconds of real time without further changes before a changed store saves itself.
    double saveDelay = 0.5;
    /// Seconds from the first unsaved change after which the store saves even while values keep
    /// changing (a slider dragged for a long time).
    double maxSaveDelay = 2.0;

    /// Called on the main thread, from update() or flush(), when a save fails after the last one
    /// succeeded: once for each streak of failures, with what failed. The store keeps retrying.
    std::function<void(const std::string& error)> onSaveFailed;

    /// Loads `folder/fileName`. A file that cannot be read or parsed, is not a regular file, is
    /// longer than kMaxFileBytes or holds a value that `kinds` refuses (or no value of the store's
    /// three kinds) is set aside as `<fileName>.corrupt-<n>` with a warning, and the backup
    /// `<fileName>.bak` is used instead; if that is bad too the store starts empty. An empty
    /// `kinds` lets every key hold every kind.
    explicit Preferences(std::filesystem::path folder, std::string_view fileName = "prefs.json",
                         KindRule kinds = {});
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    /// Flushes, so a host that forgets to flush on quit loses nothing.
    ~Preferences();

    /// A key that is absent, or holds another type, reads as `fallback`.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    /// Setting a key replaces its value and its type. Setting the value it already holds is no change.
    void setInt(std::string_view key, int value);
    /// A value that is not finite is refused with a warning: the file could not keep it.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Starts writing the unsaved changes now, without waiting for the disk; update() collects
    /// how it went. A failed write keeps the values and is retried.
    void save();
    /// Writes the unsaved changes and waits until they are on disk (app pause and quit). Returns
    /// false on failure.
    bool flush();
    /// Waits until the writer has finished what it was handed, and takes how it went. Returns
    /// false when that write failed.
    bool finishWrites();
    /// Advances the save timer by `dtRealSeconds` of real (unscaled) time, collects finished
    /// writes and starts a save when one is due. While writes fail, every call with nothing in
    /// flight tries again.
    void update(double dtRealSeconds);

    /// Changes not yet on disk, whether or not a write of them is under way.
    bool isDirty() const { return saved_ != changes_; }
    /// The last write failed and none has succeeded since.
    bool saveFailing() const { return failing_; }
    const std::filesystem::path& filePath() const { return path_; }

  private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void load();
    void set(std::string_view key, Value value);
    void markChanged();
    void submit();
    void collect();

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::filesystem::path backupPath_;
    KindRule kinds_;
    Values values_;
    // Changes are counted; a write carries the count it saw, so a write that finishes after
    // later changes leaves the store dirty.
    std::uint64_t changes_ = 0;
    std::uint64_t submitted_ = 0;  // the count the latest write handed over carries
    std::uint64_t saved_ = 0;      // the count known to be on disk
    bool failing_ = false;         // a write has failed and no write has succeeded since
    double sinceChange_ = 0;       // seconds since the last change
    double sinceFirstChange_ = 0;  // seconds since the first change not handed to the writer
    BackgroundWriter writer_;      // last: its thread stops before the rest goes
};

}  // namespace engine
