/*
 * Plays back command lists through OpenGL ES, turning textures, meshes and shaders into GL objects
 * the first time they are used. Control enters at Device::execute, which sends each command to
 * Impl; a draw there finds its program variant, applies render state, binds values, uploads the
 * mesh and issues the GL call. Programs and framebuffers are cached by key, and the last applied
 * state is remembered so that equal state costs nothing. These caches mirror one GL context, so
 * calls need that context current, and code that changes GL state behind them must mark the mirror
 * stale. Drawing into a texture only flags its mips, which are rebuilt when it is next bound for
 * sampling.
 */
#include "engine/gpu/device.h"

#include "engine/gpu/gl_generation.h"
#include "engine/gpu/gpu_resources.h"

#include "engine/core/log.h"

#include <GLES3/gl31.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

namespace engine {
namespace {

// GL_EXT_texture_filter_anisotropic, not in the core headers.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;

// The three enums GL wants for a texture: internal is how the driver stores it, while format and
// type describe the pixel data handed over in an upload.
struct GlFormat {
    GLenum internal, format, type;
};

// Float formats take GL_FLOAT data whatever their stored width, so the driver narrows RGBA16F on
// upload. R11G11B10F takes three floats a texel and not four. A new TextureFormat needs a case
// here, or it is stored as RGBA8 by the fallback after the switch.
GlFormat glFormat(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA8:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::SRGB8_A8:
            return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::RGBA16F:
            return {GL_RGBA16F, GL_RGBA, GL_FLOAT};
        case TextureFormat::RGBA32F:
            return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
        case TextureFormat::R11G11B10F:
            return {GL_R11F_G11F_B10F, GL_RGB, GL_FLOAT};
        case TextureFormat::R8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::R16F:
            return {GL_R16F, GL_RED, GL_FLOAT};
        case TextureFormat::R32F:
            return {GL_R32F, GL_RED, GL_FLOAT};
        case TextureFormat::RG16F:
            return {GL_RG16F, GL_RG, GL_FLOAT};
        case TextureFormat::RG8:
            return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
        case TextureFormat::Depth24:
            return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
        case TextureFormat::Depth32F:
            return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
        case TextureFormat::Depth24Stencil8:
            return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

GLenum glTarget(TextureDimension d) {
    switch (d) {
        case TextureDimension::Tex2D:
            return GL_TEXTURE_2D;
        case TextureDimension::Tex3D:
            return GL_TEXTURE_3D;
        case TextureDimension::Cube:
            return GL_TEXTURE_CUBE_MAP;
        case TextureDimension::Tex2DArray:
            return GL_TEXTURE_2D_ARRAY;
    }
    return GL_TEXTURE_2D;
}

GLenum glBlend(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColour:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColour:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColour:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColour:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum glCompare(CompareFunc c) {
    switch (c) {
        case CompareFunc::Never:
            return GL_NEVER;
        case CompareFunc::Less:
            return GL_LESS;
        case CompareFunc::LessEqual:
            return GL_LEQUAL;
        case CompareFunc::Equal:
            return GL_EQUAL;
        case CompareFunc::GreaterEqual:
            return GL_GEQUAL;
        case CompareFunc::Greater:
            return GL_GREATER;
        case CompareFunc::NotEqual:
            return GL_NOTEQUAL;
        case CompareFunc::Always:
            return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

// One active uniform of a linked program, as resolveUniforms found it. size is the array length GL
// reports, 1 for a plain uniform, and setUniform uses it to cap array uploads.
struct Uniform {
    PropertyId id;
    GLint location;
    GLenum type;
    GLint size;
    int unit;  // texture unit for samplers, else -1
};

// A cached build result, kept for failures too. A compile failure leaves id at 0, while a link
// failure leaves a real id with ok false, so cleanup tests id and drawing tests ok.
struct Program {
    GLuint id = 0;
    bool ok = false;
    std::vector<Uniform> uniforms;
};

// Names one compiled variant: a shader, a pass and the keywords switched on. Shaders compare by
// address, so two Shader objects made from the same files build their own programs. The keywords
// must come in sorted order, which program() ensures, or one set would yield several keys.
struct ProgramKey {
    const Shader* shader;
    int pass;
    std::vector<PropertyId> keywords;
    bool operator<(const ProgramKey& o) const {
        if (shader != o.shader) return shader < o.shader;
        if (pass != o.pass) return pass < o.pass;
        return keywords < o.keywords;
    }
};

/// A framebuffer's attachments: texture serial, mip and layer of each colour slot, then of the
/// depth. Serials are never reused, so a deleted texture's framebuffer matches no later target.
using FramebufferKey = std::array<std::uint64_t, 3 * (kMaxColourAttachments + 1)>;

struct Framebuffer {
    GLuint name = 0;
    // Filled without gaps, colours first and then depth if there is one, so the depth has no fixed
    // index. The pointers are weak so that this cache does not keep a deleted texture alive.
    std::array<std::weak_ptr<Texture>, kMaxColourAttachments + 1> attachments;
    int attachmentCount = 0;
    /// A framebuffer keeps its attachments' storage alive after their textures are deleted, so it
    /// goes with the first of them.
    bool orphaned() const {
        for (int i = 0; i < attachmentCount; ++i)
            if (attachments[std::size_t(i)].expired()) return true;
        return false;
    }
};

// Decides which uniforms get a texture unit. A sampler type not listed here keeps unit -1 and
// setUniform then ignores it, so supporting a new one means extending this test, defaultFor and
// fits together.
bool isSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_3D ||
           type == GL_SAMPLER_2D_ARRAY || type == GL_SAMPLER_2D_SHADOW;
}

}  // namespace

// Holds the GL side of a Device: the caches, the fallback textures and the record of what state
// and target are in force. It reads the device's limits and sampling settings and writes its
// statistics and last error.
struct Device::Impl {
    Device& device;
    std::map<ProgramKey, Program> programs;
    // Declared keywords of each pass file, parsed once.
    std::map<std::pair<const Shader*, int>, std::vector<PropertyId>> passKeywords;
    std::map<FramebufferKey, Framebuffer> framebuffers;
    std::uint64_t deletionsSeen = 0;  // Texture::glDeletions() at the last look for orphans
    // Bound for full-screen draws, which read no vertex buffers. It has no attribute arrays
    // enabled, so nothing left over from a mesh is fetched.
    GLuint emptyVao = 0;
    // Two framebuffers whose attachments are swapped for each copy or read, apart from the cached
    // ones used for drawing.
    GLuint readFbo = 0, drawFbo = 0;
    TexturePtr white2D, black2D, blackCube, black3D, black2DArray, shadowDefault;
    RenderState currentState;
    // False when the masks in GL may differ from currentState, as at the start and after clear.
    // applyState then sends the whole state, even if it equals the last one.
    bool stateKnown = false;
    // Holds only colour textures attached at mip 0. releaseTargets flags their smaller mips as out
    // of date once drawing moves elsewhere.
    std::vector<TexturePtr> boundTargets;  // attachments of the current target
    PropertyId objectToWorld{"_ObjectToWorld"}, worldToObject{"_WorldToObject"};
    PropertyId blitTexture{"_BlitTexture"}, blitScaleBias{"_BlitScaleBias"};
    PropertyId instancing{"INSTANCING_ON"};

    // Runs while the Device constructor is still at work, before its caps are read, so nothing
    // here may depend on caps_. The tally has been reset just before and is counted up from zero.
    explicit Impl(Device& d) : device(d) {
        glGenVertexArrays(1, &emptyVao);
        glGenFramebuffers(1, &readFbo);
        glGenFramebuffers(1, &drawFbo);
        gpuResourceTally().vertexArrays += 1;
        gpuResourceTally().framebuffers += 2;
        // Front faces wind clockwise as seen, the convention of a left-handed space.
        glFrontFace(GL_CW);
        white2D = Texture::solid(vec4(1));
        black2D = Texture::solid(vec4(0, 0, 0, 1));
        blackCube = makeDefault(TextureDimension::Cube, TextureFormat::RGBA8);
        black3D = makeDefault(TextureDimension::Tex3D, TextureFormat::RGBA8);
        black2DArray = makeDefault(TextureDimension::Tex2DArray, TextureFormat::RGBA8);
        TextureDesc sd;
        sd.name = "no shadow";
        sd.format = TextureFormat::Depth32F;
        sd.depthCompare = true;
        shadowDefault = Texture::create(sd);
        // The shadow sampler compares with less-or-equal against this stored depth of 1. A
        // reference of 0.7 passes, as does any other up to 1, so a shader given no shadow map sees
        // everything as lit.
        float one = 1.0f;
        shadowDefault->setPixels(std::span<const float>(&one, 1));
    }
    ~Impl() {
        GpuResourceCounts& tally = gpuResourceTally();
        // Entries with id 0 never got past compiling and were not counted. Programs that failed to
        // link do have an id and are deleted here with the rest.
        for (auto& [key, p] : programs)
            if (p.id) {
                glDeleteProgram(p.id);
                tally.programs--;
            }
        for (auto& [key, fbo] : framebuffers) {
            glDeleteFramebuffers(1, &fbo.name);
            tally.framebuffers--;
        }
        glDeleteFramebuffers(1, &readFbo);
        glDeleteFramebuffers(1, &drawFbo);
        glDeleteVertexArrays(1, &emptyVao);
        tally.framebuffers -= 2;
        tally.vertexArrays -= 1;
    }

    static TexturePtr makeDefault(TextureDimension dim, TextureFormat format) {
        TextureDesc d;
        d.name = "default";
        d.dimension = dim;
        d.format = format;
        auto t = Texture::create(d);
        std::uint8_t black[4] = {0, 0, 0, 255};
        int layers = dim == TextureDimension::Cube ? 6 : 1;
        for (int l = 0; l < layers; ++l)
            t->setPixels(std::span<const std::uint8_t>(black, 4), 0, l);
        return t;
    }

    // --- Textures -------------------------------------------------------------------------------

    void realise(Texture& t) {
        const TextureDesc& d = t.desc();
        GLenum target = glTarget(d.dimension);
        // Name 0 means the texture has no GL object yet. glTexStorage fixes the size, format and
        // mip count for good, so this branch runs once per GL object, and later changes reach it
        // only as pixels or sampling parameters.
        if (t.glName() == 0) {
            GLuint name = 0;
            glGenTextures(1, &name);
            t.setGlName(name);
            glBindTexture(target, name);
            GlFormat f = glFormat(d.format);
            int mips = t.mipCount();
            if (target == GL_TEXTURE_3D || target == GL_TEXTURE_2D_ARRAY)
                glTexStorage3D(target, mips, f.internal, d.width, d.height, d.depth);
            else
                glTexStorage2D(target, mips, f.internal, d.width, d.height);
            t.samplingDirty = true;
        } else {
            // Both branches leave the texture bound to its target on whichever unit is active.
            // upload, applySampling and glGenerateMipmap work on that binding, and it displaces
            // what the unit held before.
            glBindTexture(target, t.glName());
        }
        if (!t.pendingUploads().empty()) upload(t, target);
        // The epoch test catches a device-wide change such as a new anisotropy limit. Each texture
        // notices it when next used, so no list of live textures is needed.
        if (t.samplingDirty || t.samplingEpoch != device.samplingEpoch_) applySampling(t, target);
    }

    // Sends the queued pixels to the texture that realise has just bound, then empties the queue.
    // Each entry replaces a whole mip of one face or layer, or of the full volume when its layer
    // is negative.
    void upload(Texture& t, GLenum target) {
        GlFormat f = glFormat(t.desc().format);
        // Rows are packed without padding. An R8 image 3 pixels wide has rows of 3 bytes, but GL's
        // default alignment of 4 would step 4 bytes a row and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (auto& p : t.pendingUploads()) {
            ivec2 s = t.mipSize(p.mip);
            GLenum type = p.floats ? GL_FLOAT : f.type;
            if (t.desc().format == TextureFormat::Depth24 && !p.floats) type = GL_UNSIGNED_INT;
            if (target == GL_TEXTURE_CUBE_MAP)
                glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(p.layer), p.mip, 0, 0,
                                s.x, s.y, f.format, type, p.bytes.data());
            else if (target == GL_TEXTURE_3D || target == GL_TEXTURE_2D_ARRAY) {
                // A 3D texture gets shallower with each mip, while an array keeps all its layers.
                // A depth of 16 at mip 2 is 16 >> 2 = 4 slices for a volume but still 16 for an
                // array; the maximum stops the count from reaching 0.
                int depth = std::max(1, t.desc().depth >> (target == GL_TEXTURE_3D ? p.mip : 0));
                if (p.layer < 0)
                    glTexSubImage3D(target, p.mip, 0, 0, 0, s.x, s.y, depth, f.format, type, p.bytes.data());
                else
                    glTexSubImage3D(target, p.mip, 0, 0, p.layer, s.x, s.y, 1, f.format, type,
                                    p.bytes.data());
            } else
                glTexSubImage2D(GL_TEXTURE_2D, p.mip, 0, 0, s.x, s.y, f.format, type, p.bytes.data());
        }
        // Looked up before the queue is emptied. The mips are generated after all uploads, so with
        // autoGenerateMips on, smaller mips supplied together with mip 0 are overwritten; a
        // texture that brings its own mips needs that flag off.
        bool hadMip0 = false;
        for (auto& p : t.pendingUploads())
            hadMip0 |= p.mip == 0;
        t.pendingUploads().clear();
        if (hadMip0 && t.desc().mipmaps && t.desc().autoGenerateMips) glGenerateMipmap(target);
    }

    // Writes the filter, wrap and comparison settings to the bound texture and records that they
    // are current. It must run after realise has bound the texture, as glTexParameter acts on the
    // binding and not on a name.
    void applySampling(Texture& t, GLenum target) {
        const TextureDesc& d = t.desc();
        bool mips = t.mipCount() > 1;
        GLint mag = d.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // Without mips the minifying filter must not be a mipmap one, so it starts equal to the
        // magnifying filter. With mips, Point stays nearest throughout, Bilinear picks the nearest
        // mip, and any other mode blends between two mips.
        GLint min = mag;
        if (mips)
            min = d.filter == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
                  : d.filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                     : GL_LINEAR_MIPMAP_LINEAR;
        // OpenGL ES treats a depth texture read without comparison as incomplete unless both
        // filters are nearest, and then samples from it give black instead of depth.
        if (isDepthFormat(d.format) && !d.depthCompare) min = mag = GL_NEAREST;
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = d.wrap == WrapMode::Repeat   ? GL_REPEAT
                     : d.wrap == WrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                  : GL_CLAMP_TO_EDGE;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
        // Stops sampling at the last mip the texture has.
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, t.mipCount() - 1);
        if (device.caps_.maxAnisotropy > 1.0f) {
            // The smallest of three limits wins: a texture asking for 16 taps under a device
            // setting of 8 on hardware that allows 16 gets 8. Requests below 1 are raised to 1,
            // the least the extension accepts, and textures without mips stay at 1.
            float taps = std::min({float(std::max(d.anisotropy, 1)),
                                   float(std::max(device.anisotropyLimit_, 1)), device.caps_.maxAnisotropy});
            glTexParameterf(target, kTextureMaxAnisotropy, mips ? taps : 1.0f);
        }
        if (d.depthCompare) {
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        t.samplingDirty = false;
        t.samplingEpoch = device.samplingEpoch_;
    }

    // Selects the unit before realise so that the texture lands on it. Mips flagged after
    // rendering are rebuilt here, on first use, so a target drawn several times between samples
    // pays for them once.
    void bindForSampling(Texture& t, int unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        realise(t);
        if (t.mipsDirty && t.mipCount() > 1) {
            glGenerateMipmap(glTarget(t.dimension()));
            t.mipsDirty = false;
        }
    }

    // --- Render targets -------------------------------------------------------------------------

    void attach(GLenum point, const AttachmentRef& a) {
        Texture& t = *a.texture;
        realise(t);
        switch (t.dimension()) {
            case TextureDimension::Tex2D:
                glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, t.glName(), a.mip);
                break;
            case TextureDimension::Cube:
                glFramebufferTexture2D(GL_FRAMEBUFFER, point,
                                       GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(a.layer),
                                       t.glName(), a.mip);
                break;
            case TextureDimension::Tex3D:
            case TextureDimension::Tex2DArray:
                glFramebufferTextureLayer(GL_FRAMEBUFFER, point, t.glName(), a.mip, a.layer);
                break;
        }
    }

