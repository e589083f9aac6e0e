#pragma once

#include <string>

namespace engine {

/// What the current OpenGL ES context offers, read once after it is made.
struct GpuContextInfo {
    std::string version;   // the driver's version string, e.g. "OpenGL ES 3.2 Mesa 22.3.6"
    std::string renderer;  // the device's name as the driver gives it
    std::string vendor;
    int major = 0;
    int minor = 0;
    bool floatColourBuffers = false;  // 16- and 32-bit float textures can be render targets
    /// Pixels along each side of the largest picture the device can draw: the least of its
    /// largest texture, render buffer and viewport.
    int largestWidth = 0;
    int largestHeight = 0;

    bool atLeast(int wantMajor, int wantMinor) const {
        return major > wantMajor || (major == wantMajor && minor >= wantMinor);
    }
    bool canDraw(int width, int height) const { return width <= largestWidth && height <= largestHeight; }
};

/// Reads the current context. Needs a context current on this thread.
GpuContextInfo queryContextInfo();

/// The one line for a picture of width x height that the device cannot draw, naming the largest
/// it can.
std::string tooLargeMessage(int width, int height, int largestWidth, int largestHeight);

}  // namespace engine
