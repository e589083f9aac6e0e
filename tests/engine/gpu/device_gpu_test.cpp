/*
 * Exercises the GPU device from end to end: commands are recorded into a list, the list is
 * executed, and the resulting pixels, counters or error text are checked. Tests share one device
 * and GL context, while the shader, material and globals belong to the fixture and start afresh
 * for each test, so a setting changed on the device itself has to be put back by the test that
 * changed it. A list keeps its commands after execution, so it can be run again, and is cleared
 * before it is reused for other work. The shaders are strings registered under file names, which
 * takes include expansion and keywords through the same path.
 */
#include "engine/gpu/device.h"
#include "engine/gpu/gpu_resources.h"
#include "gl_test_context.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTestContext;
using test::pixelAt;

// A full-screen pass writing a colour, or two into multiple targets, from in-memory files.
const char* kFullScreen = R"(#version 300 es
precision highp float;
#include "test/fullscreen.glsl"
#ifdef FRAGMENT
uniform vec4 _Colour;
uniform sampler2D _BlitTexture;
#ifdef MRT
layout(location = 1) out vec4 second;
#endif
layout(location = 0) out vec4 colour;
void main() {
#ifdef SAMPLE
    colour = texture(_BlitTexture, uv) * _Colour;
#else
    colour = _Colour;
#endif
#ifdef MRT
    second = _Colour.bgra;
#endif
}
#endif
)";
const char* kFullScreenInclude = R"(
#pragma keywords MRT SAMPLE
#ifdef VERTEX
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#else
in vec2 uv;
#endif
)";

// GoogleTest builds a new fixture object for each test, so values set on the material or the
// globals do not carry over. The device does carry over, since it comes from the shared context.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a GL context the shared instance holds a null device. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so the calls through device() are never reached in
        // that case.
        ASSERT_NE(gl().device, nullptr);
        device().sources().add("test/fill.glsl", kFullScreen);
        // The name has to match the #include in the fill shader, because that is how the two
        // strings find each other.
        device().sources().add("test/fullscreen.glsl", kFullScreenInclude);
        // With depth always passing and culling off, neither an attached depth buffer nor the
        // winding of the triangle can reject a fragment, so what a test reads back depends on
        // colour, blend and viewport.
        RenderState s;
        s.depthWrite = false;
        s.depthTest = CompareFunc::Always;
        s.cull = CullMode::Off;
        shader = Shader::define({"Test/Fill", {{"Fill", "test/fill.glsl", s}}});
        material = Material::create(shader);
    }
    static GlTestContext& gl() { return GlTestContext::get(); }
    static Device& device() { return *gl().device; }

    ShaderPtr shader;
    MaterialPtr material;
    ShaderGlobals globals;
    PropertyId colourId{"_Colour"};
};

TEST_F(DeviceTest, ClearsAndReadsBackARenderTarget) {
    auto target = Texture::create({.name = "t", .format = TextureFormat::RGBA8, .width = 4, .height = 4});
    CommandList list;
    // No draw follows, so the clear must come from the load action of the pass itself.
    RenderTargetSetup s = RenderTargetSetup::to(target, nullptr, LoadAction::Clear);
    s.clearColour = vec4(1, 0.5f, 0, 1);
    list.setRenderTarget(s);
    device().execute(list, globals);
    auto px = device().readPixelsRGBA8(*target);
    // 0.5 becomes 127.5 on a scale of 255 and is expected as 128. Pixel (3, 3) is the last of the
    // 4 by 4 target, so the clear has to reach the far corner.
    EXPECT_EQ(pixelAt(px, 4, 3, 3), glm::ivec4(255, 128, 0, 255));
}

