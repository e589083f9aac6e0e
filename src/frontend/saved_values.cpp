/*
 * Guards reads of saved data: a missing store, an index outside its list or a float that is not
 * finite is logged, and the caller receives a null, a fallback or false to act on.
 */
#include "frontend/saved_values.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Korvath {

engine::Preferences* savedSettings(const engine::World& world, std::string_view caller) {
    auto* prefs = world.service<engine::Preferences>();
    if (!prefs) engine::logError("{}: no preferences store; saved settings are not read or written", caller);
    return prefs;
}

int savedIndex(const engine::Preferences& prefs, std::string_view key, int count) {
    // Tested first because an empty list has no entry 0 to fall back to; callers must not index
    // with the -1.
    if (count <= 0) return -1;
    const int value = prefs.getInt(key);
    // With a count of 3, a saved 2 is kept, while 3 or -1 becomes 0.
    if (value >= 0 && value < count) return value;
    engine::logWarning("saved \"{}\" = {} is outside its {} entries; using entry 0", key, value, count);
    return 0;
}

float savedFinite(const engine::Preferences& prefs, std::string_view key, float fallback) {
    const float value = prefs.getFloat(key, fallback);
    if (std::isfinite(value)) return value;
    engine::logWarning("saved \"{}\" is not a finite number; using {}", key, fallback);
    return fallback;
}

bool indexInRange(int index, int count, std::string_view what) {
    if (index >= 0 && index < count) return true;
    engine::logWarning("{}: index {} is outside its {} entries; nothing changed", what, index, count);
    return false;
}

}  // namespace Korvath
