#include "rendering/reflections/screen_space_reflection.h"

#include "rendering/reflections/reflection_device.h"

namespace Korvath {

bool ScreenSpaceReflection::isActive() const {
    // The forward G-buffer writes three targets at once.
    return state.value == State::Enabled && ReflectionDevice::get().maxRenderTargets > 2;
}

}  // namespace Korvath
