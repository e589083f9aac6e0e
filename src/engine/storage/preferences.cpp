#include "engine/storage/preferences.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

using Json = nlohmann::json;

/// The file holds one JSON object; integers and floats keep their JSON number kind, so a float
/// that happens to be whole is written as `60.0` and reads back as a float.
template <typename Values>
std::string serialize(const Values& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        std::visit([&](const auto& held) { object[key] = held; }, value);
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

template <typename Value>
std::optional<Value> valueFromJson(const Json& json) {
    constexpr auto intMin = std::numeric_limits<int>::min();
    constexpr auto intMax = std::numeric_limits<int>::max();
    if (json.is_number_unsigned()) {
        auto number = json.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(intMax)) return Value(static_cast<int>(number));
    } else if (json.is_number_integer()) {
        auto number = json.get<std::int64_t>();
        if (number >= intMin && number <= intMax) return Value(static_cast<int>(number));
    } else if (json.is_number_float()) {
        auto number = json.get<double>();
        if (std::abs(number) <= std::numeric_limits<float>::max()) return Value(static_cast<float>(number));
    } else if (json.is_string()) {
        return Value(json.get<std::string>());
    }
    return std::nullopt;
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder, std::string_view fileName)
    : folder_(std::move(folder)), path_(folder_ / fileName), backupPath_(path_) {
    backupPath_ += ".bak";
    load();
}

Preferences::~Preferences() {
    flush();
}

namespace {

enum class LoadResult { Loaded, Missing, Bad };

/// Reads and parses one file into `values`; `reason` says what was wrong when Bad.
template <typename Values>
LoadResult parseFile(const std::filesystem::path& path, Values& values, std::string& bytes,
                     std::string& reason) {
    FileContents file = readWholeFile(path);
    if (file.status == FileContents::Status::Missing) return LoadResult::Missing;
    if (file.status == FileContents::Status::Unreadable) {
        reason = file.error;
        return LoadResult::Bad;
    }
    Json json = Json::parse(file.bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        reason = file.bytes.empty() ? "empty file" : "not a JSON object";
        return LoadResult::Bad;
    }
    Values parsed;
    int skipped = 0;
    for (const auto& [key, item] : json.items()) {
        auto value = valueFromJson<typename Values::mapped_type>(item);
        if (value) {
            parsed.emplace(key, std::move(*value));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        logWarning("preferences {}: skipped {} values of unsupported type", path.string(), skipped);
    values = std::move(parsed);
    bytes = std::move(file.bytes);
    return LoadResult::Loaded;
}

void setAside(const std::filesystem::path& path, const std::string& reason) {
    std::string error;
    std::filesystem::path aside = moveAside(path, error);
    if (aside.empty()) {
        logWarning("preferences {} is unusable ({}) and could not be set aside: {}", path.string(), reason,
                   error);
    } else {
        logWarning("preferences {} is unusable ({}); kept as {}", path.string(), reason, aside.string());
    }
}

}  // namespace

void Preferences::load() {
    std::string bytes;
    std::string reason;
    LoadResult main = parseFile(path_, values_, bytes, reason);
    if (main == LoadResult::Loaded) {
        // Keep the backup equal to the last contents known to be good.
        FileContents backup = readWholeFile(backupPath_);
        if (backup.status != FileContents::Status::Ok || backup.bytes != bytes) {
            std::string error = writeFileAtomically(backupPath_, bytes);
            if (!error.empty()) logWarning("cannot refresh preferences backup: {}", error);
        }
        return;
    }
    if (main == LoadResult::Bad) setAside(path_, reason);

    LoadResult backup = parseFile(backupPath_, values_, bytes, reason);
    if (backup == LoadResult::Loaded) {
        if (main == LoadResult::Missing) {
            logWarning("preferences {} is missing; using its backup", path_.string());
        } else {
            logInfo("preferences restored from {}", backupPath_.string());
        }
    } else if (backup == LoadResult::Bad) {
        setAside(backupPath_, reason);
    }
    // Whatever was recovered (or an empty store after losing both) replaces the bad file soon.
    if (main == LoadResult::Bad || backup != LoadResult::Missing) markChanged();
}

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(fallback);
}

void Preferences::setInt(std::string_view key, int value) {
    set(key, Value(value));
}

void Preferences::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        logWarning("preferences: refused non-finite value for \"{}\"", key);
        return;
    }
    set(key, Value(value));
}

void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, Value(std::string(value)));
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markChanged();
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    markChanged();
}

void Preferences::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    markChanged();
}

void Preferences::markChanged() {
    if (!dirty_) sinceFirstChange_ = 0;
    sinceChange_ = 0;
    dirty_ = true;
}

bool Preferences::save() {
    return write();
}

bool Preferences::flush() {
    return !dirty_ || write();
}

void Preferences::update(double dtRealSeconds) {
    if (!dirty_) return;
    sinceChange_ += dtRealSeconds;
    sinceFirstChange_ += dtRealSeconds;
    if (failing_ || sinceChange_ >= saveDelay || sinceFirstChange_ >= maxSaveDelay) write();
}

bool Preferences::write() {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    std::string bytes = serialize(values_);
    // The main file first: once it is replaced the change set is saved; the backup then follows.
    std::string error = writeFileAtomically(path_, bytes);
    if (error.empty()) error = writeFileAtomically(backupPath_, bytes);
    if (!error.empty()) {
        if (!failing_) logError("cannot save preferences ({}); keeping changes and retrying", error);
        failing_ = true;
        return false;
    }
    if (failing_) logInfo("preferences saved to {} after earlier failures", path_.string());
    failing_ = false;
    dirty_ = false;
    return true;
}

}  // namespace engine
