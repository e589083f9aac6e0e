#include "engine/gpu/gl_test_context.h"
#include "engine/render/post_passes.h"
#include "engine/render/post_process_feature.h"
#include "engine/render/post_shaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace engine {
namespace {

using test::GlTestContext;
constexpr int kSize = 64;

TexturePtr image(TextureFormat format, const std::function<vec4(int, int)>& pixel, int size = kSize) {
    TextureDesc d;
    d.name = "image";
    d.format = format;
    d.width = d.height = size;
    TexturePtr t = Texture::create(d);
    std::vector<float> data;
    int channels = format == TextureFormat::R32F ? 1 : 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < channels; ++c)
                data.push_back(pixel(x, y)[c]);
    if (format == TextureFormat::RGBA8) {
        std::vector<std::uint8_t> bytes;
        for (float v : data)
            bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        t->setPixels(std::span<const std::uint8_t>(bytes));
    } else {
        t->setPixels(std::span<const float>(data));
    }
    return t;
}

TexturePtr target(TextureFormat format, int size = kSize) {
    return image(
        format, [](int, int) { return vec4(0); }, size);
}

/// Depth-buffer value (0..1) of an eye distance for a perspective projection.
float depthOf(float z, float n, float f) {
    return f * (z - n) / (z * (f - n));
}

class PostEffects : public ::testing::Test {
  public:
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
    Device& device() { return *GlTestContext::get().device; }

    std::vector<float> run(const CommandList& cmd, const TexturePtr& output) {
        device().execute(cmd, globals);
        std::vector<vec4> px = device().readPixelsFloat(*output);
        std::vector<float> grey;
        for (const vec4& p : px)
            grey.push_back(p.g);
        return grey;
    }
    static float at(const std::vector<float>& g, int x, int y, int size = kSize) {
        return g[std::size_t(y * size + x)];
    }

    ShaderGlobals globals;
};

/// Mean absolute difference between horizontal neighbours over columns [x0, x1).
float contrastOf(const std::vector<float>& g, int x0 = 0, int x1 = kSize) {
    float sum = 0;
    int n = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = x0; x + 1 < x1; ++x, ++n)
            sum += std::abs(g[std::size_t(y * kSize + x + 1)] - g[std::size_t(y * kSize + x)]);
    return sum / float(n);
}

TEST_F(PostEffects, FxaaSoftensTheStepsOfAHardShallowEdge) {
    // A near-horizontal edge rising one pixel every eight columns: long aliased steps.
    auto edge = [](int x, int y) { return float(y) < 24.0f + float(x) / 8.0f ? vec4(1) : vec4(0, 0, 0, 1); };
    FxaaData d;
    d.material = post_shaders::createMaterial(post_shaders::kFxaa);
    d.source = image(TextureFormat::RGBA8, [&](int x, int y) { return edge(x, y); });
    d.output = target(TextureFormat::RGBA8);
    CommandList cmd;
    FxaaPass::executePass(d, cmd);
    std::vector<float> out = run(cmd, d.output);

    // Along each column the edge was a jump from 1 to 0 in one pixel; the largest vertical jump left
    // is smaller wherever the step is long, and pixels far from the edge are untouched.
    float jumps = 0;
    for (int x = 8; x < 56; ++x) {
        float largest = 0;
        for (int y = 0; y + 1 < kSize; ++y)
            largest = std::max(largest, std::abs(at(out, x, y + 1) - at(out, x, y)));
        jumps += largest;
    }
    EXPECT_LT(jumps / 48.0f, 0.85f);
    EXPECT_FLOAT_EQ(at(out, 32, 4), 1.0f);
    EXPECT_FLOAT_EQ(at(out, 32, 60), 0.0f);
}

