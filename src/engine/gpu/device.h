#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/pass_timer.h"
#include "engine/gpu/property_sheet.h"
#include "engine/gpu/shader_sources.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// What the device can do; queried once at start-up.
struct DeviceCaps {
    int maxColourAttachments = 4;
    int maxTextureSize = 4096;
    bool colourBufferFloat = false;  // float formats are renderable
    bool copyTexture = true;         // framebuffer blits between equal formats
    bool floatLinearFilter = false;
    float maxAnisotropy = 1.0f;  // 1 without anisotropic filtering
    /// Triangles after which the work drawn into one target is handed to the rasteriser before
    /// the target changes; 0 leaves it to the driver. A software rasteriser bins every draw on
    /// the thread that issues it and shades only what it was handed, so a long pass handed over
    /// in parts is shaded on the other cores while the rest is binned. A GPU's own front end
    /// already runs ahead; a phone's, which keeps a target's tiles on chip, would store and
    /// reload them at every hand-over, so it stays 0 there.
    int trianglesPerSubmit = 0;
    /// A rasteriser that shades each `tileSize`-pixel square tile of a target on one of its
    /// `tileThreads` threads, as a software one does; both 0 where the tiles are not known. A
    /// target of fewer tiles than threads leaves the rest idle, so the costliest small pictures
    /// (the clouds' march) are laid out over more tiles there (BandLayout).
    int tileSize = 0;
    int tileThreads = 0;
    std::string renderer;
    std::string version;
};

/// Per-frame counters, reset by the caller.
struct DeviceStats {
    int drawCalls = 0;
    int fullScreenDraws = 0;
    int programSwitches = 0;
    int shaderCompiles = 0;
    int partSubmits = 0;         // hand-overs within one target (see DeviceCaps::trianglesPerSubmit)
    std::int64_t triangles = 0;  // submitted, every instance counted; a full-screen draw is one
};

/// Executes command lists on the current GL ES context. Owns the program cache (one program per
/// shader pass and keyword variant), framebuffer objects and the full-screen triangle.
class Device {
  public:
    /// Needs a current GL ES 3.1 context.
    explicit Device(ShaderSources sources);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceCaps& caps() const { return caps_; }
    DeviceStats& stats() { return stats_; }
    ShaderSources& sources() { return sources_; }

    /// Runs the commands in order; global commands write into `globals`.
    void execute(const CommandList& list, ShaderGlobals& globals);
    /// Size of the default framebuffer, for targets that are the screen.
    void setScreenSize(ivec2 size) { screenSize_ = size; }
    ivec2 screenSize() const { return screenSize_; }
    /// Caps the anisotropic taps of every texture (each asks for its own in its description);
    /// textures pick the new cap up the next time they are sampled.
    void setAnisotropyLimit(int limit);
    /// See DeviceCaps::trianglesPerSubmit; the device picks it for the renderer it finds.
    void setTrianglesPerSubmit(int triangles) { caps_.trianglesPerSubmit = std::max(triangles, 0); }
    /// See DeviceCaps::tileSize; the device picks them for the renderer it finds.
    void setTiling(int tileSize, int threads) {
        caps_.tileSize = std::max(tileSize, 0);
        caps_.tileThreads = std::max(threads, 0);
    }

    /// Compiles a pass variant ahead of use (loading screens). The variant is the keywords of
    /// `keywords` that the pass declares. False (and an error logged with file and line) when it
    /// does not compile or link.
    bool warm(const Shader& shader, int pass, const KeywordSet& keywords);
    /// Compile errors of the most recent failed build, mapped to file and line.
    const std::string& lastError() const { return lastError_; }

    /// Reads pixels of a texture's mip and layer (a cube face or slice), bottom row first.
    std::vector<std::uint8_t> readPixelsRGBA8(const Texture& texture, int mip = 0, int layer = 0);
    std::vector<vec4> readPixelsFloat(const Texture& texture, int mip = 0, int layer = 0);
    /// Reads the default framebuffer, bottom row first.
    std::vector<std::uint8_t> readScreenRGBA8();
    /// Waits until the GPU has finished (for timing and readback).
    void finish();
    /// Times every profiling label into `timer` (null stops it); see PassTimer for the cost.
    void setPassTimer(PassTimer* timer) { passTimer_ = timer; }

    struct Impl;

  private:
    ShaderSources sources_;
    DeviceCaps caps_;
    DeviceStats stats_;
    ivec2 screenSize_{1, 1};
    int anisotropyLimit_ = 16;
    unsigned samplingEpoch_ = 1;
    std::string lastError_;
    PassTimer* passTimer_ = nullptr;
    std::uint32_t generation_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
