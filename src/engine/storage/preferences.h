#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Saved settings and progress: integer, float and string values under case-sensitive keys (blanks
/// allowed, e.g. "Target FPS"), kept as one JSON file in the user's data folder.
///
/// A set of changes made between two saves reaches the disk together or not at all: every save
/// writes the whole store atomically, and a backup copy of the last good contents sits beside it.
/// Saving never reads a clock; the host drives it with real frame time through update(), and calls
/// flush() when the app is paused or quits. Main thread only.
class Preferences {
  public:
    /// Seconds of real time without further changes before a changed store saves itself.
    double saveDelay = 0.5;
    /// Seconds from the first unsaved change after which the store saves even while values keep
    /// changing (a slider dragged for a long time).
    double maxSaveDelay = 2.0;

    /// Loads `folder/fileName`. A file that cannot be read or parsed is set aside as
    /// `<fileName>.corrupt-<n>` with a warning, and the backup `<fileName>.bak` is used instead;
    /// if that is bad too the store starts empty.
    explicit Preferences(std::filesystem::path folder, std::string_view fileName = "prefs.json");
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

    /// Writes the store now. Returns false if the write failed; the values stay and are retried.
    bool save();
    /// Writes the store now if it has unsaved changes (app pause and quit). Returns false on failure.
    bool flush();
    /// Advances the save timer by `dtRealSeconds` of real (unscaled) time and saves when due. After a
    /// failed write, every call tries again.
    void update(double dtRealSeconds);

    bool isDirty() const { return dirty_; }
    const std::filesystem::path& filePath() const { return path_; }

  private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void load();
    void set(std::string_view key, Value value);
    void markChanged();
    bool write();

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::filesystem::path backupPath_;
    Values values_;
    bool dirty_ = false;
    bool failing_ = false;         // a write has failed and no write has succeeded since
    double sinceChange_ = 0;       // seconds since the last change
    double sinceFirstChange_ = 0;  // seconds since the first unsaved change
};

}  // namespace engine