TEST_F(PostEffects, TemporalAntiAliasingConvergesAJitteredEdgeToItsCoverage) {
    // A vertical edge at x = 16.3 pixels, rendered each frame with that frame's jitter: pixel 16
    // is lit on some frames and not others; the history settles on a value in between.
    for (int q = 0; q <= int(TaaQuality::VeryHigh); ++q) {  // at every quality
        SCOPED_TRACE(q);
        TemporalAaData d;
        d.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
        d.quality = TaaQuality(q);
        d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
        TexturePtr history[2] = {target(TextureFormat::RGBA16F), target(TextureFormat::RGBA16F)};
        std::vector<float> values;
        for (int frame = 0; frame < 32; ++frame) {
            vec2 j = vec2(std::fmod(0.618034f * float(frame), 1.0f) - 0.5f, 0.0f);
            d.source = image(TextureFormat::RGBA16F, [&](int x, int) {
                return float(x) + 0.5f + j.x < 16.3f ? vec4(1) : vec4(0, 0, 0, 1);
            });
            d.history = history[frame % 2];
            d.output = history[(frame + 1) % 2];
            d.historyValid = frame > 0;
            d.feedback = 0.9f;
            CommandList cmd;
            TemporalAaPass::executePass(d, cmd);
            values.push_back(at(run(cmd, d.output), 16, 32));
        }
        EXPECT_GT(values.back(), 0.1f);  // neither always lit nor never
        EXPECT_LT(values.back(), 0.6f);
        EXPECT_NEAR(values[31], values[23], 0.1f);  // settled
        // Pixels well inside either side stay put.
        d.source =
            image(TextureFormat::RGBA16F, [](int x, int) { return x < 16 ? vec4(1) : vec4(0, 0, 0, 1); });
        CommandList cmd;
        TemporalAaPass::executePass(d, cmd);
        std::vector<float> out = run(cmd, d.output);
        EXPECT_NEAR(at(out, 4, 32), 1.0f, 1e-3f);
        EXPECT_NEAR(at(out, 40, 32), 0.0f, 1e-3f);
    }
}

/// One body over the left half of the screen (x in [-1.5, 0] with an identity view-projection).
MovingBodies leftHalfBody() {
    MovingBodies b;
    b.count = 1;
    b.worldToLocal[0] = mat4(1.0f);
    b.boxMin[0] = vec4(-1.5f, -1.5f, -1, 0);
    b.boxMax[0] = vec4(0.0f, 1.5f, 1, 0);
    return b;
}

/// The camera moved 0.2 clip units right: a body that moved with it, and one that stood still.
struct BodyCase {
    const char* what;
    mat4 previous;  // the body's space to last frame's world
    bool withCamera;
};
const BodyCase kBodyCases[] = {
    {"moved with the camera", glm::translate(mat4(1.0f), vec3(-0.2f, 0, 0)), true},
    {"stood still like the world", mat4(1.0f), false},
};

TEST_F(PostEffects, TemporalAntiAliasingFollowsABodyThatMovesWithTheCamera) {
    // Stripes that stay put on screen over the left half, as a car the camera follows does, while
    // the camera moved 0.2 clip units (6.4 pixels). Last frame's picture is this one.
    TemporalAaData d;
    d.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
    d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
    auto stripes = [](int x, int) { return (x / 4) % 2 ? vec4(1) : vec4(0, 0, 0, 1); };
    d.source = image(TextureFormat::RGBA16F, stripes);
    d.history = image(TextureFormat::RGBA16F, stripes);
    d.output = target(TextureFormat::RGBA16F);
    d.historyValid = true;
    d.feedback = 0.9f;
    d.previousViewProjection = glm::translate(mat4(1.0f), vec3(0.2f, 0, 0));
    d.bodies = leftHalfBody();
    for (int q = 0; q <= int(TaaQuality::VeryHigh); ++q) {
        SCOPED_TRACE(q);
        d.quality = TaaQuality(q);
        for (const BodyCase& c : kBodyCases) {
            d.bodies.previousLocalToWorld[0] = c.previous;
            CommandList cmd;
            TemporalAaPass::executePass(d, cmd);
            std::vector<float> out = run(cmd, d.output);
            float worst = 0.0f;
            for (int x = 2; x < 22; ++x)
                worst = std::max(worst, std::abs(at(out, x, 32) - stripes(x, 32).r));
            if (c.withCamera)
                EXPECT_LT(worst, 1e-3f) << c.what;
            else
                EXPECT_GT(worst, 0.3f) << c.what << ": the history comes from 6 pixels away";
        }
    }
}

/// Share of the pixel [a, a + 1) that stripes two pixels wide every four pixels cover.
float stripeCoverage(float a) {
    auto covered = [](float t) {
        return 2.0f * std::floor(t / 4.0f) + std::min(t - 4.0f * std::floor(t / 4.0f), 2.0f);
    };
    return covered(a + 1.0f) - covered(a);
}

