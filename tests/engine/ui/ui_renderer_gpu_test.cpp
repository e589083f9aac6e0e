/*
 * Draws a small canvas through the real renderer and checks the pixels read back. Widgets become a
 * draw list, the list is drawn into a texture cleared to blue, and the texture returns as RGBA
 * bytes. Blue has no red in it, so red in a pixel comes from the widgets.
 */
#include "../gpu/gl_test_context.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

class UiRendererTest : public UiTest {
  protected:
    // The base constructor has already made the canvas. Matching its reference size to the screen
    // keeps one unit equal to one pixel, so widget positions double as pixel coordinates.
    UiRendererTest() {
        setScreen(kWidth, kHeight);
        canvas->referenceResolution = vec2(kWidth, kHeight);
    }

    /// Draws the canvas over a blue background and reads it back, bottom row first.
    std::vector<std::uint8_t> drawOverBlue() {
        auto& gl = test::GlTestContext::get();
        Renderer renderer(gl.device.get());
        UiRenderer uiRenderer(renderer);
        TextureDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        TexturePtr target = Texture::create(desc);
        RenderTargetSetup setup = RenderTargetSetup::to(target, nullptr, LoadAction::Clear);
        setup.clearColour = vec4(0, 0, 1, 1);
        // The list must be rebuilt after the widgets are set up, since draw() takes what
        // ui.drawList() holds.
        ui.buildDrawList();
        uiRenderer.draw(ui.drawList(), {kWidth, kHeight}, setup);
        return gl.device->readPixelsRGBA8(*target);
    }

    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;
};

TEST_F(UiRendererTest, PanelsBlendOverTheImageAndTextLeavesInk) {
    panel("Solid", {0, 0}, {32, 64}).getComponent<UiImage>()->colour = Colour(1, 0, 0, 1);
    panel("Glass", {32, 0}, {32, 64}).getComponent<UiImage>()->colour = Colour(0, 0, 0, 0.5f);
    Object& label = widget("Label", {64, 0}, {64, 64});
    UiText& text = label.addComponent<UiText>();
    text.text = "<color=#ffffff>88</color>";
    text.fontSize = 40;

    const auto pixels = drawOverBlue();
    EXPECT_EQ(test::pixelAt(pixels, kWidth, 16, 32), glm::ivec4(255, 0, 0, 255));
    // Pixel 48 is the middle of the glass panel, which spans 32 to 64. Blue becomes 255 * (1 -
    // 0.5), about 128.
    const glm::ivec4 glass = test::pixelAt(pixels, kWidth, 48, 32);
    EXPECT_NEAR(glass.b, 128, 2) << "half-transparent black halves the blue";
    EXPECT_EQ(glass.r, 0);

    int ink = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 64; x < kWidth; ++x)
            ink += test::pixelAt(pixels, kWidth, x, y).r > 200 ? 1 : 0;
    EXPECT_GT(ink, 60) << "the digits are drawn in white";
    EXPECT_LT(ink, 64 * 64 / 2) << "and are glyphs, not a filled box";
}

}  // namespace
}  // namespace engine::testing
