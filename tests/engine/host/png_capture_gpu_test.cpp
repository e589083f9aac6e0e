/*
 * Sends pixels to PNG files on disk through writePng and captureFramebufferPng, then reads them
 * back with stb_image and compares size and content. The files share one folder under the system's
 * temporary directory and stay there between runs, so the capture test deletes its old file first.
 * That test also needs a real OpenGL window, opened hidden; the writePng tests work from plain
 * byte vectors.
 */
#include "engine/host/png_capture.h"
#include "engine/host/window.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Asks stb_image for four channels whatever the file holds, so the copy is width * height * 4
// bytes. A failed load leaves rgba empty, which makes a pixel comparison fail.
DecodedPng decode(const std::filesystem::path& file) {
    DecodedPng png;
    int channels = 0;
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> data(
        stbi_load(file.c_str(), &png.width, &png.height, &channels, 4), stbi_image_free);
    if (data) png.rgba.assign(data.get(), data.get() + png.width * png.height * 4);
    return png;
}

std::filesystem::path tempFile(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / "korvath-host-tests";
    std::filesystem::create_directories(folder);
    return folder / name;
}

TEST(WritePng, KeepsPixelsWithTheTopRowFirstInTheFile) {
    // 3 x 2: red, green, blue above white, black, half-transparent grey.
    const std::vector<std::uint8_t> top = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    const std::vector<std::uint8_t> bottom = {255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};
    std::vector<std::uint8_t> topFirst = top;
    topFirst.insert(topFirst.end(), bottom.begin(), bottom.end());
    std::vector<std::uint8_t> bottomFirst = bottom;
    bottomFirst.insert(bottomFirst.end(), top.begin(), top.end());

    struct Case {
        RowOrder order;
        const std::vector<std::uint8_t>& pixels;
    };
    for (Case c : {Case{RowOrder::TopFirst, topFirst}, Case{RowOrder::BottomFirst, bottomFirst}}) {
        auto file = tempFile("known.png");
        ASSERT_TRUE(writePng(file, {3, 2}, c.pixels, c.order));
        DecodedPng png = decode(file);
        EXPECT_EQ(png.width, 3);
        EXPECT_EQ(png.height, 2);
        // stb_image returns the top row first, so both row orders must decode to topFirst.
        EXPECT_EQ(png.rgba, topFirst) << (c.order == RowOrder::TopFirst ? "top" : "bottom") << " first";
    }
}

TEST(WritePng, ReportsFailure) {
    std::vector<std::uint8_t> pixels(2 * 2 * 4, 0);
    // The buffer has 16 bytes, while 3 x 2 pixels of 4 bytes need 24.
    EXPECT_FALSE(writePng(tempFile("short.png"), {3, 2}, pixels)) << "size does not match";
    EXPECT_FALSE(writePng(tempFile("none") / "missing" / "x.png", {2, 2}, pixels)) << "folder does not exist";
}

TEST(CaptureFramebufferPng, WritesTheWindowAtItsDrawableSize) {
    auto opened = Window::open({.width = 320, .height = 200, .hidden = true});
    ASSERT_TRUE(opened.window) << opened.error << ": " << opened.detail;
    ivec2 size = opened.window->drawableSize();
    auto file = tempFile("window.png");
    std::filesystem::remove(file);
    // The call takes no window, so the one opened above must still be alive here.
    ASSERT_TRUE(captureFramebufferPng(file, size));
    DecodedPng png = decode(file);
    EXPECT_EQ(png.width, size.x);
    EXPECT_EQ(png.height, size.y);
    EXPECT_EQ(size, ivec2(320, 200));
}

}  // namespace
}  // namespace engine