    // Finds or builds the framebuffer for a set of attachments and leaves it bound. The key is
    // made from texture serials, mips and layers, so the same set in the same slots reuses one
    // object, and another mip of the same texture gets its own.
    GLuint framebufferFor(const RenderTargetSetup& s) {
        FramebufferKey key{};
        std::size_t at = 0;
        auto addKey = [&](const AttachmentRef& a) {
            if (a.texture) {
                // Realised on cache hits as well, so pixels still waiting for upload reach the
                // texture before it is drawn into and do not overwrite the drawing later.
                realise(*a.texture);
                key[at] = a.texture->serial();
                key[at + 1] = unsigned(a.mip);
                key[at + 2] = unsigned(a.layer);
            }
            at += 3;
        };
        for (int i = 0; i < s.colourCount; ++i)
            addKey(s.colour[static_cast<std::size_t>(i)]);
        // The depth entry sits at a fixed place whatever the number of colours. With one colour,
        // entries 0 to 2 describe it, the slots between stay 0, and depth still starts at three
        // times kMaxColourAttachments, so a depth can never be mistaken for a colour.
        at = 3 * kMaxColourAttachments;
        addKey(s.depth);
        auto it = framebuffers.find(key);
        if (it != framebuffers.end()) {
            glBindFramebuffer(GL_FRAMEBUFFER, it->second.name);
            return it->second.name;
        }
        Framebuffer made;
        glGenFramebuffers(1, &made.name);
        gpuResourceTally().framebuffers++;
        glBindFramebuffer(GL_FRAMEBUFFER, made.name);
        GLenum drawBuffers[kMaxColourAttachments];
        for (int i = 0; i < s.colourCount; ++i) {
            const AttachmentRef& a = s.colour[static_cast<std::size_t>(i)];
            attach(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), a);
            drawBuffers[i] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            made.attachments[std::size_t(made.attachmentCount++)] = a.texture;
        }
        if (s.depth.texture) {
            // A combined format is attached at the combined point, which makes its stencil part
            // available to the framebuffer too.
            GLenum point = s.depth.texture->format() == TextureFormat::Depth24Stencil8
                               ? GL_DEPTH_STENCIL_ATTACHMENT
                               : GL_DEPTH_ATTACHMENT;
            attach(point, s.depth);
            made.attachments[std::size_t(made.attachmentCount++)] = s.depth.texture;
        }
        // A depth-only target has no colour output, so drawing to colour is switched off
        // explicitly; otherwise the default draw buffer would name an attachment that is not
        // there.
        if (s.colourCount == 0) {
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
        } else {
            glDrawBuffers(s.colourCount, drawBuffers);
        }
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // An incomplete framebuffer is logged but still cached, so the message appears when it is
        // built and not at every switch to it.
        if (status != GL_FRAMEBUFFER_COMPLETE)
            logError("render target incomplete (0x{:x}) for {}", status,
                     s.colourCount ? s.colour[0].texture->name() : s.depth.texture->name());
        const GLuint name = made.name;
        framebuffers.emplace(key, std::move(made));
        return name;
    }

