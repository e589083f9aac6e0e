/*
 * Asks the current OpenGL ES context for its names, version and size limits and hands them back in
 * one value. The version numbers must be filled in before float render targets are judged, because
 * atLeast reads them. Each size limit is the tightest of three driver maxima on its axis.
 */
#include "engine/gpu/context_info.h"

#include <GLES3/gl31.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

std::string readString(GLenum name) {
    // glGetString returns null on an error; that becomes an empty string, because a std::string
    // cannot be built from a null pointer.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool hasExtension(const char* wanted) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (name && std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0) return true;
    }
    return false;
}

}  // namespace

GpuContextInfo queryContextInfo() {
    GpuContextInfo info;
    info.version = readString(GL_VERSION);
    info.renderer = readString(GL_RENDERER);
    info.vendor = readString(GL_VENDOR);
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    info.major = major;
    info.minor = minor;
    // Float render targets are core from 3.2; before that they need the extension.
    info.floatColourBuffers = info.atLeast(3, 2) || hasExtension("GL_EXT_color_buffer_float");
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // With textures up to 16384, render buffers up to 8192 and a viewport of 16384, the limit is
    // 8192.
    info.largestWidth = std::min({texture, renderbuffer, viewport[0]});
    info.largestHeight = std::min({texture, renderbuffer, viewport[1]});
    return info;
}

std::string tooLargeMessage(int width, int height, int largestWidth, int largestHeight) {
    return fmt::format("the size {}x{} is larger than this device can draw (at most {}x{})", width, height,
                       largestWidth, largestHeight);
}

}  // namespace engine
