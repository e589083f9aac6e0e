#pragma once

#include "engine/scene/component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An animation controller reduced to what the game drives: named boolean parameters. Motion that
/// depends on them (a walk cycle, a waving flag) listens for changes.
class Animator : public Component {
  public:
    using Listener = std::function<void(std::string_view name, bool value)>;

    void setBool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool getBool(std::string_view name) const;
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    std::vector<Parameter> parameters_;
    std::vector<Listener> listeners_;
};

}  // namespace engine
