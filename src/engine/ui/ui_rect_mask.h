#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Clips the drawing and the pointer hits of everything below its object to its rectangle's
/// screen bounds (scrolling lists, gauges that reveal a bar).
class UiRectMask : public Component {};

}  // namespace engine
