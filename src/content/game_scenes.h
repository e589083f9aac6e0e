#pragma once

#include <memory>
#include <string>

namespace engine {
class HttpClient;
class World;
}  // namespace engine

namespace platform {
class ServicesHost;
}

namespace content {

namespace sounds {
class SoundBank;
}
class GameQuality;

/// The game's content for one run: the synthesised sounds, and every scene registered with the
/// world by name (the splash, the garage, the race scenes), each built from assets/ when loaded.
class GameContent {
  public:
    /// The services talk through `http`; both must outlive the content.
    GameContent(engine::World& world, engine::HttpClient& http);
    ~GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    /// The scene the game starts in.
    const std::string& firstScene() const { return firstScene_; }

  private:
    std::unique_ptr<GameQuality> quality_;
    std::unique_ptr<sounds::SoundBank> sounds_;
    std::unique_ptr<platform::ServicesHost> services_;
    std::string firstScene_;
};

}  // namespace content
