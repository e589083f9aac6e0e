#include "engine/storage/preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

template <typename Value>
ValueKind kindOf(const Value& value) {
    if (std::holds_alternative<int>(value)) return ValueKind::Int;
    if (std::holds_alternative<float>(value)) return ValueKind::Float;
    return ValueKind::Text;
}

/// The value `json` gives `key`, or nothing when the game could not use it.
template <typename Value>
std::optional<Value> usableValue(std::string_view key, const Json& json, const Preferences::KindRule& kinds) {
    std::optional<Value> value = valueFromJson<Value>(json);
    if (!value || !kinds) return value;
    const ValueKind kind = kindOf(*value);
    if (kinds(key, kind)) return value;
    // A whole number where a float is kept ("Music": 1 typed by hand) is that float, while it is
    // exact in one.
    constexpr int exactInFloat = 1 << 24;
    if (kind == ValueKind::Int && kinds(key, ValueKind::Float)) {
        const int number = std::get<int>(*value);
        if (number >= -exactInFloat && number <= exactInFloat) return Value(static_cast<float>(number));
    }
    return std::nullopt;
}

/// Writes one save on the writer thread: the main file first, since once it is replaced the
/// change set is saved, then the backup.
BackgroundWriter::Write saveFiles(std::filesystem::path folder, std::filesystem::path path,
                                  std::filesystem::path backupPath) {
    return [folder = std::move(folder), path = std::move(path),
            backupPath = std::move(backupPath)](const std::string& bytes) {
        // A file the next start would refuse is no save.
        if (bytes.size() > Preferences::kMaxFileBytes)
            return fmt::format("the settings take {} bytes, more than the {} a settings file may hold",
                               bytes.size(), Preferences::kMaxFileBytes);
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::string error = writeFileAtomically(path, bytes);
        if (error.empty()) error = writeFileAtomically(backupPath, bytes);
        return error;
    };
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder, std::string_view fileName, KindRule kinds)
    : folder_(std::move(folder)),
      path_(folder_ / fileName),
      backupPath_(std::filesystem::path(path_) += ".bak"),
      kinds_(std::move(kinds)),
      writer_(saveFiles(folder_, path_, backupPath_)) {
    load();
}

Preferences::~Preferences() {
    flush();
}

namespace {

enum class LoadResult { Loaded, Missing, Bad };

/// Reads and parses one file into `values`; `reason` says what was wrong when Bad. Only a file
/// whose every value is usable is Loaded, so only such a file ever becomes the backup.
template <typename Values>
LoadResult parseFile(const std::filesystem::path& path, const Preferences::KindRule& kinds, Values& values,
                     std::string& bytes, std::string& reason) {
    FileContents file = readWholeFile(path, Preferences::kMaxFileBytes);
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
    int unusable = 0;
    std::string firstUnusable;
    for (const auto& [key, item] : json.items()) {
        auto value = usableValue<typename Values::mapped_type>(key, item, kinds);
        if (value) {
            parsed.emplace(key, std::move(*value));
        } else if (unusable++ == 0) {
            firstUnusable =
                fmt::format("\"{}\": {}", key, item.dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
    if (unusable > 0) {
        constexpr std::size_t shown = 60;
        if (firstUnusable.size() > shown) firstUnusable = firstUnusable.substr(0, shown) + "...";
        reason = fmt::format("{} value{} the game cannot use, first {}", unusable, unusable == 1 ? "" : "s",
                             firstUnusable);
        return LoadResult::Bad;
    }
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
    LoadResult main = parseFile(path_, kinds_, values_, bytes, reason);
    if (main == LoadResult::Loaded) {
        // Keep the backup equal to the last contents known to be good.
        FileContents backup = readWholeFile(backupPath_, kMaxFileBytes);
        if (backup.status != FileContents::Status::Ok || backup.bytes != bytes) {
            std::string error = writeFileAtomically(backupPath_, bytes);
            if (!error.empty()) logWarning("cannot refresh preferences backup: {}", error);
        }
        return;
    }
    if (main == LoadResult::Bad) setAside(path_, reason);

    LoadResult backup = parseFile(backupPath_, kinds_, values_, bytes, reason);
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
    if (submitted_ == changes_) sinceFirstChange_ = 0;
    sinceChange_ = 0;
    ++changes_;
}

void Preferences::submit() {
    writer_.submit(serialize(values_), changes_);
    submitted_ = changes_;
}

void Preferences::collect() {
    std::optional<BackgroundWriter::Outcome> outcome = writer_.takeOutcome();
    if (!outcome) return;
    if (outcome->error.empty()) {
        saved_ = std::max(saved_, outcome->generation);
        if (failing_) logInfo("preferences saved to {} after earlier failures", path_.string());
        failing_ = false;
        return;
    }
    if (failing_) return;
    failing_ = true;
    logError("cannot save preferences ({}); keeping changes and retrying", outcome->error);
    if (onSaveFailed) onSaveFailed(outcome->error);
}

void Preferences::save() {
    collect();
    if (isDirty()) submit();
}

bool Preferences::finishWrites() {
    writer_.waitIdle();
    collect();
    return !failing_;
}

bool Preferences::flush() {
    finishWrites();
    if (!isDirty()) return true;
    submit();
    finishWrites();
    return !isDirty();
}

void Preferences::update(double dtRealSeconds) {
    collect();
    if (!isDirty()) return;
    sinceChange_ += dtRealSeconds;
    sinceFirstChange_ += dtRealSeconds;
    const bool due = sinceChange_ >= saveDelay || sinceFirstChange_ >= maxSaveDelay;
    if (submitted_ != changes_ ? due : failing_ && !writer_.busy()) submit();
}

}  // namespace engine