/// One picture a temporal quality is judged on: how far its output strays from the truth.
struct TemporalCase {
    const char* what;
    TaaQuality lower, higher;
    float (*error)(PostEffects& fixture, TaaQuality quality);
};

TEST_F(PostEffects, EachTemporalQualityDrawsBetterThanTheOneBelow) {
    const TemporalCase cases[] = {
        {"a square moving over the far ground keeps its edges", TaaQuality::VeryLow, TaaQuality::Low,
         [](PostEffects& t, TaaQuality quality) {
             // A near square (depth 0.25) moves 1.5 pixels right a frame over still ground (depth
             // 0.75); its edge pixels are drawn with their coverage and the depth at their centre.
             constexpr float kStep = 1.5f, kWidth = 20.0f;
             const float k = 2.0f * kStep / float(kSize);  // clip units a frame at depth 0.25
             mat4 previous(1.0f);  // x' = x + k (z - 0.5): the square's depth moves, the ground's not
             previous[2][0] = k;
             previous[3][0] = -0.5f * k;
             TemporalAaData d;
             d.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
             d.quality = quality;
             d.previousViewProjection = previous;
             d.feedback = 0.9f;
             TexturePtr history[2] = {target(TextureFormat::RGBA16F), target(TextureFormat::RGBA16F)};
             float error = 0.0f;
             for (int frame = 0; frame < 16; ++frame) {
                 const float left = 10.3f + kStep * float(frame);
                 auto cover = [&](int x) {
                     return std::clamp(std::min(float(x + 1), left + kWidth) - std::max(float(x), left), 0.0f,
                                       1.0f);
                 };
                 auto truth = [&](int x, int y) {
                     return y >= 24 && y < 40 ? vec4(vec3(cover(x)), 1) : vec4(0, 0, 0, 1);
                 };
                 d.source = image(TextureFormat::RGBA16F, truth);
                 d.depth = image(TextureFormat::R32F, [&](int x, int y) {
                     return vec4(y >= 24 && y < 40 && cover(x) >= 0.5f ? 0.25f : 0.75f);
                 });
                 d.history = history[frame % 2];
                 d.output = history[(frame + 1) % 2];
                 d.historyValid = frame > 0;
                 CommandList cmd;
                 TemporalAaPass::executePass(d, cmd);
                 std::vector<float> out = t.run(cmd, d.output);
                 if (frame < 8) continue;
                 for (int x = 0; x < kSize; ++x)
                     error += std::abs(at(out, x, 32) - truth(x, 32).g) / 8.0f;
             }
             return error;
         }},
        {"a small light between four pixels stays lit under jitter", TaaQuality::Low, TaaQuality::Medium,
         [](PostEffects& t, TaaQuality quality) {
             // A light 1.2 pixels square centred on the corner of four pixels, sampled at each
             // frame's jittered pixel centres: on some frames only one of the four sees it, and
             // for each of the other three that one is a diagonal neighbour.
             TemporalAaData d;
             d.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
             d.quality = quality;
             d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
             d.feedback = 0.9f;
             TexturePtr history[2] = {target(TextureFormat::RGBA16F), target(TextureFormat::RGBA16F)};
             float error = 0.0f;
             for (int frame = 0; frame < 48; ++frame) {
                 const vec2 j = PostProcessFeature::jitter(frame);
                 d.source = image(TextureFormat::RGBA16F, [&](int x, int y) {
                     const vec2 p = vec2(float(x), float(y)) + 0.5f + j - vec2(32.0f);
                     return std::abs(p.x) < 0.6f && std::abs(p.y) < 0.6f ? vec4(1) : vec4(0, 0, 0, 1);
                 });
                 d.history = history[frame % 2];
                 d.output = history[(frame + 1) % 2];
                 d.historyValid = frame > 0;
                 CommandList cmd;
                 TemporalAaPass::executePass(d, cmd);
                 std::vector<float> out = t.run(cmd, d.output);
                 if (frame < 16) continue;
                 for (int y = 31; y < 33; ++y)
                     for (int x = 31; x < 33; ++x)  // each pixel holds 0.6 x 0.6 of the light
                         error += std::abs(at(out, x, y) - 0.36f) / (4.0f * 32.0f);
             }
             return error;
         }},
        {"fine stripes under a slow pan keep their contrast", TaaQuality::Medium, TaaQuality::High,
         [](PostEffects& t, TaaQuality quality) {
             // The picture moves 0.37 pixels right a frame; each frame is drawn with exact pixel
             // coverage, so the truth is that frame itself and any softening is the history's.
             constexpr float kStep = 0.37f;
             TemporalAaData d;
             d.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
             d.quality = quality;
             d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
             d.previousViewProjection = glm::translate(mat4(1.0f), vec3(-2.0f * kStep / float(kSize), 0, 0));
             d.feedback = 0.9f;
             TexturePtr history[2] = {target(TextureFormat::RGBA16F), target(TextureFormat::RGBA16F)};
             float error = 0.0f;
             for (int frame = 0; frame < 24; ++frame) {
                 auto truth = [&](int x, int) {
                     return vec4(vec3(stripeCoverage(float(x) - kStep * float(frame))), 1);
                 };
                 d.source = image(TextureFormat::RGBA16F, truth);
                 d.history = history[frame % 2];
                 d.output = history[(frame + 1) % 2];
                 d.historyValid = frame > 0;
                 CommandList cmd;
                 TemporalAaPass::executePass(d, cmd);
                 std::vector<float> out = t.run(cmd, d.output);
                 if (frame < 16) continue;
                 for (int x = 16; x < 56; ++x)
                     error += std::abs(at(out, x, 32) - truth(x, 32).g) / (8.0f * 40.0f);
             }
             return error;
         }},
        {"a yellow car leaves no yellow on a grey road with white lines", TaaQuality::High,
         TaaQuality::VeryHigh,
         [](PostEffects& t, TaaQuality quality) {
             // The car stood here last frame. Its yellow lies inside the box the road's grey and
             // white span per channel, though no pixel of the road has any colour.
             TemporalAaData d;
             d.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
             d.quality = quality;
             d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
             d.source = image(TextureFormat::RGBA16F,
                              [](int x, int) { return x % 4 ? vec4(0.2f, 0.2f, 0.2f, 1) : vec4(1); });
             d.history = image(TextureFormat::RGBA16F, [](int, int) { return vec4(1, 1, 0, 1); });
             d.output = target(TextureFormat::RGBA16F);
             d.historyValid = true;
             d.feedback = 0.9f;
             CommandList cmd;
             TemporalAaPass::executePass(d, cmd);
             t.device().execute(cmd, t.globals);
             float tint = 0.0f;  // the road is neutral: any yellow is the ghost's
             for (const vec4& p : t.device().readPixelsFloat(*d.output))
                 tint += std::abs(0.5f * (p.r + p.g) - p.b) / float(kSize * kSize);
             return tint;
         }},
    };
    for (const TemporalCase& c : cases) {
        const float lower = c.error(*this, c.lower), higher = c.error(*this, c.higher);
        EXPECT_LT(higher, 0.8f * lower) << c.what << ": " << lower << " at step " << int(c.lower) << ", "
                                        << higher << " at step " << int(c.higher);
        // The steps above keep the gain (within what their own filters trade for it).
        for (int q = int(c.higher) + 1; q <= int(TaaQuality::VeryHigh); ++q)
            EXPECT_LT(c.error(*this, TaaQuality(q)), 1.15f * higher) << c.what << " at step " << q;
    }
}

