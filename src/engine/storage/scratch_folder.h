#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// A fresh, empty folder of its own under the system's temporary folder, removed with everything
/// in it when this goes: a data folder for a run that must leave the player's alone. The name is
/// `<prefix>-` and six random characters, made by the system so that no two runs share it.
class ScratchFolder {
  public:
    /// No folder (an empty path) when the temporary folder refuses a new one.
    explicit ScratchFolder(std::string_view prefix = "korvath");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool made() const { return !path_.empty(); }

  private:
    std::filesystem::path path_;
};

}  // namespace engine