    /// Deletes the framebuffers of textures that are gone (checked only after a texture went).
    void dropOrphanedFramebuffers() {
        // Deletions are counted across all textures, so an unchanged count proves that no
        // framebuffer can have been newly orphaned and the walk over the cache is skipped.
        if (Texture::glDeletions() == deletionsSeen) return;
        deletionsSeen = Texture::glDeletions();
        std::erase_if(framebuffers, [](const auto& entry) {
            if (!entry.second.orphaned()) return false;
            glDeleteFramebuffers(1, &entry.second.name);
            gpuResourceTally().framebuffers--;
            return true;
        });
    }

    // Textures drawn into since the last switch get their mips regenerated before sampling.
    void releaseTargets() {
        for (auto& t : boundTargets)
            if (t->desc().autoGenerateMips && t->mipCount() > 1) t->mipsDirty = true;
        boundTargets.clear();
    }

    // Switches drawing to a new target: closes off the old one, binds the framebuffer, sets the
    // viewport to the full size and then clears what the load actions ask for. A viewport command
    // must therefore come after the target command it belongs to.
    void setTarget(const RenderTargetSetup& s) {
        releaseTargets();
        unsubmittedTriangles = 0;  // a change of target hands the work over
        ivec2 size;
        if (s.screen) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            size = device.screenSize_;
        } else {
            framebufferFor(s);
            size = s.size();
            // Drawing into a smaller mip is left out on purpose of the flagging: rebuilding the
            // chain from mip 0 would overwrite what was just drawn there.
            for (int i = 0; i < s.colourCount; ++i)
                if (s.colour[static_cast<std::size_t>(i)].mip == 0)
                    boundTargets.push_back(s.colour[static_cast<std::size_t>(i)].texture);
        }
        glViewport(0, 0, size.x, size.y);
        bool clearColour = s.colourLoad == LoadAction::Clear;
        // A request to clear depth is dropped for an off-screen target without a depth attachment;
        // the screen is always given the clear.
        bool clearDepth = s.depthLoad == LoadAction::Clear && (s.screen || s.depth.texture);
        if (clearColour || clearDepth) clear(clearColour, clearDepth, s.clearColour, s.clearDepth, s);
    }

    // Clears the bound framebuffer, which must be the one s describes, since s supplies the number
    // of colour buffers. GL applies the scissor and write masks to clears as well, so these are
    // opened first.
    void clear(bool colour, bool depth, const vec4& c, float d, const RenderTargetSetup& s) {
        glDisable(GL_SCISSOR_TEST);
        if (colour) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            int count = s.screen ? 1 : s.colourCount;
            for (int i = 0; i < count; ++i)
                glClearBufferfv(GL_COLOR, i, &c.x);
        }
        if (depth) {
            glDepthMask(GL_TRUE);
            glClearBufferfv(GL_DEPTH, 0, &d);
        }
        // The masks were changed without going through applyState. If this flag stayed set, a
        // following draw with the same state as before would skip its update and run with the
        // wrong masks.
        stateKnown = false;
    }

    // --- Programs -------------------------------------------------------------------------------

    const std::vector<PropertyId>& declaredKeywords(const Shader& shader, int pass) {
        auto key = std::make_pair(&shader, pass);
        auto it = passKeywords.find(key);
        if (it != passKeywords.end()) return it->second;
        auto expanded = device.sources_.expand(shader.pass(pass).file);
        std::vector<PropertyId> ids;
        for (const auto& k : expanded.keywords)
            ids.emplace_back(k);
        std::sort(ids.begin(), ids.end());
        return passKeywords.emplace(key, std::move(ids)).first->second;
    }

    // Returns the shader object even when compiling fails, so the caller must delete it either
    // way. ok is only ever set to false, which lets one flag gather the results of both stages.
    GLuint compileStage(GLenum stage, const std::string& source, const std::vector<std::string>& files,
                        const std::string& label, bool& ok) {
        GLuint s = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint status = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &status);
        if (!status) {
            GLint len = 0;
            glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
            // At least one character is reserved, because a driver may report a log length of 0.
            std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
            glGetShaderInfoLog(s, len, nullptr, log.data());
            // mapLog gets the list of expanded files along with the driver's log, and the result
            // is kept as the device's last error.
            device.lastError_ = ShaderSources::mapLog(log, files);
            logError("shader {} ({} stage) failed to compile:\n{}", label,
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", device.lastError_);
            ok = false;
        }
        return s;
    }

    // Compiles and links one variant. Each way of failing logs the reason, stores it in lastError_
    // and returns a Program with ok still false, which program() caches like any other.
    Program build(const Shader& shader, int pass, const std::vector<PropertyId>& keywords) {
        Program p;
        const ShaderPassDesc& desc = shader.pass(pass);
        std::string label = shader.name() + " pass " + std::to_string(pass) + " (" + desc.file + ")";
        auto expanded = device.sources_.expand(desc.file);
        if (!expanded.error.empty()) {
            device.lastError_ = expanded.error;
            logError("shader {}: {}", label, expanded.error);
            return p;
        }
        std::string defines;
        for (PropertyId k : keywords)
            defines += "#define " + k.name() + " 1\n";
        // Defines go after the #version line, before the #line that restores numbering.
        std::string body = expanded.text;
        // The rfind call with position 0 tests whether the text starts with #version. GLSL wants
        // that line first, so for a body of "#version 310 es" followed by code the defines go in
        // at the start of the second line. Without a version line the offset is 0 and they go to
        // the very front.
        std::size_t afterVersion = body.rfind("#version", 0) == 0 ? body.find('\n') + 1 : 0;
        // The vertex and fragment stages come from the same text; the VERTEX or FRAGMENT define
        // selects the part to compile. The keyword defines follow it in both, so the stages agree
        // on the variant.
        auto stageSource = [&](const char* stageDefine) {
            return body.substr(0, afterVersion) + "#define " + stageDefine + " 1\n" + defines +
                   body.substr(afterVersion);
        };
        bool ok = true;
        GLuint vs = compileStage(GL_VERTEX_SHADER, stageSource("VERTEX"), expanded.files, label, ok);
        GLuint fs = compileStage(GL_FRAGMENT_SHADER, stageSource("FRAGMENT"), expanded.files, label, ok);
        // Counts variants and not stages, and includes those that fail.
        device.stats_.shaderCompiles++;
        if (!ok) {
            glDeleteShader(vs);
            glDeleteShader(fs);
            return p;
        }
        p.id = glCreateProgram();
        gpuResourceTally().programs++;
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        // A shader attached to a program is only marked for deletion and goes when the program
        // does, so nothing has to keep the two names.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint status = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &status);
        if (!status) {
            GLint len = 0;
            glGetProgramiv(p.id, GL_INFO_LOG_LENGTH, &len);
            std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
            glGetProgramInfoLog(p.id, len, nullptr, log.data());
            device.lastError_ = ShaderSources::mapLog(log, expanded.files);
            logError("shader {} failed to link:\n{}", label, device.lastError_);
            return p;
        }
        resolveUniforms(p);
        p.ok = true;
        return p;
    }

    // Lists the uniforms a draw will have to fill, and gives each sampler a texture unit of its
    // own for the life of the program. Because units are fixed here, a draw only has to bind
    // textures and never sets sampler uniforms again.
    void resolveUniforms(Program& p) {
        GLint count = 0;
        glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
        // glUniform1i below writes to the program in use, so this must come first. The program
        // stays in use afterwards; draws select theirs again once program() has returned.
        glUseProgram(p.id);
        int unit = 0;
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
            std::string n(name, static_cast<std::size_t>(len));
            // GL reports an array as "_Lights[0]", while values are looked up as "_Lights", so the
            // suffix is cut. Names that still hold a dot or bracket are struct members or nested
            // elements, which have no matching property and are skipped.
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
            if (n.find('.') != std::string::npos || n.find('[') != std::string::npos) continue;
            GLint loc = glGetUniformLocation(p.id, n.c_str());
            // Members of uniform blocks are listed as active but have no location, and cannot be
            // set one by one.
            if (loc < 0) continue;
            Uniform u{PropertyId(n), loc, type, size, -1};
            if (isSampler(type)) {
                u.unit = unit++;
                glUniform1i(loc, u.unit);
            }
            p.uniforms.push_back(u);
        }
    }

    // Finds or builds the variant for the keywords in force, and returns null if it does not
    // build. The pointer stays valid as more variants are added, because std::map does not move
    // its entries. material may be null, as it is when warming.
    Program* program(const Shader& shader, int pass, const KeywordSet& global, const KeywordSet* material,
                     bool instanced) {
        const auto& declared = declaredKeywords(shader, pass);
        ProgramKey key{&shader, pass, {}};
        // Only keywords the pass declares enter the key. With A and B declared and A and C
        // enabled, the key holds just A, so switching C neither compiles nor duplicates anything.
        // Instancing likewise counts only if the pass declares it.
        for (PropertyId k : declared) {
            bool on =
                global.isEnabled(k) || (material && material->isEnabled(k)) || (instanced && k == instancing);
            if (on) key.keywords.push_back(k);
        }
        auto it = programs.find(key);
        if (it == programs.end()) {
            Program p = build(shader, pass, key.keywords);
            // Failures are stored too. A broken shader is therefore reported once per variant, not
            // compiled again at every draw.
            it = programs.emplace(key, std::move(p)).first;
        }
        return it->second.ok ? &it->second : nullptr;
    }

    // --- State ----------------------------------------------------------------------------------

    void applyState(const RenderState& s) {
        if (stateKnown && s == currentState) return;
        if (s.blend.enabled) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(glBlend(s.blend.src), glBlend(s.blend.dst), glBlend(s.blend.srcAlpha),
                                glBlend(s.blend.dstAlpha));
        } else {
            glDisable(GL_BLEND);
        }
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        // GL writes depth only while the depth test is enabled. The test can thus be switched off
        // only when nothing is to be written; Always with depth writes keeps it on with a function
        // that passes everything.
        if (s.depthTest == CompareFunc::Always && !s.depthWrite) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(glCompare(s.depthTest));
        }
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        // Bits 0 to 3 stand for red, green, blue and alpha. A mask of 7 writes the colours and
        // leaves alpha as it was.
        glColorMask(s.colourMask & 1, (s.colourMask >> 1) & 1, (s.colourMask >> 2) & 1,
                    (s.colourMask >> 3) & 1);
        currentState = s;
        stateKnown = true;
    }

    // Supplies a texture of the shape the sampler type demands, so a sampler is never left with
    // whatever an earlier draw put on its unit. Every plain 2D sampler gets white, whatever its
    // id.
    TexturePtr defaultFor(GLenum type, PropertyId id) {
        switch (type) {
            case GL_SAMPLER_CUBE:
                return blackCube;
            case GL_SAMPLER_3D:
                return black3D;
            case GL_SAMPLER_2D_ARRAY:
                return black2DArray;
            case GL_SAMPLER_2D_SHADOW:
                return shadowDefault;
            default:
                break;
        }
        // Normal maps default to flat, everything else to white.
        (void)id;
        return white2D;
    }

    // Guards against binding a texture of the wrong shape. The comparison mode counts as well: a
    // shadow sampler needs a texture with comparison on and a plain 2D sampler one with it off, as
    // GL leaves the result of a mismatch undefined.
    static bool fits(GLenum type, const Texture& t) {
        switch (type) {
            case GL_SAMPLER_CUBE:
                return t.dimension() == TextureDimension::Cube;
            case GL_SAMPLER_3D:
                return t.dimension() == TextureDimension::Tex3D;
            case GL_SAMPLER_2D_ARRAY:
                return t.dimension() == TextureDimension::Tex2DArray;
            case GL_SAMPLER_2D_SHADOW:
                return t.dimension() == TextureDimension::Tex2D && t.desc().depthCompare;
            default:
                return t.dimension() == TextureDimension::Tex2D && !t.desc().depthCompare;
        }
    }

    // Writes one value to the program in use, going by the uniform's type in the shader. Samplers
    // always get a texture, the value's own if it fits and a default otherwise. Types without a
    // case are left untouched.
    void setUniform(const Uniform& u, const PropertyValue* v) {
        if (u.unit >= 0) {
            TexturePtr t =
                v && v->texture && fits(u.type, *v->texture) ? v->texture : defaultFor(u.type, u.id);
            bindForSampling(*t, u.unit);
            return;
        }
        if (!v) return;  // keeps the program's last value (zero at first)
        const float* f = &v->vector.x;
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, v->vector.x);
                break;
            case GL_INT:
            case GL_BOOL:
                // Integers and booleans are held as floats in the property, so 2.9 arrives as 2.
                glUniform1i(u.location, static_cast<GLint>(v->vector.x));
                break;
            case GL_FLOAT_VEC2:
                glUniform2fv(u.location, 1, f);
                break;
            case GL_FLOAT_VEC3:
                glUniform3fv(u.location, 1, f);
                break;
            case GL_FLOAT_VEC4:
                if (v->type == PropertyType::VectorArray) {
                    // The shorter of the shader's array and the supplied one decides. With 8
                    // elements declared and 3 given, 3 are written and the other 5 keep their
                    // earlier values; an empty array writes nothing, which also avoids touching
                    // element 0.
                    GLsizei n = std::min<GLsizei>(u.size, static_cast<GLsizei>(v->array.size()));
                    if (n > 0) glUniform4fv(u.location, n, &v->array[0].x);
                } else {
                    glUniform4fv(u.location, 1, f);
                }
                break;
            case GL_FLOAT_MAT4:
                if (v->type == PropertyType::VectorArray) {
                    // An array of matrices, four column vectors each.
                    GLsizei n = std::min<GLsizei>(u.size, static_cast<GLsizei>(v->array.size() / 4));
                    if (n > 0) glUniformMatrix4fv(u.location, n, GL_FALSE, &v->array[0].x);
                } else {
                    glUniformMatrix4fv(u.location, 1, GL_FALSE, &v->matrix[0][0]);
                }
                break;
            case GL_FLOAT_MAT3: {
                // Takes the upper left 3x3 part of the stored 4x4 matrix. A copy is needed because
                // the three columns must lie next to each other for the upload.
                mat3 m(v->matrix);
                glUniformMatrix3fv(u.location, 1, GL_FALSE, &m[0][0]);
                break;
            }
            default:
                break;
        }
    }

    /// Binds a program's values: per-draw first, then the material's, then the globals.
    void bindValues(const Program& p, const PropertySheet& drawValues, const Material* material,
                    const ShaderGlobals& globals) {
        // Goes through the program's uniforms and not through the supplied values, so properties
        // the shader does not use cost nothing. Every sampler is rebound at each draw, which makes
        // it harmless that realise disturbs units elsewhere.
        for (const Uniform& u : p.uniforms) {
            const PropertyValue* v = drawValues.find(u.id);
            if (!v && material) v = material->properties().find(u.id);
            if (!v) v = globals.values.find(u.id);
            setUniform(u, v);
        }
    }

    // --- Draws ----------------------------------------------------------------------------------

    void uploadMesh(GpuMesh& m) {
        m.adoptLiveContext();
        if (!m.gl.vao) {
            glGenVertexArrays(1, &m.gl.vao);
            glGenBuffers(1, &m.gl.vbo);
            glGenBuffers(1, &m.gl.ibo);
            gpuResourceTally().vertexArrays++;
            gpuResourceTally().buffers += 2;
            glBindVertexArray(m.gl.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.gl.vbo);
            // Vertices are interleaved floats. The offsets below count floats, so uv0 at 10 starts
            // 10 * 4 = 40 bytes into a vertex, and the last attribute, the colour at 14 with 4
            // floats, ends at float 18.
            GLsizei stride = GpuMesh::kFloatsPerVertex * sizeof(float);
            struct A {
                GLuint loc;
                GLint size;
                int offset;
            } attribs[] = {{kAttribPosition, 3, 0}, {kAttribNormal, 3, 3}, {kAttribTangent, 4, 6},
                           {kAttribUv0, 2, 10},     {kAttribUv1, 2, 12},   {kAttribColour, 4, 14}};
            for (const A& a : attribs) {
                glEnableVertexAttribArray(a.loc);
                glVertexAttribPointer(
                    a.loc, a.size, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset * 4)));
            }
            // The index buffer binding is stored in the vertex array, so binding it once here is
            // enough for later draws and for the index upload below.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gl.ibo);
        } else {
            glBindVertexArray(m.gl.vao);
        }
        if (m.verticesDirty) {
            glBindBuffer(GL_ARRAY_BUFFER, m.gl.vbo);
            std::size_t bytes = m.vertices().size() * sizeof(float);
            GLenum usage = m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            // A dynamic mesh that still fits its buffer is rewritten in place; a larger one, or
            // any static one, gets new storage. vboBytes records the allocated size, so a mesh
            // that shrinks from 4000 to 1000 bytes keeps 4000 and can grow back without
            // allocating.
            if (bytes > m.gl.vboBytes || !m.dynamic) {
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), m.vertices().data(), usage);
                gpuResourceTally().bufferBytes += std::int64_t(bytes) - std::int64_t(m.gl.vboBytes);
                m.gl.vboBytes = bytes;
            } else {
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.vertices().data());
            }
            m.verticesDirty = false;
        }
        if (m.indicesDirty) {
            std::size_t bytes = m.indices().size() * sizeof(std::uint32_t);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), m.indices().data(),
                         m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            // Adds the difference and not the new size, so the tally stays right when a buffer is
            // replaced: going from 600 to 900 bytes adds 300.
            gpuResourceTally().bufferBytes += std::int64_t(bytes) - std::int64_t(m.gl.iboBytes);
            m.gl.iboBytes = bytes;
            m.indicesDirty = false;
        }
    }

    // Fills the per-instance matrix buffer for one draw. The mesh's vertex array must be bound,
    // since the attribute layout set up on first use is recorded in it.
    void uploadInstances(GpuMesh& m, const mat4* matrices, std::uint32_t count) {
        if (!m.gl.instanceVbo) {
            glGenBuffers(1, &m.gl.instanceVbo);
            gpuResourceTally().buffers++;
            glBindBuffer(GL_ARRAY_BUFFER, m.gl.instanceVbo);
            // A mat4 attribute takes four consecutive locations, one for each column. A divisor of
            // 1 moves on to the next matrix once per instance instead of once per vertex.
            for (GLuint c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(kAttribInstanceMatrix + c);
                glVertexAttribPointer(
                    kAttribInstanceMatrix + c, 4, GL_FLOAT, GL_FALSE, sizeof(mat4),
                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c * sizeof(vec4))));
                glVertexAttribDivisor(kAttribInstanceMatrix + c, 1);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, m.gl.instanceVbo);
        std::size_t bytes = count * sizeof(mat4);
        // The buffer grows but never shrinks, so alternating between large and small batches does
        // not allocate each time.
        if (bytes > m.gl.instanceBytes) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), matrices, GL_DYNAMIC_DRAW);
            gpuResourceTally().bufferBytes += std::int64_t(bytes) - std::int64_t(m.gl.instanceBytes);
            m.gl.instanceBytes = bytes;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices);
        }
    }

    // Kept between draws and refilled by each. A value set by one draw stays visible to the next
    // until it is replaced.
    PropertySheet perDraw;

    // Draws a run of submeshes, once or instanced. Missing objects, a pass or submesh out of
    // range, or a program that did not build make it return without drawing. program() must come
    // before glUseProgram, as building a variant puts that one in use.
    void drawMesh(const cmd::DrawMesh& d, const CommandList& list, ShaderGlobals& globals) {
        if (!d.mesh || !d.material || !d.material->shader()) return;
        const Shader& shader = *d.material->shader();
        if (d.pass < 0 || d.pass >= shader.passCount()) return;
        const int submeshes = static_cast<int>(d.mesh->submeshes().size());
        if (d.submesh < 0 || d.submeshCount < 1 || d.submesh + d.submeshCount > submeshes) return;
        bool instanced = d.instanceCount > 0;
        Program* p = program(shader, d.pass, globals.keywords, &d.material->keywords(), instanced);
        if (!p) return;
        // Overrides are applied from the inside out: the pass's own state first, then the
        // material's changes, then those of this draw, which has the last word.
        RenderState state = d.stateOverride.apply(d.material->stateOverride.apply(shader.pass(d.pass).state));
        applyState(state);
        glUseProgram(p->id);
        perDraw.setMatrix(objectToWorld, d.matrix);
        perDraw.setMatrix(worldToObject, glm::inverse(d.matrix));
        bindValues(*p, perDraw, d.material.get(), globals);
        uploadMesh(*d.mesh);
        const Submesh& sm = d.mesh->submeshes()[static_cast<std::size_t>(d.submesh)];
        const Submesh& last = d.mesh->submeshes()[static_cast<std::size_t>(d.submesh + d.submeshCount - 1)];
        // One call covers the whole run, so its submeshes must follow each other in the index
        // buffer and share the first one's topology. If the first starts at index 36 and the last
        // starts at 48 with 6 indices, the count is 48 + 6 - 36 = 18.
        const std::uint32_t indexCount = last.firstIndex + last.indexCount - sm.firstIndex;
        GLenum mode = sm.topology == Topology::Triangles ? GL_TRIANGLES
                      : sm.topology == Topology::Lines   ? GL_LINES
                                                         : GL_POINTS;
        // GL takes the start as a byte offset into the bound index buffer. Indices are 32 bits
        // wide, so index 36 becomes byte 144.
        const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sm.firstIndex * 4u));
        if (instanced) {
            // Only this draw's matrices are copied, starting at firstInstance, so they sit at the
            // front of the buffer and the draw can start from instance 0.
            uploadInstances(*d.mesh, list.instanceMatrices().data() + d.firstInstance, d.instanceCount);
            glDrawElementsInstanced(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, offset,
                                    static_cast<GLsizei>(d.instanceCount));
        } else {
            // Locations of the instance matrix read a constant identity when not instanced.
            for (GLuint c = 0; c < 4; ++c) {
                // With the arrays off, each location reads its constant value instead. Location c
                // gets a 1 in row c, so column 2 is (0, 0, 1, 0) and the four make up the
                // identity.
                glDisableVertexAttribArray(kAttribInstanceMatrix + c);
                vec4 col(0);
                col[static_cast<int>(c)] = 1;
                glVertexAttrib4fv(kAttribInstanceMatrix + c, &col.x);
            }
            glDrawElements(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, offset);
            // The enabled flags are stored in the mesh's vertex array, and uploadInstances sets
            // them only when it creates the buffer. Left off, a later instanced draw of this mesh
            // would read the constants.
            if (d.mesh->gl.instanceVbo)
                for (GLuint c = 0; c < 4; ++c)
                    glEnableVertexAttribArray(kAttribInstanceMatrix + c);
        }
        device.stats_.drawCalls++;
        if (mode == GL_TRIANGLES) {
            const std::int64_t triangles =
                std::int64_t(indexCount / 3) * std::max<std::int64_t>(1, d.instanceCount);
            device.stats_.triangles += triangles;
            unsubmittedTriangles += triangles;
            const int every = device.caps_.trianglesPerSubmit;
            // Hands work over in parts while a long pass is still being issued. With a threshold
            // of 15000 and draws of 6000 triangles, the sum runs 6000, 12000, 18000, so the third
            // draw flushes and the count restarts at 0. A threshold of 0 turns this off.
            if (every > 0 && unsubmittedTriangles >= every) {
                glFlush();
                unsubmittedTriangles = 0;
                device.stats_.partSubmits++;
            }
        }
    }

    // Draws one triangle with a material and an optional source texture. No vertex data is
    // supplied, so the vertex shader has to work out its three corners itself, for instance from
    // gl_VertexID.
    void drawFullScreen(const cmd::DrawFullScreen& d, ShaderGlobals& globals) {
        if (!d.material || !d.material->shader()) return;
        const Shader& shader = *d.material->shader();
        if (d.pass < 0 || d.pass >= shader.passCount()) return;
        Program* p = program(shader, d.pass, globals.keywords, &d.material->keywords(), false);
        if (!p) return;
        RenderState state = d.stateOverride.apply(d.material->stateOverride.apply(shader.pass(d.pass).state));
        applyState(state);
        glUseProgram(p->id);
        perDraw.setMatrix(objectToWorld, mat4(1));
        perDraw.setMatrix(worldToObject, mat4(1));
        perDraw.setTexture(blitTexture, d.source);
        perDraw.setVector(blitScaleBias, d.scaleBias);
        bindValues(*p, perDraw, d.material.get(), globals);
        // perDraw outlives this call. Taking the source out again keeps it from being found by a
        // later draw whose shader also reads _BlitTexture.
        perDraw.setTexture(blitTexture, nullptr);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        device.stats_.drawCalls++;
        device.stats_.fullScreenDraws++;
        device.stats_.triangles++;
    }

    // --- Copies ---------------------------------------------------------------------------------

    void attachTo(GLenum fboTarget, GLenum point, Texture& t, int mip, int layer) {
        if (t.dimension() == TextureDimension::Cube)
            glFramebufferTexture2D(fboTarget, point,
                                   GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(layer), t.glName(),
                                   mip);
        else if (t.dimension() == TextureDimension::Tex2D)
            glFramebufferTexture2D(fboTarget, point, GL_TEXTURE_2D, t.glName(), mip);
        else
            glFramebufferTextureLayer(fboTarget, point, t.glName(), mip, layer);
    }

    /// Attaches `t` at `point` of a framebuffer kept for copies and reads, and empties the other
    /// point: a depth texture a copy left attached would clip a later colour copy or read to its
    /// own size.
    void attachAlone(GLenum fboTarget, GLenum point, Texture& t, int mip, int layer) {
        const GLenum other = point == GL_DEPTH_ATTACHMENT ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_ATTACHMENT;
        // Attaching texture 0 detaches whatever was at that point.
        glFramebufferTexture2D(fboTarget, other, GL_TEXTURE_2D, 0, 0);
        attachTo(fboTarget, point, t, mip, layer);
    }

    /// Attaches one mip and layer of a copy's source to the read framebuffer and of its
    /// destination to the draw framebuffer, both bound.
    void attachCopy(GLenum point, Texture& s, int mip, int layer, Texture& d, int destinationMip,
                    int destinationLayer) {
        attachAlone(GL_READ_FRAMEBUFFER, point, s, mip, layer);
        attachAlone(GL_DRAW_FRAMEBUFFER, point, d, destinationMip, destinationLayer);
        // The buffer choices are stored per framebuffer and concern colour only, so a depth copy
        // has no need of them.
        if (point == GL_COLOR_ATTACHMENT0) {
            GLenum buf = GL_COLOR_ATTACHMENT0;
            glReadBuffer(buf);
            glDrawBuffers(1, &buf);
        }
    }

    // Copies mips and layers by blitting between the two copy framebuffers. Sizes may differ, in
    // which case the blit scales. It ends with framebuffer 0 bound, so execute binds the current
    // target again afterwards.
    void copy(const cmd::CopyTexture& c) {
        if (!c.source || !c.destination) return;
        // A rectangle with a positive width selects the single-region path; a width of 0 means the
        // whole image.
        if (c.sourceRect.z > 0) return copyRegion(c);
        Texture& s = *c.source;
        Texture& d = *c.destination;
        realise(s);
        realise(d);
        bool depth = isDepthFormat(s.format());
        GLenum point = depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
        GLbitfield mask = depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
        int layers = s.dimension() == TextureDimension::Cube    ? 6
                     : s.dimension() == TextureDimension::Tex2D ? 1
                                                                : s.depth();
        int mips = std::min(s.mipCount(), d.mipCount());
        // A negative index means all. With 5 source mips and 3 in the destination, a sourceMip of
        // -1 covers mips 0 to 2, while 2 covers mip 2 alone. Layers follow the same rule.
        int mipFrom = c.sourceMip < 0 ? 0 : c.sourceMip;
        int mipTo = c.sourceMip < 0 ? mips : c.sourceMip + 1;
        int layerFrom = c.sourceLayer < 0 ? 0 : c.sourceLayer;
        int layerTo = c.sourceLayer < 0 ? layers : c.sourceLayer + 1;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
        // Blits obey the scissor but no other per-fragment setting, so this is the only state to
        // change and the record in currentState remains true.
        glDisable(GL_SCISSOR_TEST);
        for (int mip = mipFrom; mip < mipTo; ++mip)
            for (int layer = layerFrom; layer < layerTo; ++layer) {
                int dm = c.destinationMip < 0 ? mip : c.destinationMip;
                int dl = c.destinationLayer < 0 ? layer : c.destinationLayer;
                attachCopy(point, s, mip, layer, d, dm, dl);
                ivec2 ss = s.mipSize(mip);
                ivec2 ds = d.mipSize(dm);
                // Nearest filtering is required by GL for depth blits, and it is used for colour
                // too.
                glBlitFramebuffer(0, 0, ss.x, ss.y, 0, 0, ds.x, ds.y, mask, GL_NEAREST);
            }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // When both mip indices are negative, the loop has already copied the smaller mips, and
        // rebuilding them would replace the copied contents. The sourceMip test leaves such copies
        // unflagged.
        if (c.destinationMip <= 0 && d.desc().autoGenerateMips && d.mipCount() > 1 && c.sourceMip >= 0)
            d.mipsDirty = true;
    }

    /// One rectangle into the corner of one mip and layer. Equal formats and sizes let a driver copy
    /// the memory instead of drawing; the read side stays attached for the next rectangle of the
    /// same source.
    void copyRegion(const cmd::CopyTexture& c) {
        Texture& s = *c.source;
        Texture& d = *c.destination;
        realise(s);
        realise(d);
        bool depth = isDepthFormat(s.format());
        GLenum point = depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
        GLbitfield mask = depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
        // Here a negative mip or layer means the first one, not all of them, as a region copy
        // handles a single image.
        const int mip = std::max(c.sourceMip, 0), layer = std::max(c.sourceLayer, 0);
        const int dm = std::max(c.destinationMip, 0), dl = std::max(c.destinationLayer, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
        glDisable(GL_SCISSOR_TEST);
        attachCopy(point, s, mip, layer, d, dm, dl);
        const glm::ivec4 r = c.sourceRect;
        // sourceRect holds x, y, width and height, while the blit wants two corners. (64, 32, 128,
        // 16) reads from x 64 to 192 and y 32 to 48, and writes to (0, 0) up to (128, 16), with no
        // scaling.
        glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, 0, 0, r.z, r.w, mask, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    }

    // Binds a target again after a copy. Going through setTarget instead would repeat its clears,
    // wiping what was drawn, and would reset the viewport.
    void setTargetNoClear(const RenderTargetSetup& s) {
        if (s.screen)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        else
            framebufferFor(s);
    }

    // Lasts from one execute to the next. It is empty until the first target command and after a
    // read-back, and a clear command then falls back to the screen.
    std::optional<RenderTargetSetup> currentTarget;
    std::int64_t unsubmittedTriangles = 0;  // drawn into the current target since the last hand-over
};