TEST_F(PostEffects, MotionBlurSmearsAlongTheCameraMotionOnly) {
    MotionBlurData d;
    d.material = post_shaders::createMaterial(post_shaders::kMotionBlur);
    d.source =
        image(TextureFormat::RGBA16F, [](int x, int) { return (x / 4) % 2 ? vec4(1) : vec4(0, 0, 0, 1); });
    d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
    d.output = target(TextureFormat::RGBA16F);
    d.intensity = 1.0f;
    d.maxLength = 0.2f;
    d.samples = 16;
    float before = contrastOf(run(
        [&] {
            CommandList c;
            c.copyTexture(d.source, d.output);
            return c;
        }(),
        d.output));

    d.previousViewProjection = mat4(1.0f);  // the camera did not move: nothing changes
    CommandList still;
    MotionBlurPass::executePass(d, still);
    EXPECT_NEAR(contrastOf(run(still, d.output)), before, 1e-3f);

    // Last frame the scene sat 0.2 clip units (6.4 pixels) further right: a horizontal smear.
    d.previousViewProjection = glm::translate(mat4(1.0f), vec3(0.2f, 0, 0));
    CommandList moving;
    MotionBlurPass::executePass(d, moving);
    std::vector<float> out = run(moving, d.output);
    EXPECT_LT(contrastOf(out), before * 0.5f);
    // Horizontal stripes do not change under a horizontal motion.
    d.source =
        image(TextureFormat::RGBA16F, [](int, int y) { return (y / 4) % 2 ? vec4(1) : vec4(0, 0, 0, 1); });
    CommandList rows;
    MotionBlurPass::executePass(d, rows);
    out = run(rows, d.output);
    EXPECT_NEAR(at(out, 20, 5), 1.0f, 1e-3f);
    EXPECT_NEAR(at(out, 20, 1), 0.0f, 1e-3f);
}

