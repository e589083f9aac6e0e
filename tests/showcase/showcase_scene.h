#pragma once

namespace engine {
class Scene;
}

namespace showcase {

/// The engine's test scene: lit, shadowed, glossy and rough materials, point and spot lights, a
/// procedural sky with fog, particles, and an interface with every kind of widget. It exercises
/// the engine alone; nothing of the game is in it.
void build(engine::Scene& scene);

}  // namespace showcase
