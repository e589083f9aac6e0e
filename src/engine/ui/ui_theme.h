#pragma once

#include "engine/core/colour.h"

namespace engine {

/// The one visual language of the screens: dark translucent panels, one accent colour, light
/// text. Widgets the engine builds itself (dropdown lists) use it; game screens may too.
struct UiTheme {
    static constexpr Colour panel{0.06f, 0.07f, 0.09f, 0.86f};
    static constexpr Colour panelRaised{0.13f, 0.14f, 0.17f, 0.92f};
    static constexpr Colour accent{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr Colour text{0.95f, 0.96f, 0.98f, 1.0f};
    static constexpr Colour textDim{0.65f, 0.68f, 0.74f, 1.0f};
    static constexpr float cornerRadius = 10.0f;  ///< canvas units
    static constexpr float touchTarget = 48.0f;   ///< smallest control side, canvas units at 720 lines
};

}  // namespace engine
