/*
 * Builds a GL ES context on EGL with no window. Creation runs in a fixed order: display, API,
 * config, context, optional pbuffer, then making the context current so that its limits can be
 * queried. The EGL handles gather in a local struct and move into the object once the context is
 * current; from then on the destructor releases them. A missing pbuffer is not a failure: the
 * context is then bound without a surface and reports a size of 0x0.
 */
#include "engine/host/offscreen_context.h"

#include "engine/gpu/context_info.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace engine {

// Defined here so that the header needs no EGL includes. The destructor has to stay in this file
// as well, because unique_ptr needs the complete type to delete it.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// Matches whole names in a space-separated list: "EGL_EXT_platform" is not found in
// "EGL_EXT_platform_base", since the character after the match is neither a space nor the end. The
// list is null when EGL has no client extensions to report.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Returns a display that is already initialised, or EGL_NO_DISPLAY. If the surfaceless platform is
// advertised but does not start, control falls through to the default display.
EGLDisplay openDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Prefer a display that needs no window system: Mesa's surfaceless or device platforms.
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        // Extension functions are looked up at run time, as the EGL library need not export them
        // for linking.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(ivec2 size, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<OffscreenContext> {
        if (error) *error = why;
        return nullptr;
    };
    auto egl = std::make_unique<Egl>();
    egl->display = openDisplay();
    if (egl->display == EGL_NO_DISPLAY) return fail("no EGL display");
    // eglCreateContext() makes a context for the API bound on the calling thread, so this comes
    // before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind GL ES");

    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig() succeeds even when nothing matches, hence the separate check on count.
    bool haveConfig = eglChooseConfig(egl->display, configAttribs, &config, 1, &count) && count > 0;
    if (!haveConfig) {
        // The second try gives up the colour and depth sizes and the pbuffer. A config without
        // pbuffer support just leaves the surface missing below.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        haveConfig = eglChooseConfig(egl->display, anyAttribs, &config, 1, &count) && count > 0;
    }
    if (!haveConfig) return fail("no EGL config for GL ES 3");

    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (egl->context == EGL_NO_CONTEXT) return fail("cannot create a GL ES 3.1 context");

    const EGLint pbufferAttribs[] = {EGL_WIDTH, size.x, EGL_HEIGHT, size.y, EGL_NONE};
    egl->surface = eglCreatePbufferSurface(egl->display, config, pbufferAttribs);
    auto context = std::unique_ptr<OffscreenContext>(new OffscreenContext());
    context->size_ = egl->surface != EGL_NO_SURFACE ? size : ivec2(0, 0);
    // With no surface this works where the driver can bind a context without one, and fails
    // otherwise.
    if (!eglMakeCurrent(egl->display, egl->surface, egl->surface, egl->context))
        return fail("cannot make the GL ES context current");
    // From here the destructor owns the handles, so the refusal below also tears down the context.
    context->egl_ = std::move(egl);
    // Everything is drawn into textures of this size, so one the device cannot make is refused
    // here, before any target comes out incomplete.
    const GpuContextInfo info = queryContextInfo();
    if (!info.canDraw(size.x, size.y)) {
        if (error) *error = tooLargeMessage(size.x, size.y, info.largestWidth, info.largestHeight);
        return nullptr;
    }
    return context;
}

OffscreenContext::~OffscreenContext() {
    if (!egl_) return;
    // Unbind first: EGL puts off destroying a context or surface that is still current. The
    // display goes last because the other calls need it.
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
    eglDestroyContext(egl_->display, egl_->context);
    eglTerminate(egl_->display);
}

// Binds for the calling thread. The surface may be EGL_NO_SURFACE, and then there is no default
// framebuffer to draw to.
void OffscreenContext::makeCurrent() {
    eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
}

}  // namespace engine
