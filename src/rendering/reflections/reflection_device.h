#pragma once

namespace Korvath {

/// How the renderer draws opaque surfaces. Ours is forward only; the other modes exist so that the
/// reflections' choice of G-buffer can be stated (and tested) for every renderer.
enum class RenderingMode { Forward, ForwardPlus, Deferred };

/// What the reflections need to know about the device and the renderer that the engine does not
/// expose per frame. One instance for the process; the reflection pass refreshes the render-target
/// count from the device it draws with, and the app sets the debug flag while a debug overlay is
/// open.
struct ReflectionDevice {
    /// Simultaneous colour targets the device can draw into (OpenGL ES 3 guarantees four).
    int maxRenderTargets = 4;
    /// True on OpenGL and OpenGL ES devices, which is all our engine runs on.
    bool isGl = true;
    RenderingMode renderingMode = RenderingMode::Forward;
    /// A rendering-debug overlay is open.
    bool debugInterfaceOpen = false;
    /// Linear colour space: albedo is kept in an sRGB target.
    bool linearColourSpace = true;
    /// The camera's depth attachment is an ordinary texture that other passes may attach with
    /// their own colour targets. Where it is not, a GL device draws the G-buffer's depth anew.
    bool sharesCameraDepth = true;
    /// 16-bit float targets are renderable (else 8-bit normals).
    bool floatTargets = true;

    static ReflectionDevice& get() {
        static ReflectionDevice device;
        return device;
    }
};

}  // namespace Korvath
