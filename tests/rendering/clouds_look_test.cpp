#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

namespace Korvath::test {
namespace {

// Renders each preset at noon and at sunset into KORVATH_SHOT_DIR, for looking at.
TEST(CloudsLook, DISABLED_PresetsAtNoonAndSunset) {
    const char* names[] = {"sparse", "cloudy", "overcast", "stormy"};
    for (int p = 0; p < 4; ++p)
        for (int sunset = 0; sunset < 2; ++sunset) {
            CloudsScene s({480, 270});
            s.preset(VolumetricClouds::CloudPresets(p));
            if (sunset) {
                s.setSun(4.0f, 20.0f);
                s.sun->colour = Colour(1.0f, 0.55f, 0.3f);
            }
            s.run(12);
            s.shot(std::string(names[p]) + (sunset ? "_sunset" : "_noon"));
        }
}

}  // namespace
}  // namespace Korvath::test
