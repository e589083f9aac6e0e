#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of listeners that a widget calls, in the order they were added. Listeners added while
/// it is calling run from the next call on.
template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i)
            listeners_[i](args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
