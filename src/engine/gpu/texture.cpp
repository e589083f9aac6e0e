/*
 * Holds the CPU side of a texture: its description, the pixels waiting for upload and the GL name
 * attached later through setGlName(). A name counts only while its generation equals the live one;
 * otherwise glName() reads 0 and the destructor leaves GL alone. Sizes are derived from the
 * description, whose storage fields stay fixed after construction, so the bytes added to the tally
 * with a name are the bytes taken off when it is deleted.
 */
#include "engine/gpu/texture.h"

#include "engine/gpu/gl_generation.h"
#include "engine/gpu/gpu_resources.h"

#include <GLES3/gl31.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {
// Textures may be described on a loading thread; names are made and deleted on the main one.
std::atomic<std::uint64_t> nextSerial{1};
// Needs no atomic: it moves only where a GL name is deleted, which is main-thread work.
std::uint64_t deletions = 0;

int texelBytes(TextureFormat f) {
    switch (f) {
        case TextureFormat::R8:
            return 1;
        case TextureFormat::RG8:
        case TextureFormat::R16F:
            return 2;
        case TextureFormat::RGBA16F:
            return 8;
        case TextureFormat::RGBA32F:
            return 16;
        case TextureFormat::Depth32F:
        case TextureFormat::Depth24:
        case TextureFormat::Depth24Stencil8:
        case TextureFormat::RGBA8:
        case TextureFormat::SRGB8_A8:
        case TextureFormat::R11G11B10F:
        case TextureFormat::R32F:
        case TextureFormat::RG16F:
            return 4;
    }
    return 4;
}
}  // namespace

bool isDepthFormat(TextureFormat f) {
    return f == TextureFormat::Depth24 || f == TextureFormat::Depth32F || f == TextureFormat::Depth24Stencil8;
}

bool isFloatFormat(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA16F:
        case TextureFormat::RGBA32F:
        case TextureFormat::R11G11B10F:
        case TextureFormat::R16F:
        case TextureFormat::R32F:
        case TextureFormat::RG16F:
            return true;
        default:
            return false;
    }
}

// Name, filter, wrap, anisotropy and autoGenerateMips are left out: textures that differ only in
// those have the same storage, though operator== tells them apart.
bool TextureDesc::sameStorage(const TextureDesc& o) const {
    return dimension == o.dimension && format == o.format && width == o.width && height == o.height &&
           depth == o.depth && mipmaps == o.mipmaps && depthCompare == o.depthCompare;
}

Texture::Texture(TextureDesc desc) : desc_(std::move(desc)), serial_(nextSerial++) {
    // Cube faces are square, so the width wins over any height given.
    if (desc_.dimension == TextureDimension::Cube) desc_.height = desc_.width;
}

Texture::~Texture() {
    // A name from an earlier generation may since have been given to another object, which
    // deleting it here would destroy.
    if (glName_ == 0 || glGeneration_ != liveGlGeneration()) return;
    glDeleteTextures(1, &glName_);
    ++deletions;
    GpuResourceCounts& tally = gpuResourceTally();
    tally.textures--;
    tally.textureBytes -= storageBytes();
}

std::uint64_t Texture::glDeletions() {
    return deletions;
}

// A 4 x 4 RGBA8 texture with mipmaps has 16 + 4 + 1 = 21 texels, so 84 bytes, and a cube of that
// size 504. Slices of a 3D texture halve with each mip; array layers keep their number.
std::int64_t Texture::storageBytes() const {
    const std::int64_t layers = desc_.dimension == TextureDimension::Cube ? 6 : 1;
    std::int64_t bytes = 0;
    for (int mip = 0; mip < mipCount(); ++mip) {
        const ivec2 s = mipSize(mip);
        const int slices = desc_.dimension == TextureDimension::Tex3D        ? std::max(1, desc_.depth >> mip)
                           : desc_.dimension == TextureDimension::Tex2DArray ? desc_.depth
                                                                             : 1;
        bytes += std::int64_t(s.x) * s.y * slices;
    }
    return bytes * layers * texelBytes(desc_.format);
}

unsigned Texture::glName() const {
    return glGeneration_ == liveGlGeneration() ? glName_ : 0;
}

void Texture::setGlName(unsigned name) {
    glName_ = name;
    glGeneration_ = liveGlGeneration();
    if (name == 0) return;
    GpuResourceCounts& tally = gpuResourceTally();
    tally.textures++;
    tally.textureBytes += storageBytes();
}

std::shared_ptr<Texture> Texture::solid(const vec4& colour, TextureFormat format) {
    TextureDesc d;
    d.name = "solid";
    d.format = format;
    d.width = d.height = 1;
    d.wrap = WrapMode::Repeat;
    auto t = create(d);
    if (isFloatFormat(format)) {
        float px[4] = {colour.r, colour.g, colour.b, colour.a};
        t->setPixels(std::span<const float>(px, 4));
    } else {
        std::uint8_t px[4];
        // Adding 0.5 rounds to the nearest step, as the cast alone would cut down: 0.5 gives 127.5
        // + 0.5 = 128.
        for (int i = 0; i < 4; ++i)
            px[i] = static_cast<std::uint8_t>(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        t->setPixels(std::span<const std::uint8_t>(px, 4));
    }
    return t;
}

// Counts halvings of the longest side down to 1: 256 x 64 has 9 mips. Depth matters only in 3D,
// since array layers do not shrink.
int Texture::mipCount() const {
    if (!desc_.mipmaps) return 1;
    int size = std::max(desc_.width, desc_.height);
    if (desc_.dimension == TextureDimension::Tex3D) size = std::max(size, desc_.depth);
    int count = 1;
    while (size > 1) {
        size >>= 1;
        ++count;
    }
    return count;
}

// The floor of 1 holds the shorter side up: 256 x 64 at mip 7 is 2 x 1, not 2 x 0.
ivec2 Texture::mipSize(int mip) const {
    return {std::max(1, desc_.width >> mip), std::max(1, desc_.height >> mip)};
}

// Copies the bytes, so the caller's buffer may go afterwards. A second call for the same mip and
// layer overwrites the queued entry, so the last pixels win.
void Texture::setPixels(std::span<const std::byte> data, int mip, int layer) {
    for (auto& p : pending_)
        if (p.mip == mip && p.layer == layer) {
            p.bytes.assign(data.begin(), data.end());
            p.floats = false;
            return;
        }
    pending_.push_back({mip, layer, false, std::vector<std::byte>(data.begin(), data.end())});
}

void Texture::setPixels(std::span<const float> data, int mip, int layer) {
    setPixels(std::as_bytes(data), mip, layer);
    // The byte overload has just left this entry marked as not floats, so the flag is set after
    // it.
    for (auto& p : pending_)
        if (p.mip == mip && p.layer == layer) p.floats = true;
}

void Texture::setPixels(std::span<const std::uint8_t> data, int mip, int layer) {
    setPixels(std::as_bytes(data), mip, layer);
}

void Texture::setFilter(FilterMode filter) {
    desc_.filter = filter;
    samplingDirty = true;
}

void Texture::setWrap(WrapMode wrap) {
    desc_.wrap = wrap;
    samplingDirty = true;
}

}  // namespace engine