// Render targets made and dropped, as scene changes do: every GL object and byte they took goes
// with them (a framebuffer left behind would keep its attachments' storage alive).
TEST_F(DeviceTest, DroppedRenderTargetsFreeTheirFramebuffersAndStorage) {
    // Executes a pass that targets the screen, so the dropped textures are no longer the current
    // target when the counts are taken.
    const auto toScreen = [&] {
        CommandList list;
        list.setRenderTarget(RenderTargetSetup::toScreen());
        device().execute(list, globals);
    };
    // Run once before counting, so that whatever a first screen pass may create is already part of
    // the baseline.
    toScreen();
    const GpuResourceCounts before = liveGpuResources();
    for (int round = 0; round < 3; ++round) {
        auto colour =
            Texture::create({.name = "c", .format = TextureFormat::RGBA16F, .width = 32, .height = 16});
        auto depth =
            Texture::create({.name = "d", .format = TextureFormat::Depth24, .width = 32, .height = 16});
        CommandList list;
        // The same colour texture is used with and without depth. These are two different sets of
        // attachments, hence the two framebuffers expected below.
        list.setRenderTarget(colour, depth, LoadAction::Clear);
        list.setRenderTarget(colour, nullptr, LoadAction::Clear);
        device().execute(list, globals);
        EXPECT_EQ(liveGpuResources().textures, before.textures + 2);
        // RGBA16F takes 8 bytes a pixel and Depth24 is counted as 4, so a round adds 32 * 16 * 12
        // = 6144 bytes. The baseline is never moved, so leftovers from an earlier round would show
        // up here as well.
        EXPECT_EQ(liveGpuResources().textureBytes, before.textureBytes + 32 * 16 * (8 + 4));
        EXPECT_EQ(liveGpuResources().framebuffers, before.framebuffers + 2);
        toScreen();
    }
    // The textures and the list of the last round are released at the closing brace, after the
    // screen pass inside the loop. One more execution therefore follows that release before the
    // counts are compared.
    toScreen();
    EXPECT_EQ(liveGpuResources(), before);
}

TEST_F(DeviceTest, FullScreenDrawTakesMaterialValueOverGlobalAndWritesFloats) {
    auto target = Texture::create({.name = "hdr", .format = TextureFormat::RGBA16F, .width = 8, .height = 8});
    // A value that differs from the material's in every channel, so a draw that wrongly took the
    // global would read 9 in red instead of 4.
    globals.setVector(colourId, vec4(9, 9, 9, 9));
    material->setVector(colourId, vec4(4.0f, 0.5f, 0.25f, 1.0f));  // beyond 1: HDR survives
    CommandList list;
    list.setRenderTarget(target);
    list.drawFullScreen(material, 0);
    device().execute(list, globals);
    auto px = device().readPixelsFloat(*target);
    // Index 9 in a target 8 pixels wide is x = 1, y = 1.
    EXPECT_FLOAT_EQ(px[9].r, 4.0f);
    EXPECT_FLOAT_EQ(px[9].g, 0.5f);

    // Without the material's value the global applies.
    auto plain = Material::create(shader);
    // Without this the first draw would be recorded still and run again.
    list.clear();
    list.setRenderTarget(target);
    // Recorded in the list, unlike the 9 set directly on the globals above. Reading 2 shows that
    // the recorded value is the one in force at the draw.
    list.setGlobalVector(colourId, vec4(2, 2, 2, 1));
    list.drawFullScreen(plain, 0);
    device().execute(list, globals);
    EXPECT_FLOAT_EQ(device().readPixelsFloat(*target)[0].r, 2.0f);
}

TEST_F(DeviceTest, MaterialChangesRecordedBetweenDrawsApplyAtEachDraw) {
    auto target = Texture::create({.name = "halves", .width = 8, .height = 2});
    auto texture = Texture::solid(vec4(0, 0, 1, 1));
    material->setVector(colourId, vec4(1, 0, 0, 1));
    CommandList list;
    list.setRenderTarget(target, nullptr, LoadAction::Clear);
    // The two draws cover separate halves, so the result of the first is still there to read after
    // the second.
    list.setViewport({0, 0, 4, 2});
    // SAMPLE is off here, so the texture passed in has no effect and the left half is plain red.
    list.drawFullScreen(material, 0, texture);
    list.setMaterialValue(material, colourId, PropertyValue::ofVector(vec4(0, 1, 1, 1)));
    list.setMaterialKeyword(material, PropertyId("SAMPLE"), true);
    list.setViewport({4, 0, 4, 2});
    list.drawFullScreen(material, 0, texture);
    // Recording leaves the material alone; executing applies each change at its place.
    EXPECT_EQ(material->getVector(colourId), vec4(1, 0, 0, 1));
    EXPECT_FALSE(material->isKeywordEnabled(PropertyId("SAMPLE")));
    device().execute(list, globals);
    auto px = device().readPixelsRGBA8(*target);
    EXPECT_EQ(pixelAt(px, 8, 1, 1), glm::ivec4(255, 0, 0, 255));
    // Both recorded changes are needed for this result: with the old red value the product with
    // blue would be black, and without SAMPLE the pixel would be cyan.
    EXPECT_EQ(pixelAt(px, 8, 6, 1), glm::ivec4(0, 0, 255, 255));  // cyan times the blue texture
    EXPECT_EQ(material->getVector(colourId), vec4(0, 1, 1, 1));
}

