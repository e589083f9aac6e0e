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

    bool atLeast(int wantMajor, int wantMinor) const {
        return major > wantMajor || (major == wantMajor && minor >= wantMinor);
    }
};

/// Reads the current context. Needs a context current on this thread.
GpuContextInfo queryContextInfo();

}  // namespace engine
