#pragma once

#include "engine/storage/preferences.h"
#include "frontend/keys/coins.h"
#include "frontend/keys/keys.h"

#include <string_view>

namespace engine {
class World;
}

namespace Korvath {

/// The world's preferences store, or null (with one error naming the caller) when the host
/// provides none.
engine::Preferences* savedSettings(const engine::World& world, std::string_view caller);

/// Reads an index saved under `key` for a list of `count` entries. An index outside the list
/// falls back to entry 0 with a warning, so a damaged or hand-edited store cannot pick an entry
/// that does not exist. Returns -1 when the list is empty.
int savedIndex(const engine::Preferences& prefs, std::string_view key, int count);

/// A saved float, with a value that is not finite read as `fallback`.
float savedFinite(const engine::Preferences& prefs, std::string_view key, float fallback = 0.0f);

/// Whether `index` names an entry of a list of `count`; logs a warning naming `what` when not.
bool indexInRange(int index, int count, std::string_view what);

}  // namespace Korvath
