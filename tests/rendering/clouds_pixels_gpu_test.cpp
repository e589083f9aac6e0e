#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::mat3;

namespace Korvath::test {
namespace {

using Presets = VolumetricClouds::CloudPresets;
using Pixels = std::vector<std::uint8_t>;

float meanDifference(const Pixels& a, const Pixels& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int(a[i + std::size_t(c)]) - int(b[i + std::size_t(c)]));
    return float(sum / double(a.size() / 4 * 3));
}

/// Share of the rows from `fromRow` up whose pixels differ from the clear sky by more than 12 of 255.
float cloudCover(const Pixels& clouds, const Pixels& clear, ivec2 size, int fromRow) {
    int covered = 0, total = 0;
    for (int y = fromRow; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            glm::ivec4 a = engine::test::pixelAt(clouds, size.x, x, y),
                       b = engine::test::pixelAt(clear, size.x, x, y);
            covered += glm::compMax(glm::abs(glm::ivec3(a) - glm::ivec3(b))) > 12 ? 1 : 0;
            ++total;
        }
    return float(covered) / float(total);
}

Pixels clearSky(CloudsScene& s) {
    s.settings->state.overrideWith(false);
    s.run(1);
    Pixels p = s.pixels();
    s.settings->state.overrideWith(true);
    return p;
}

TEST(CloudsPixels, PresetsCoverTheSkyAsTheirNamesSay) {
    float cover[4];
    for (int p = 0; p < 4; ++p) {
        CloudsScene s;
        Pixels clear = clearSky(s);
        s.preset(Presets(p));
        s.run(4);
        cover[p] = cloudCover(s.pixels(), clear, s.size, s.size.y / 2);
    }
    EXPECT_LT(cover[int(Presets::Sparse)], 0.45f);
    EXPECT_LT(cover[int(Presets::Sparse)] + 0.1f, cover[int(Presets::Cloudy)]);
    EXPECT_LT(cover[int(Presets::Cloudy)], cover[int(Presets::Stormy)]);
    EXPECT_GT(cover[int(Presets::Overcast)], 0.9f);
}

TEST(CloudsPixels, MoveWithTheWindAndStandStillInPause) {
    CloudsScene s;
    s.settings->temporalAccumulationFactor.overrideWith(0.0f);
    s.settings->globalSpeed.overrideWith(400.0f);  // km/h
    s.run(2);
    Pixels before = s.pixels();
    s.world.time().timeScale = 0.0f;
    s.run(10, 0.1f);
    float paused = meanDifference(before, s.pixels());
    s.world.time().timeScale = 1.0f;
    s.run(30, 0.1f);
    float windy = meanDifference(before, s.pixels());
    // Paused frames differ only by the per-frame step jitter; in three seconds the wind carries
    // the clouds about a third of a kilometre, well past that noise.
    EXPECT_GT(windy, 4.0f * paused + 1.0f);
}

TEST(CloudsPixels, GeometryInFrontHidesThem) {
    for (bool local : {false, true}) {
        CloudsScene s;
        s.settings->localClouds.overrideWith(local);
        s.preset(Presets::Overcast);
        engine::Object& wall = s.scene.createObject("Wall");
        wall.transform().setPosition(vec3(-6, 6, 20));
        wall.transform().setLocalScale(vec3(12, 12, 1));
        wall.addComponent<engine::MeshFilter>().mesh = engine::Mesh::cube();
        wall.addComponent<engine::MeshRenderer>().setMaterial(s.ground->material());
        Pixels clear = clearSky(s);
        s.run(3);
        Pixels clouds = s.pixels();
        glm::ivec4 onWall = engine::test::pixelAt(clouds, s.size.x, s.size.x / 4, s.size.y / 2);
        glm::ivec4 wallClear = engine::test::pixelAt(clear, s.size.x, s.size.x / 4, s.size.y / 2);
        EXPECT_LE(glm::compMax(glm::abs(onWall - wallClear)), 2) << "local " << local;
        EXPECT_GT(cloudCover(clouds, clear, s.size, s.size.y * 3 / 4), 0.3f) << "local " << local;
    }
}

TEST(CloudsPixels, BothPathsDrawTheSameClouds) {
    Pixels out[2];
    for (bool graph : {false, true}) {
        CloudsScene s({96, 64}, graph);
        s.settings->temporalAccumulationFactor.overrideWith(0.0f);
        s.settings->shadows.overrideWith(true);
        s.run(3);
        out[graph ? 1 : 0] = s.pixels();
    }
    EXPECT_LT(meanDifference(out[0], out[1]), 0.5f);
}

// On a rasteriser that shades its tiles on threads, the march runs in interleaved bands of a wide
// strip and is gathered back; the picture is the one the lighting target itself would give.
TEST(CloudsPixels, MarchInBandsDrawsThePictureItWouldInPlace) {
    engine::Device& device = *engine::test::GlTestContext::get().device;
    const engine::DeviceCaps shipped = device.caps();
    for (bool graph : {false, true}) {
        Pixels out[2];
        for (int threads : {0, 15}) {
            device.setTiling(64, threads);
            CloudsScene s({192, 108}, graph);
            s.settings->temporalAccumulationFactor.overrideWith(0.0f);
            Pixels clear = clearSky(s);
            s.preset(Presets::Cloudy);
            s.run(3);
            out[threads ? 1 : 0] = s.pixels();
            EXPECT_GT(cloudCover(s.pixels(), clear, s.size, s.size.y / 2), 0.2f);
            s.shot(std::string("bands_") + (graph ? "graph_" : "") + std::to_string(threads));
        }
        EXPECT_LT(meanDifference(out[0], out[1]), 0.05f) << (graph ? "graph" : "immediate");
    }
    device.setTiling(shipped.tileSize, shipped.tileThreads);
}

// A box sweeping across the sky: where it was two frames ago the temporal blend shows sky and
// cloud again, not a trail of box.
TEST(CloudsPixels, TemporalBlendDoesNotSmearMovingGeometry) {
    CloudsScene s;
    s.preset(Presets::Overcast);
    engine::Object& box = s.scene.createObject("Box");
    box.transform().setLocalScale(vec3(4, 4, 1));
    box.addComponent<engine::MeshFilter>().mesh = engine::Mesh::cube();
    auto red = engine::Material::create(engine::Shader::find(engine::builtin::kUnlit));
    red->setColour(engine::ShaderIds::get().baseColour, Colour(1, 0, 0));
    box.addComponent<engine::MeshRenderer>().setMaterial(red);
    for (int i = 0; i < 12; ++i) {
        box.transform().setPosition(vec3(-12.0f + 2.0f * float(i), 9, 20));
        s.run(1);
    }
    Pixels moving = s.pixels();
    int boxNow = 0;
    for (std::size_t i = 0; i < moving.size(); i += 4)
        boxNow += moving[i] - moving[i + 1] > 120 ? 1 : 0;
    ASSERT_GT(boxNow, 10);
    box.setActive(false);
    s.run(6);
    Pixels settled = s.pixels();
    // The box's first positions lie left of the centre; compare that band with the box gone.
    int reds = 0;
    for (int y = s.size.y / 2; y < s.size.y; ++y)
        for (int x = 0; x < s.size.x / 3; ++x) {
            glm::ivec4 m = engine::test::pixelAt(moving, s.size.x, x, y);
            glm::ivec4 c = engine::test::pixelAt(settled, s.size.x, x, y);
            reds += (m.r - m.g > 40 && c.r - c.g < 20) ? 1 : 0;
        }
    EXPECT_EQ(reds, 0);
}

/// A second camera of the scene, drawing into its own target, looking up and back over the
/// clouds; it starts switched off.
engine::Camera& backCamera(CloudsScene& s) {
    engine::Object& o = s.scene.createObject("Back Camera");
    auto& c = o.addComponent<engine::Camera>();
    c.targetTexture = engine::Texture::create({.name = "back", .width = s.size.x, .height = s.size.y});
    c.farClip = s.camera->farClip;
    c.fieldOfView = s.camera->fieldOfView;
    o.transform().setPosition(vec3(0, 2, 0));
    o.transform().setEulerAngles(vec3(-35.0f, 180.0f, 0));
    c.setEnabled(false);
    return c;
}

// Switching from one camera to another blends none of the first camera's view into the second:
// the second's first frame is the one it draws with no camera before it.
TEST(CloudsPixels, EachCameraKeepsItsOwnHistory) {
    auto draw = [](CloudsScene& s, engine::Camera& back, bool frontFirst) {
        s.preset(Presets::Cloudy);
        s.world.time().timeScale = 0.0f;  // the clouds stand still, only the views differ
        if (frontFirst) s.run(6);
        Pixels front = s.pixels();
        s.camera->setEnabled(false);
        back.setEnabled(true);
        s.run(1);
        return std::pair(front,
                         engine::test::GlTestContext::get().device->readPixelsRGBA8(*back.targetTexture));
    };
    CloudsScene alone;
    const Pixels reference = draw(alone, backCamera(alone), false).second;
    CloudsScene s;
    auto [front, back] = draw(s, backCamera(s), true);
    const float views = meanDifference(front, reference);
    ASSERT_GT(views, 10.0f) << "the two views must differ for the check to mean anything";
    // Per-frame step jitter leaves about an eighth of the views' difference; a borrowed history
    // leaves a third.
    EXPECT_LT(meanDifference(back, reference) * 5.0f, views);
}

// Sun overhead: looking straight up shows where the clouds are; looking straight down from
// below the layer shows where the ground is dark. Both views are orthographic over the same
// square.
TEST(CloudsPixels, GroundDarkensUnderACloudAndNotBesideIt) {
    CloudsScene s({64, 64});
    s.settings->temporalAccumulationFactor.overrideWith(0.0f);
    s.setSun(90.0f, 0.0f);
    s.env.skybox = nullptr;  // no sun disc to look into
    s.camera->clearFlags = engine::CameraClearFlags::SolidColour;
    s.camera->backgroundColour = Colour::black();
    s.camera->orthographic = true;
    s.camera->orthographicSize = 3000.0f;
    s.camera->transform().setPosition(vec3(0, 1, 0));
    s.camera->transform().setEulerAngles(vec3(-90, 0, 0));
    engine::Camera& down = s.scene.createObject("Down").addComponent<engine::Camera>();
    down.targetTexture = engine::Texture::create({.name = "down", .width = 64, .height = 64});
    down.orthographic = true;
    down.orthographicSize = 3000.0f;
    down.farClip = 5000.0f;
    down.transform().setPosition(vec3(0, 900, 0));
    down.transform().setEulerAngles(vec3(90, 0, 0));
    s.ground->transform().setLocalScale(vec3(2, 1, 2));
    auto& device = *engine::test::GlTestContext::get().device;

    Pixels clearUp = clearSky(s);
    s.run(3);
    Pixels up = s.pixels(), lit = device.readPixelsRGBA8(*down.targetTexture);
    s.settings->shadows.overrideWith(true);
    s.run(3);
    Pixels shaded = device.readPixelsRGBA8(*down.targetTexture);

    float darkUnder = 0, darkBeside = 0;
    int under = 0, beside = 0;
    for (int gz = -20; gz <= 20; ++gz)
        for (int gx = -20; gx <= 20; ++gx) {
            vec3 p(float(gx) * 120.0f, 0.0f, float(gz) * 120.0f);
            vec3 a = s.camera->worldToViewportPoint(p + vec3(0, 2000, 0), 1.0f);
            vec3 b = down.worldToViewportPoint(p, 1.0f);
            auto at = [](const Pixels& px, vec3 v) {
                return engine::test::pixelAt(px, 64, int(v.x * 63.0f), int(v.y * 63.0f));
            };
            glm::ivec4 cloud = at(up, a), sky = at(clearUp, a);
            float l0 = float(at(lit, b).g), l1 = float(at(shaded, b).g);
            float darkening = 1.0f - l1 / std::max(l0, 1.0f);
            int cover = glm::compMax(glm::abs(glm::ivec3(cloud) - glm::ivec3(sky)));
            if (cover > 60) {
                darkUnder += darkening;
                ++under;
            } else if (cover < 4) {
                darkBeside += darkening;
                ++beside;
            }
        }
    ASSERT_GT(under, 20);
    ASSERT_GT(beside, 20);
    darkUnder /= float(under);
    darkBeside /= float(beside);
    EXPECT_GT(darkUnder, 0.15f);
    EXPECT_GT(darkUnder, 3.0f * darkBeside) << "beside " << darkBeside;
}

// Shadows switched off leave no cookie behind: the ground is as bright as it was before.
TEST(CloudsPixels, SwitchedOffShadowsLeaveNothing) {
    CloudsScene s;
    s.preset(Presets::Overcast);
    s.run(3);
    float before = s.luminance(s.size.x / 2, 4);
    s.settings->shadows.overrideWith(true);
    s.run(3);
    float shadowed = s.luminance(s.size.x / 2, 4);
    s.settings->shadows.overrideWith(false);
    s.run(3);
    EXPECT_LT(shadowed, before * 0.8f);
    EXPECT_NEAR(s.luminance(s.size.x / 2, 4), before, 1.5f);
}

// The sky's environment cube adds the clouds with pass 8 over the sky already in a face.
TEST(CloudsPixels, CubeFacePassLaysCloudsOverTheSky) {
    CloudsScene s;
    s.preset(Presets::Cloudy);
    s.run(2);  // leaves this frame's cloud state on the material
    engine::TextureDesc d;
    d.name = "cube";
    d.dimension = engine::TextureDimension::Cube;
    d.format = engine::TextureFormat::RGBA16F;
    d.width = d.height = 32;
    auto cube = engine::Texture::create(d);
    engine::CommandList list;
    engine::RenderTargetSetup t;
    t.colour[0] = {cube, 0, 2};  // +Y: straight up
    t.colourCount = 1;
    t.colourLoad = engine::LoadAction::Clear;
    t.clearColour = vec4(0.2f, 0.3f, 0.6f, 1.0f);
    list.setRenderTarget(t);
    const mat4 view =
        mat4(glm::transpose(mat3(1, 0, 0, 0, 0, -1, 0, -1, 0))) * glm::scale(mat4(1), vec3(1, 1, -1));
    const mat4 proj = glm::perspectiveRH_NO(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);
    list.setGlobalMatrix(engine::ShaderIds::get().inverseViewProjectionMatrix, glm::inverse(proj * view));
    list.setGlobalVector(engine::ShaderIds::get().cameraPosition, vec4(0.0f));
    list.drawFullScreen(s.clouds->material, 8);
    auto& device = *engine::test::GlTestContext::get().device;
    device.execute(list, s.renderer->globals());
    auto px = device.readPixelsFloat(*cube, 0, 2);
    int clouded = 0;
    for (const vec4& p : px)
        clouded += std::abs(p.b - 0.6f) > 0.05f || std::abs(p.r - 0.2f) > 0.05f ? 1 : 0;
    EXPECT_GT(clouded, int(px.size()) / 10);
    EXPECT_LT(clouded, int(px.size()));
}

}  // namespace
}  // namespace Korvath::test
