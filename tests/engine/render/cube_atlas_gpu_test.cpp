/*
 * Fills a strip of six cube faces with random values, has the atlas turn it into a mipmapped cube,
 * and recomputes each mip on the CPU to compare. The commands go into one list in the order begin,
 * draw, copy, make mips, and nothing runs until the device executes that list, so reading back
 * comes last.
 */
#include "engine/render/cube_atlas.h"

#include "engine/gpu/device.h"
#include "engine/gpu/gl_test_context.h"
#include "engine/render/shader_ids.h"

#include <gtest/gtest.h>

#include <random>

namespace engine {
namespace {

using test::GlTestContext;

// Faces of different pictures side by side in the strip: the lower mips the atlas makes, read
// back from the cube, are the means of the mip-0 blocks of their own face, texel for texel, so the
// strips' layout, the copies and the taps all line up.
TEST(CubeAtlas, LowerMipsAreTheMeansOfTheBlocksTheyCoverOnTheirOwnFace) {
    ASSERT_NE(GlTestContext::get().device, nullptr);
    Device& device = *GlTestContext::get().device;
    builtin::registerShaders();
    const int n = 16;
    const ivec2 strip = CubeAtlas::faceStripSize(n);
    std::vector<float> texels(std::size_t(strip.x * strip.y * 4));
    // A fixed seed gives the same texels on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (float& t : texels)
        t = value(random);
    // Full floats and point filtering keep the source values unblended, so the means computed
    // below from texels are a fair reference.
    auto source = Texture::create({.name = "faces",
                                   .format = TextureFormat::RGBA32F,
                                   .width = strip.x,
                                   .height = strip.y,
                                   .filter = FilterMode::Point});
    source->setPixels(std::span<const float>(texels));
    auto cube = Texture::create({.name = "cube",
                                 .dimension = TextureDimension::Cube,
                                 .format = TextureFormat::RGBA16F,
                                 .width = n,
                                 .height = n,
                                 .mipmaps = true});

    CubeAtlas atlas;
    CommandList list;
    atlas.beginFaces(list, *cube);
    list.drawFullScreen(Material::create(Shader::find(builtin::kBlit)), 0, source);
    atlas.copyFaces(list, cube);
    atlas.makeMips(list, cube);
    ShaderGlobals globals;
    device.execute(list, globals);

    ASSERT_EQ(cube->mipCount(), 5);
    for (int f = 0; f < 6; ++f)
        for (int m = 0; m < cube->mipCount(); ++m) {
            // At mip 2 of a 16-texel face, edge is 4 and block is 4; at mip 4 one texel stands for
            // all 256.
            const int edge = n >> m, block = 1 << m;
            const std::vector<vec4> got = device.readPixelsFloat(*cube, m, f);
            float worst = 0.0f;
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x) {
                    vec4 mean(0.0f);
                    for (int j = 0; j < block; ++j)
                        for (int i = 0; i < block; ++i) {
                            // Faces lie side by side, so a row spans the whole strip. For face 2,
                            // mip 1, x 3, y 1, i 1, j 0 this is row 2, column 32 + 6 + 1 = 39,
                            // times four floats.
                            const std::size_t at =
                                std::size_t(((y * block + j) * strip.x + f * n + x * block + i) * 4);
                            mean += vec4(texels[at], texels[at + 1], texels[at + 2], texels[at + 3]);
                        }
                    mean /= float(block * block);
                    const vec4& g = got[std::size_t(y * edge + x)];
                    // Alpha is left out of the comparison.
                    for (int c = 0; c < 3; ++c)
                        worst = std::max(worst, std::abs(g[c] - mean[c]));
                }
            // Half floats between 0.5 and 1 are about 0.0005 apart, and rounding can add up from
            // mip to mip, hence the slack.
            EXPECT_LT(worst, 2e-3f) << "face " << f << " mip " << m;
        }
}

}  // namespace
}  // namespace engine