// Needs a GL context current. The tally is reset before Impl is made, because Impl counts its own
// objects into it; the other order would lose them.
Device::Device(ShaderSources sources) : sources_(std::move(sources)) {
    generation_ = beginGlGeneration();
    resetGpuResourceTally();  // the objects of an earlier context died with it
    impl_ = std::make_unique<Impl>(*this);
    GLint v = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &v);
    // Bounded by the fixed arrays used for framebuffer keys and draw buffers, however many
    // attachments the driver offers.
    caps_.maxColourAttachments = std::min(v, kMaxColourAttachments);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps_.maxTextureSize);
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    caps_.renderer = str(GL_RENDERER);
    caps_.version = str(GL_VERSION);
    // Mesa's processor-side rasteriser: parts of about 15,000 triangles kept its threads busiest
    // while the issuing thread bins the rest of a pass (smaller parts cost more in hand-overs,
    // larger ones leave the threads waiting longer).
    if (caps_.renderer.starts_with("llvmpipe")) {
        caps_.trianglesPerSubmit = 15000;
        // Its tiles are 64 pixels square; it runs a thread a processor unless told otherwise.
        int threads = int(std::thread::hardware_concurrency());
        // The environment variable takes precedence over the processor count, since the rasteriser
        // itself follows it.
        if (const char* set = std::getenv("LP_NUM_THREADS")) threads = std::atoi(set);
        setTiling(64, threads);
    }
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!e) continue;
        if (!std::strcmp(e, "GL_EXT_color_buffer_float")) caps_.colourBufferFloat = true;
        if (!std::strcmp(e, "GL_OES_texture_float_linear")) caps_.floatLinearFilter = true;
        // The limit is queried only if the extension is listed, as the enum is an error without
        // it.
        if (!std::strcmp(e, "GL_EXT_texture_filter_anisotropic"))
            glGetFloatv(kMaxTextureMaxAnisotropy, &caps_.maxAnisotropy);
    }
    if (!caps_.colourBufferFloat) logWarning("GL_EXT_color_buffer_float missing: HDR targets will fail");
}