// A long run of draws into one target is handed to the rasteriser in parts of the configured
// size; a change of target hands over what came before it, so the count starts again there.
TEST_F(DeviceTest, DrawsIntoOneTargetAreHandedOverInPartsOfTheConfiguredSize) {
    // Sixty triangles that each cover the target (the fill shader places them by vertex index).
    auto mesh = std::make_shared<GpuMesh>();
    mesh->setVertices(std::vector<float>(3 * GpuMesh::kFloatsPerVertex, 0.0f));
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < 60; ++i)
        indices.insert(indices.end(), {0, 1, 2});
    // 180 indices make 60 triangles that repeat vertices 0, 1 and 2. The vertex data can be all
    // zeros because the shader reads nothing but the vertex index.
    mesh->setIndices(indices, {{0, 180, Topology::Triangles}});
    auto a = Texture::create({.name = "a", .width = 4, .height = 4});
    auto b = Texture::create({.name = "b", .width = 4, .height = 4});
    material->setVector(colourId, vec4(0, 1, 0, 1));
    CommandList list;
    list.setRenderTarget(a, nullptr, LoadAction::Clear);
    for (int i = 0; i < 5; ++i)  // 60, 120: a part; 60, 120: a part; 60 left
        list.drawMesh(mesh, 0, mat4(1), material, 0);
    // If the 60 triangles left over from the first target were still counted, this draw would
    // bring the count to 120 and cause a third part.
    list.setRenderTarget(b, nullptr, LoadAction::Clear);
    list.drawMesh(mesh, 0, mat4(1), material, 0);  // 60 again, not 120
    list.setRenderTarget(a, nullptr, LoadAction::Load);
    list.drawMesh(mesh, 0, mat4(1), material, 0);

    // The device is shared with other tests, so its own setting is kept here and restored at the
    // end.
    const int shipped = device().caps().trianglesPerSubmit;
    // With a limit of 100 two parts are expected; a limit of 0 turns the splitting off. The same
    // list runs under both, and the picture must not depend on the choice.
    for (auto [every, parts] : {std::pair{100, 2}, {0, 0}}) {
        device().setTrianglesPerSubmit(every);
        // Reset before each execution, so the counter covers this run alone.
        device().stats() = {};
        device().execute(list, globals);
        EXPECT_EQ(device().stats().partSubmits, parts) << every;
        EXPECT_EQ(pixelAt(device().readPixelsRGBA8(*a), 4, 2, 2), glm::ivec4(0, 255, 0, 255));
    }
    // The checks in the loop are EXPECT rather than ASSERT, so a failed one still lets execution
    // get to this line.
    device().setTrianglesPerSubmit(shipped);
}

