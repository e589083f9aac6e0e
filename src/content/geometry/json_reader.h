#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "content/geometry/asset_error.h"
#include "content/geometry/mesh_data.h"

namespace content {

/// Reads fields of a content file, throwing AssetError with the file and the field's path
/// ("sections[2].width") when one is missing, of the wrong type or out of range. Numbers are kept
/// as 32-bit floats, so one beyond a float's range is refused wherever it stands.
class JsonReader {
  public:
    JsonReader(const nlohmann::json& node, std::string file, std::string path = "")
        : node_(node), file_(std::move(file)), path_(std::move(path)) {}

    /// Parses a whole file; a missing file or a syntax error becomes an AssetError.
    static nlohmann::json parseFile(const std::string& file);

    bool has(const std::string& key) const { return node_.is_object() && node_.contains(key); }
    JsonReader child(const std::string& key) const;
    JsonReader optionalChild(const std::string& key) const;  ///< an empty object when absent
    JsonReader at(std::size_t index) const;
    std::size_t size() const;  ///< elements of an array node; throws when it is not an array

    float number(const std::string& key) const;
    float number(const std::string& key, float fallback) const;
    /// A number that must lie within min..max.
    float number(const std::string& key, float min, float max) const;
    float number(const std::string& key, float fallback, float min, float max) const;
    int integer(const std::string& key, int fallback, int min, int max) const;
    std::string string(const std::string& key) const;
    std::string string(const std::string& key, const std::string& fallback) const;
    bool boolean(const std::string& key, bool fallback) const;
    vec3 vector3(const std::string& key) const;
    /// [x, y, z] with each component within its own min..max.
    vec3 vector3(const std::string& key, const vec3& min, const vec3& max) const;
    /// Element `index` of an array node: a number within min..max.
    float numberAt(std::size_t index, float min, float max) const;
    /// A gamma-encoded colour written "#rrggbb".
    Colour colour(const std::string& key, const Colour& fallback) const;
    /// A string that must be one of `choices`.
    std::string choice(const std::string& key, const std::string& fallback,
                       std::initializer_list<const char*> choices) const;

    [[noreturn]] void fail(const std::string& problem) const;
    [[noreturn]] void failField(const std::string& key, const std::string& problem) const;
    const std::string& file() const { return file_; }
    const nlohmann::json& node() const { return node_; }

  private:
    std::string fieldPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const nlohmann::json& field(const std::string& key) const;

    const nlohmann::json& node_;
    std::string file_;
    std::string path_;
};

}  // namespace content