Device::~Device() {
    // Impl's destructor issues GL deletions and lets go of the default textures, so it runs while
    // this generation is still open.
    impl_.reset();
    endGlGeneration(generation_);
}

void Device::setAnisotropyLimit(int limit) {
    if (limit == anisotropyLimit_) return;
    anisotropyLimit_ = limit;
    // Makes every texture's recorded epoch out of date, so each picks up the new limit when it is
    // next realised. An unchanged limit returns earlier and spares that work.
    samplingEpoch_++;
}

// Runs the commands strictly in order. Changes to globals, keywords and materials take effect at
// their place in the list, so only later draws see them, and they remain after the list ends.
void Device::execute(const CommandList& list, ShaderGlobals& globals) {
    Impl& im = *impl_;
    im.dropOrphanedFramebuffers();
    for (const Command& command : list.commands()) {
        // Each command type is matched at compile time. There is no final else, so a type without
        // a branch here is passed over silently.
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, cmd::SetRenderTarget>) {
                    im.setTarget(c.target);
                    im.currentTarget = c.target;
                } else if constexpr (std::is_same_v<T, cmd::SetViewport>) {
                    glViewport(c.rect.x, c.rect.y, c.rect.z, c.rect.w);
                } else if constexpr (std::is_same_v<T, cmd::ClearTarget>) {
                    RenderTargetSetup s = im.currentTarget.value_or(RenderTargetSetup::toScreen());
                    im.clear(c.colour, c.depth && (s.screen || s.depth.texture), c.colourValue, c.depthValue,
                             s);
                } else if constexpr (std::is_same_v<T, cmd::SetInvertCulling>) {
                    // Sets the winding directly, outside RenderState, so applyState neither knows
                    // nor disturbs it.
                    glFrontFace(c.invert ? GL_CCW : GL_CW);
                } else if constexpr (std::is_same_v<T, cmd::SetGlobal>) {
                    globals.values.set(c.id, c.value);
                } else if constexpr (std::is_same_v<T, cmd::SetGlobalKeyword>) {
                    globals.keywords.set(c.keyword, c.enabled);
                } else if constexpr (std::is_same_v<T, cmd::SetMaterialValue>) {
                    if (c.material) c.material->setValue(c.id, c.value);
                } else if constexpr (std::is_same_v<T, cmd::SetMaterialKeyword>) {
                    if (c.material) c.material->setKeyword(c.keyword, c.enabled);
                } else if constexpr (std::is_same_v<T, cmd::DrawMesh>) {
                    im.drawMesh(c, list, globals);
                } else if constexpr (std::is_same_v<T, cmd::DrawFullScreen>) {
                    im.drawFullScreen(c, globals);
                } else if constexpr (std::is_same_v<T, cmd::CopyTexture>) {
                    im.copy(c);
                    if (im.currentTarget) im.setTargetNoClear(*im.currentTarget);
                } else if constexpr (std::is_same_v<T, cmd::GenerateMips>) {
                    if (c.texture && c.texture->mipCount() > 1) {
                        // glGenerateMipmap works on a bound texture, so it is realised and bound
                        // on unit 0 first.
                        im.bindForSampling(*c.texture, 0);
                        glGenerateMipmap(glTarget(c.texture->dimension()));
                        c.texture->mipsDirty = false;
                    }
                } else if constexpr (std::is_same_v<T, cmd::BeginSample>) {
                    // GL ES 3.1 has no debug groups without extensions; labels only time passes.
                    if (passTimer_) {
                        // Waits for earlier work to complete, so it is not charged to the pass
                        // being timed. The wait at the end of the sample does the same for the
                        // pass's own work. This stalls the pipeline, but only when a timer is set.
                        glFinish();
                        passTimer_->begin(c.label, {stats_.drawCalls, stats_.triangles});
                    }
                } else if constexpr (std::is_same_v<T, cmd::EndSample>) {
                    if (passTimer_) {
                        glFinish();
                        passTimer_->end(c.label, {stats_.drawCalls, stats_.triangles});
                    }
                }
            },
            command);
    }
    // Flags the last target's mips, since no further target command will, so the next list can
    // sample it correctly. The winding is then put back, and the vertex array unbound so that
    // later buffer bindings cannot alter a mesh's.
    im.releaseTargets();
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

