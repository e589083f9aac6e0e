#pragma once

#include <string>

namespace engine {
class Preferences;
class World;
}  // namespace engine

namespace app {

/// Tells the player in the game's popup that progress cannot be saved (a full disk, a read-only
/// or missing data folder): once for each streak of failed saves, in the first frame in which
/// the popup exists. The store keeps the values and retries on its own.
class SaveFailureNotice {
  public:
    std::string heading = "<color=#FF0000>Progress not saved!</color>";
    std::string text = "Your progress cannot be saved right now. Free some storage; the game keeps trying.";

    /// Listens to `prefs` and shows the popup from a hook in `world`'s frame. The world keeps the
    /// hook, so the notice must last as long as the world runs frames; `prefs` must outlast it.
    SaveFailureNotice(engine::Preferences& prefs, engine::World& world);
    ~SaveFailureNotice();
    SaveFailureNotice(const SaveFailureNotice&) = delete;
    SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;

  private:
    void showWhenPossible();

    engine::Preferences& prefs_;
    bool pending_ = false;
};

}  // namespace app