// A full-screen draw's own override replaces its pass's blend, over the material's, for that draw
// alone: the next draw of the pass blends as the pass says again.
TEST_F(DeviceTest, FullScreenDrawsBlendAsTheirOwnOverrideSays) {
    RenderState over;
    over.depthWrite = false;
    over.depthTest = CompareFunc::Always;
    over.cull = CullMode::Off;
    // Adds the colour and scales what is there by the alpha, keeping the target's alpha.
    over.blend = {true, BlendFactor::One, BlendFactor::SrcAlpha, BlendFactor::Zero, BlendFactor::One};
    ShaderPtr fillOver = Shader::define({"Test/FillOver", {{"Fill", "test/fill.glsl", over}}});
    RenderStateOverride asIs;
    asIs.overrideBlend = true;
    asIs.blend = BlendState::opaque();
    RenderStateOverride additive;
    additive.overrideBlend = true;
    additive.blend = BlendState::additive();
    auto plain = Material::create(fillOver), writesAsIs = Material::create(fillOver);
    writesAsIs->stateOverride = asIs;
    for (const MaterialPtr& m : {plain, writesAsIs})
        m->setVector(colourId, vec4(0.25f, 0.5f, 0.125f, 0.5f));
    struct Case {
        const char* name;
        MaterialPtr material;
        RenderStateOverride draw;
        vec4 expected;  // over (1, 1, 1, 0.75)
    };
    // The order matters: the third case repeats the first right after a draw with an override, so
    // blend state that stuck would show there. In the last case the additive blend does not scale
    // the target, so red is 0.25 + 1 = 1.25, and alpha stays at 0.75.
    const Case cases[] = {
        {"the pass's blend", plain, {}, {0.75f, 1.0f, 0.625f, 0.75f}},
        {"written as it is", plain, asIs, {0.25f, 0.5f, 0.125f, 0.5f}},
        {"the pass's again after an override", plain, {}, {0.75f, 1.0f, 0.625f, 0.75f}},
        {"the material's override", writesAsIs, {}, {0.25f, 0.5f, 0.125f, 0.5f}},
        {"the draw's over the material's", writesAsIs, additive, {1.25f, 1.5f, 1.125f, 0.75f}},
    };
    const int n = int(std::size(cases));
    // A float format, because the additive case goes above 1 and an 8-bit target would clamp it.
    // Each case has two pixels of the row to itself.
    auto target =
        Texture::create({.name = "over", .format = TextureFormat::RGBA16F, .width = 2 * n, .height = 1});
    RenderTargetSetup s = RenderTargetSetup::to(target, nullptr, LoadAction::Clear);
    s.clearColour = vec4(1, 1, 1, 0.75f);
    CommandList list;
    list.setRenderTarget(s);
    for (int i = 0; i < n; ++i) {
        list.setViewport({2 * i, 0, 2, 1});
        list.drawFullScreen(cases[i].material, 0, nullptr, vec4(1, 1, 0, 0), cases[i].draw);
    }
    device().execute(list, globals);
    auto px = device().readPixelsFloat(*target);
    // Reads the second pixel of each pair: case 3 was drawn at x = 6 and 7 and is read at 7.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(px[std::size_t(2 * i + 1)][c], cases[i].expected[c], 1e-3f)
                << cases[i].name << ", channel " << c;
}

TEST_F(DeviceTest, WritesMultipleTargetsAndA3DSlice) {
    auto a = Texture::create({.name = "a", .width = 2, .height = 2});
    auto volume = Texture::create(
        {.name = "v", .dimension = TextureDimension::Tex3D, .width = 2, .height = 2, .depth = 4});
    material->enableKeyword("MRT");
    material->setVector(colourId, vec4(1, 0, 0.5f, 1));
    RenderTargetSetup s;
    // The three values are the texture, the mip, and the slice or face to attach. The volume is
    // written at slice 2 through the second output.
    s.colour[0] = {a, 0, 0};
    s.colour[1] = {volume, 0, 2};
    s.colourCount = 2;
    CommandList list;
    list.setRenderTarget(s);
    list.drawFullScreen(material, 0);
    device().execute(list, globals);
    EXPECT_EQ(pixelAt(device().readPixelsRGBA8(*a), 2, 0, 0), glm::ivec4(255, 0, 128, 255));
    // The second output is the colour with red and blue swapped, so (1, 0, 0.5, 1) arrives as
    // (0.5, 0, 1, 1).
    EXPECT_EQ(pixelAt(device().readPixelsRGBA8(*volume, 0, 2), 2, 1, 1), glm::ivec4(128, 0, 255, 255));
    // The neighbouring slice must stay untouched, which shows that the pass was attached to one
    // slice and not to the whole volume.
    EXPECT_EQ(pixelAt(device().readPixelsRGBA8(*volume, 0, 1), 2, 1, 1), glm::ivec4(0, 0, 0, 0));
}

