#pragma once

#include "engine/core/maths.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat {
    RGBA8,
    SRGB8_A8,
    RGBA16F,
    RGBA32F,
    R11G11B10F,
    R8,
    R16F,
    R32F,
    RG16F,
    RG8,
    Depth24,
    Depth32F,
    Depth24Stencil8,
};
bool isDepthFormat(TextureFormat format);
bool isFloatFormat(TextureFormat format);

enum class TextureDimension { Tex2D, Tex3D, Cube, Tex2DArray };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp, Mirror };

/// Everything that decides a texture's storage. Two equal descriptions can share an allocation,
/// so render targets are reallocated only when their description changes.
struct TextureDesc {
    std::string name;
    TextureDimension dimension = TextureDimension::Tex2D;
    TextureFormat format = TextureFormat::RGBA8;
    int width = 1;
    int height = 1;
    int depth = 1;  // slices of a 3D texture or layers of an array; 1 otherwise
    bool mipmaps = false;
    bool autoGenerateMips = false;  // regenerated after each render into mip 0
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    int anisotropy = 1;
    /// Depth textures sampled with a comparison (sampler2DShadow).
    bool depthCompare = false;

    bool sameStorage(const TextureDesc& o) const;
    bool operator==(const TextureDesc&) const = default;
};

/// A GPU texture. Creating one needs no context: storage and pending pixel uploads are realised
/// by the device the first time the texture is used, so render code and its tests can build
/// targets freely. Destroy with a context current (or after it is gone, when it leaks nothing).
class Texture {
  public:
    explicit Texture(TextureDesc desc);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(TextureDesc desc) {
        return std::make_shared<Texture>(std::move(desc));
    }
    /// A 2D RGBA8 texture of one colour, for defaults and tests.
    static std::shared_ptr<Texture> solid(const vec4& colour, TextureFormat format = TextureFormat::RGBA8);

    const TextureDesc& desc() const { return desc_; }
    const std::string& name() const { return desc_.name; }
    int width() const { return desc_.width; }
    int height() const { return desc_.height; }
    int depth() const { return desc_.depth; }
    TextureDimension dimension() const { return desc_.dimension; }
    TextureFormat format() const { return desc_.format; }
    int mipCount() const;
    ivec2 mipSize(int mip) const;
    /// Bytes of GPU storage: every mip of every face, layer or slice.
    std::int64_t storageBytes() const;
    /// Never reused within the process, unlike GL names, so caches of GL objects made from a
    /// texture can tell a new texture from a deleted one whose name came back.
    std::uint64_t serial() const { return serial_; }
    /// GL names deleted so far in the process: caches that hold objects made from textures look for
    /// dead ones only when this moved.
    static std::uint64_t glDeletions();

    /// Replaces the pixels of one mip of one layer (cube face 0..5 in +X -X +Y -Y +Z -Z order,
    /// array layer or 3D slice; for 3D with layer -1 the whole volume). Data is tightly packed in
    /// the format's natural layout: RGBA8 bytes, float formats as floats (RGBA16F takes floats too).
    void setPixels(std::span<const std::byte> data, int mip = 0, int layer = 0);
    void setPixels(std::span<const float> data, int mip = 0, int layer = 0);
    void setPixels(std::span<const std::uint8_t> data, int mip = 0, int layer = 0);
    /// Changes sampling without reallocating.
    void setFilter(FilterMode filter);
    void setWrap(WrapMode wrap);

    // Device side.
    /// The GL name, or 0 when it has none in the live context.
    unsigned glName() const;
    struct PendingUpload {
        int mip;
        int layer;
        bool floats;
        std::vector<std::byte> bytes;
    };
    std::vector<PendingUpload>& pendingUploads() { return pending_; }
    void setGlName(unsigned name);
    bool samplingDirty = true;
    unsigned samplingEpoch = 0;  // the device's sampling settings it was last set up with
    bool mipsDirty = false;      // mip 0 changed since the last generation

  private:
    TextureDesc desc_;
    std::uint64_t serial_ = 0;
    unsigned glName_ = 0;
    std::uint32_t glGeneration_ = 0;  // the device generation glName_ belongs to
    std::vector<PendingUpload> pending_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
