#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace content {

namespace sounds {
class SoundBank;
}

/// The game's content for one run: the synthesised sounds, and every scene registered with the
/// world by name (the splash, the garage, the race scenes), each built from assets/ when loaded.
class GameContent {
  public:
    explicit GameContent(engine::World& world);
    ~GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    /// The scene the game starts in.
    const std::string& firstScene() const { return firstScene_; }

  private:
    std::unique_ptr<sounds::SoundBank> sounds_;
    std::string firstScene_;
};

}  // namespace content