TEST_F(PostEffects, MotionBlurLeavesABodyThatMovesWithTheCameraSharp) {
    MotionBlurData d;
    d.material = post_shaders::createMaterial(post_shaders::kMotionBlur);
    d.source =
        image(TextureFormat::RGBA16F, [](int x, int) { return (x / 4) % 2 ? vec4(1) : vec4(0, 0, 0, 1); });
    d.depth = image(TextureFormat::R32F, [](int, int) { return vec4(0.5f); });
    d.output = target(TextureFormat::RGBA16F);
    d.intensity = 1.0f;
    d.maxLength = 0.2f;
    d.samples = 16;
    // The camera moved 0.2 clip units; with an identity inverse view-projection a pixel's world
    // point is its clip position, so the left half of the screen is x in [-1, 0].
    d.previousViewProjection = glm::translate(mat4(1.0f), vec3(0.2f, 0, 0));
    d.bodies = leftHalfBody();
    for (const BodyCase& c : kBodyCases) {
        d.bodies.previousLocalToWorld[0] = c.previous;
        CommandList cmd;
        MotionBlurPass::executePass(d, cmd);
        std::vector<float> out = run(cmd, d.output);
        // The stripes' own contrast is 0.25 a column step; the world beside the body always smears.
        const float inBody = contrastOf(out, 2, 22), world = contrastOf(out, 42, 62);
        EXPECT_LT(world, 0.1f) << c.what;
        if (c.withCamera)
            EXPECT_GT(inBody, 0.24f) << c.what;
        else
            EXPECT_LT(inBody, 0.1f) << c.what;
    }
}

TEST_F(PostEffects, DepthOfFieldBlursWhatIsOutOfFocusAndKeepsTheFocusSharp) {
    const float n = 0.1f, f = 100.0f;
    struct Case {
        bool bokeh;
        vec4 params;
    };
    // Gaussian: sharp up to 5 m, fully blurred past 10 m. Bokeh: focused at 2 m.
    const Case cases[] = {{false, vec4(5, 10, 0, 0)}, {true, vec4(2, 40, 0, 0)}};
    for (const Case& c : cases) {
        DepthOfFieldData d;
        d.material = post_shaders::createMaterial(post_shaders::kDepthOfField);
        d.source = image(TextureFormat::RGBA16F,
                         [](int x, int y) { return (x / 2 + y / 2) % 2 ? vec4(1) : vec4(0, 0, 0, 1); });
        // Left half 2 m away, right half 50 m.
        d.depth = image(TextureFormat::R32F,
                        [&](int x, int) { return vec4(depthOf(x < 32 ? 2.0f : 50.0f, n, f)); });
        d.coc = target(TextureFormat::RGBA16F);
        d.blurA = target(TextureFormat::RGBA16F);
        d.blurB = target(TextureFormat::RGBA16F);
        d.output = target(TextureFormat::RGBA16F);
        d.bokeh = c.bokeh;
        d.params = c.params;
        d.maxRadius = 6.0f;
        d.nearFar = {n, f};
        CommandList cmd;
        DepthOfFieldPass::executePass(d, cmd);
        std::vector<float> out = run(cmd, d.output);
        float sharp = contrastOf(out, 4, 24), blurred = contrastOf(out, 40, 60);
        EXPECT_GT(sharp, 0.45f) << "bokeh " << c.bokeh;  // the checker's own contrast is 0.5
        EXPECT_LT(blurred, 0.15f) << "bokeh " << c.bokeh;
    }
}

}  // namespace
}  // namespace engine
