/*
 * Renders the scene with clouds off, then on without temporal accumulation, and saves both
 * pictures; gtest skips DISABLED_ tests unless asked.
 */
#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

namespace Korvath::test {
namespace {

TEST(CloudsPixels, DISABLED_Look) {
    CloudsScene s({320, 180});
    s.settings->state.overrideWith(false);
    s.run(2);
    s.shot("off");
    s.settings->state.overrideWith(true);
    s.settings->temporalAccumulationFactor.overrideWith(0.0f);
    s.run(2);
    s.shot("on_notemporal");
}

}  // namespace
}  // namespace Korvath::test