// Builds a variant ahead of its first draw and tells whether it is usable. No material is
// consulted, so keywords a material would switch on must be in the given set, and the same goes
// for INSTANCING_ON.
bool Device::warm(const Shader& shader, int pass, const KeywordSet& keywords) {
    if (pass < 0 || pass >= shader.passCount()) return false;
    return impl_->program(shader, pass, keywords, nullptr, false) != nullptr;
}

namespace {

// Reads one mip and layer into out, which must have room for the mip's width times height in the
// given format and type. The texture is realised first, so pixels still queued are included in the
// result.
void readInto(GLuint fbo, Texture& t, int mip, int layer, GLenum format, GLenum type, void* out,
              Device::Impl& im) {
    im.realise(t);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (isDepthFormat(t.format()))
        return;  // GL ES cannot read depth back; callers copy depth into a colour target first
    im.attachAlone(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, t, mip, layer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    ivec2 s = t.mipSize(mip);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.x, s.y, format, type, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

std::vector<std::uint8_t> Device::readPixelsRGBA8(const Texture& texture, int mip, int layer) {
    // The cast is needed because reading may create the GL texture and empty its upload queue.
    auto& t = const_cast<Texture&>(texture);
    ivec2 s = t.mipSize(mip);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(s.x * s.y * 4));
    if (isFloatFormat(t.format())) {
        auto f = readPixelsFloat(texture, mip, layer);
        // Walks the bytes and picks texel i / 4, channel i % 4, so byte 6 is the blue of texel 1.
        // Values are clamped and rounded: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::uint8_t>(
                std::clamp(f[i / 4][static_cast<int>(i % 4)], 0.0f, 1.0f) * 255.0f + 0.5f);
        return out;
    }
    readInto(impl_->readFbo, t, mip, layer, GL_RGBA, GL_UNSIGNED_BYTE, out.data(), *impl_);
    // The read has changed the framebuffer binding, so the remembered target no longer holds. The
    // next list should set its target before drawing.
    impl_->currentTarget.reset();
    return out;
}

// Other formats are read as bytes and divided by 255, so a byte of 51 becomes 0.2. They are not
// read as floats directly, because OpenGL ES pairs GL_FLOAT read-back with float targets.
std::vector<vec4> Device::readPixelsFloat(const Texture& texture, int mip, int layer) {
    auto& t = const_cast<Texture&>(texture);
    ivec2 s = t.mipSize(mip);
    std::vector<vec4> out(static_cast<std::size_t>(s.x * s.y));
    if (!isFloatFormat(t.format())) {
        std::vector<std::uint8_t> bytes(out.size() * 4);
        readInto(impl_->readFbo, t, mip, layer, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data(), *impl_);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = vec4(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]) / 255.0f;
    } else {
        readInto(impl_->readFbo, t, mip, layer, GL_RGBA, GL_FLOAT, out.data(), *impl_);
    }
    impl_->currentTarget.reset();
    return out;
}

// Reads framebuffer 0 at the device's screen size. Rows come from the bottom up, as glReadPixels
// delivers them, so a caller writing an image stored from the top has to flip them.
std::vector<std::uint8_t> Device::readScreenRGBA8() {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(screenSize_.x * screenSize_.y * 4));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenSize_.x, screenSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// Blocks until the GPU has completed everything issued so far, unlike the glFlush in drawMesh,
// which only hands work over.
void Device::finish() {
    glFinish();
}

}  // namespace engine
