#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

namespace Korvath::test {
namespace {

TEST(CloudsPixels, Look) {
    CloudsScene s({320, 180});
    s.run(8);
    s.shot("look");
}

}  // namespace
}  // namespace Korvath::test
