#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Where shader files come from: a folder on disk, with in-memory files that take precedence
/// (tests, generated code). Resolves `#include "x.glsl"` (relative to the shader folder) and
/// tracks which file each line came from, so compiler messages name the file and its line.
class ShaderSources {
  public:
    explicit ShaderSources(std::filesystem::path root = {}) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    void add(std::string path, std::string text) { memory_[std::move(path)] = std::move(text); }
    std::optional<std::string> read(const std::string& path) const;

    /// A file with its includes expanded. `#line L F` directives mark every switch of file, with
    /// F an index into `files`; the `#version` line stays first.
    struct Expanded {
        std::string text;
        std::vector<std::string> files;
        std::vector<std::string> keywords;  // from `#pragma keywords ...`
        std::string error;                  // missing file or include cycle; empty when fine
    };
    Expanded expand(const std::string& path) const;

    /// Rewrites "F:L(...)" or "F:L:" locations of a compiler log into "file:L".
    static std::string mapLog(const std::string& log, const std::vector<std::string>& files);

  private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::string> memory_;
};

}  // namespace engine
