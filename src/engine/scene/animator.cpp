/*
 * Keeps named booleans in a vector searched by name, and calls the listeners in the order they
 * were added when setBool creates a parameter or changes its value.
 */
#include "engine/scene/animator.h"

#include <algorithm>

namespace engine {

void Animator::setBool(std::string_view name, bool value) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    if (it == parameters_.end()) {
        // A first set notifies even when the value is false, although getBool already answered
        // false before it.
        parameters_.push_back({std::string(name), value});
    } else if (it->value == value) {
        return;
    } else {
        it->value = value;
    }
    for (const Listener& listener : listeners_)
        listener(name, value);
}

bool Animator::getBool(std::string_view name) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    return it != parameters_.end() && it->value;
}

}  // namespace engine