TEST_F(DeviceTest, CubeFacesRenderAndAutoMipsFollowThem) {
    auto cube = Texture::create({.name = "cube",
                                 .dimension = TextureDimension::Cube,
                                 .format = TextureFormat::R11G11B10F,
                                 .width = 8,
                                 .mipmaps = true,
                                 .autoGenerateMips = true,
                                 .filter = FilterMode::Trilinear});
    // A side of 8 gives mips of 8, 4, 2 and 1. The reads below use mip 3, so the test stops here
    // if that mip does not exist.
    ASSERT_EQ(cube->mipCount(), 4);
    CommandList list;
    for (int face = 0; face < 6; ++face) {
        RenderTargetSetup s;
        s.colour[0] = {cube, 0, face};
        s.colourCount = 1;
        list.setRenderTarget(s);
        // The face number goes into red, so a face written to the wrong place gives itself away.
        // Values up to 5 need the float format.
        material->setVector(colourId, vec4(float(face), 1, 0, 1));
        list.drawFullScreen(material, 0);
        device().execute(list, globals);  // each face reads the value of its own time
        list.clear();
    }
    // Sampling the cube regenerates its mips; then the smallest mip holds each face's colour.
    list.generateMips(cube);
    device().execute(list, globals);
    for (int face = 0; face < 6; ++face) {
        // Mip 3 is a single pixel. Each face was filled with one colour, so averaging it down must
        // give that colour back, within the low precision of the packed format.
        auto px = device().readPixelsFloat(*cube, 3, face);
        EXPECT_NEAR(px[0].r, float(face), 0.05f) << "face " << face;
    }
}

TEST_F(DeviceTest, CopiesAMipOfOneTextureIntoAnother) {
    auto source = Texture::create({.name = "src", .width = 4, .height = 4});
    auto copy = Texture::create({.name = "dst", .width = 4, .height = 4});
    material->setVector(colourId, vec4(0, 1, 0, 1));
    CommandList list;
    list.setRenderTarget(source);
    list.drawFullScreen(material, 0);
    // Recorded between the draw that fills the source and the draw that reads the copy, so one
    // execution covers the whole chain in order.
    list.copyTexture(source, copy);
    // Sampling the copy through a second pass proves the copy is a real texture.
    auto shown = Texture::create({.name = "shown", .width = 4, .height = 4});
    auto sampler = Material::create(shader);
    sampler->enableKeyword("SAMPLE");
    // White leaves the sampled texel unchanged, so the green read at the end can have come from
    // the copy alone.
    sampler->setVector(colourId, vec4(1, 1, 1, 1));
    list.setRenderTarget(shown);
    list.drawFullScreen(sampler, 0, copy);
    device().execute(list, globals);
    EXPECT_EQ(pixelAt(device().readPixelsRGBA8(*shown), 4, 2, 2), glm::ivec4(0, 255, 0, 255));
}

// A small depth copy leaves nothing behind that clips a larger colour copy or read after it.
TEST_F(DeviceTest, ColourCopiesAndReadsAfterADepthCopyCoverTheirWholeSize) {
    auto depth = Texture::create({.name = "d", .format = TextureFormat::Depth32F, .width = 4, .height = 4});
    auto depthCopy =
        Texture::create({.name = "d2", .format = TextureFormat::Depth32F, .width = 4, .height = 4});
    auto source = Texture::create({.name = "src", .width = 16, .height = 16});
    auto copy = Texture::create({.name = "dst", .width = 16, .height = 16});
    material->setVector(colourId, vec4(0, 1, 0, 1));
    CommandList list;
    // A pass with depth and no colour target, there to give the depth copy defined contents.
    list.setRenderTarget(nullptr, depth, LoadAction::Clear);
    list.copyTexture(depth, depthCopy);
    list.setRenderTarget(source);
    list.drawFullScreen(material, 0);
    list.copyTexture(source, copy);
    device().execute(list, globals);
    const auto px = device().readPixelsRGBA8(*copy);
    // (12, 12) lies outside the 4 by 4 area of the depth copy and would be missing if that size
    // still applied. (1, 1) lies inside it and serves as the control.
    EXPECT_EQ(pixelAt(px, 16, 12, 12), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(px, 16, 1, 1), glm::ivec4(0, 255, 0, 255));
}

TEST_F(DeviceTest, CompileErrorNamesTheIncludedFileAndLine) {
    device().sources().add("test/broken_main.glsl",
                           "#version 300 es\nprecision highp float;\n#include \"test/broken_part.glsl\"\n"
                           "void main() {}\n");
    device().sources().add("test/broken_part.glsl",
                           "float ok() { return 1.0; }\nfloat bad() { return undefinedThing; }\n");
    auto broken = Shader::define({"Test/Broken", {{"P", "test/broken_main.glsl", {}}}});
    // The empty braces ask for the variant with no keywords. Failure is reported by the return
    // value, with the compiler's text left in lastError.
    EXPECT_FALSE(device().warm(*broken, 0, {}));
    EXPECT_NE(device().lastError().find("test/broken_part.glsl:2"), std::string::npos)
        << device().lastError();
}

}  // namespace
}  // namespace engine
