/*
 * Copies a UiDrawList into one streamed mesh and records one draw per command, in window pixels.
 * At each Ui stage the hook from attach calls draw, which has record fill the command list and
 * submits it if anything was recorded. The command's index ties the pieces together: submesh i,
 * material slot i and draw i all belong to command i. Textures are kept between frames and
 * uploaded again when the source's size or version changes.
 */
#include "engine/ui/ui_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_texture.h"

namespace engine {
namespace {

const PropertyId kMainTex("_MainTex");
const PropertyId kClipRect("_ClipRect");
const PropertyId kAlpha8("_ALPHA8");
constexpr const char* kShaderName = "Hidden/UI";

ShaderPtr uiShader() {
    // A second UiRenderer finds the definition made by the first and shares it instead of defining
    // the name again.
    if (ShaderPtr existing = Shader::find(kShaderName)) return existing;
    RenderState state;
    state.blend = BlendState::alpha();
    // Depth is neither written nor tested, so what ends up on top depends on draw order alone, and
    // record must keep the order of the list.
    state.depthWrite = false;
    state.depthTest = CompareFunc::Always;
    state.cull = CullMode::Off;
    ShaderDesc desc;
    desc.name = kShaderName;
    desc.passes = {{"UI", "ui/ui.glsl", state}};
    desc.renderQueue = kQueueOverlay;
    return Shader::define(std::move(desc));
}

}  // namespace

UiRenderer::UiRenderer(Renderer& renderer)
    : renderer_(renderer),
      shader_(uiShader()),
      mesh_(std::make_shared<GpuMesh>()),
      white_(Texture::solid(vec4(1.0f))) {
    mesh_->dynamic = true;
}

void UiRenderer::attach(World& world, UiSystem& ui) {
    // Added after the system's own Ui hook, so the list is built before it is drawn.
    world.addStageHook(FrameStage::Ui, [this, &world, &ui] {
        draw(ui.drawList(), ivec2(world.screen().width, world.screen().height));
    });
}

void UiRenderer::draw(const UiDrawList& list, ivec2 screenSize, const RenderTargetSetup& target) {
    list_.clear();
    record(list, screenSize, list_, target);
    if (!list_.empty()) renderer_.submit(list_);
}

void UiRenderer::record(const UiDrawList& list, ivec2 screenSize, CommandList& out,
                        const RenderTargetSetup& target) {
    // Returns before touching `out`, so draw finds its command list empty and submits nothing.
    if (list.commands().empty() || screenSize.x <= 0 || screenSize.y <= 0) return;

    std::vector<float>& vertices = mesh_->stagingVertices();
    // The fill also zeroes the vertex floats that the loop below leaves unset.
    vertices.assign(list.vertices().size() * GpuMesh::kFloatsPerVertex, 0.0f);
    for (std::size_t i = 0; i < list.vertices().size(); ++i) {
        const UiVertex& v = list.vertices()[i];
        float* f = &vertices[i * GpuMesh::kFloatsPerVertex];
        f[0] = v.position.x;
        f[1] = v.position.y;
        f[5] = 1.0f;  // normal +z, unused
        f[10] = v.uv.x;
        f[11] = v.uv.y;
        f[14] = v.colour.r;
        f[15] = v.colour.g;
        f[16] = v.colour.b;
        f[17] = v.colour.a;
    }
    mesh_->markVerticesDirty();
    std::vector<Submesh> submeshes;
    submeshes.reserve(list.commands().size());
    for (const UiDrawCommand& c : list.commands())
        submeshes.push_back({c.firstIndex, c.indexCount});
    mesh_->setIndices(list.indices(), std::move(submeshes));

    // Window pixels, origin bottom left, to clip space.
    const mat4 pixelsToClip = glm::ortho(0.0f, static_cast<float>(screenSize.x), 0.0f,
                                         static_cast<float>(screenSize.y), -1.0f, 1.0f);
    out.setRenderTarget(target);
    for (std::size_t i = 0; i < list.commands().size(); ++i) {
        const UiDrawCommand& c = list.commands()[i];
        MaterialPtr& material = materialFor(i);
        const bool alphaOnly = c.texture && c.texture->format == UiTexture::Format::Alpha8;
        material->setTexture(kMainTex, textureFor(c.texture));
        material->setKeyword(kAlpha8, alphaOnly);
        // Set for each draw, because this slot may have held a clipped command last frame. An
        // unclipped command gets an inverted rectangle, min (1,1) and max (-1,-1).
        material->setVector(kClipRect, c.clipped
                                           ? vec4(c.clip.min.x, c.clip.min.y, c.clip.max.x, c.clip.max.y)
                                           : vec4(1.0f, 1.0f, -1.0f, -1.0f));
        out.drawMesh(mesh_, static_cast<int>(i), pixelsToClip, material, 0);
    }
}

// Grows the pool on demand: with 3 materials, asking for command 4 creates two more. The reference
// points into the vector and holds until a later call grows it, so record finishes with one
// material before asking for the next.
MaterialPtr& UiRenderer::materialFor(std::size_t command) {
    while (materials_.size() <= command)
        materials_.push_back(Material::create(shader_, "UI"));
    return materials_[command];
}

const TexturePtr& UiRenderer::textureFor(const UiTexture* source) {
    if (!source) return white_;
    // A source seen for the first time gets an entry with a null texture, which the size test
    // below then fills. Entries of an unordered_map stay put when it grows, so the returned
    // reference survives later insertions.
    UploadedTexture& uploaded = textures_[source];
    const bool alpha = source->format == UiTexture::Format::Alpha8;
    if (!uploaded.texture || uploaded.texture->width() != source->width ||
        uploaded.texture->height() != source->height) {
        TextureDesc desc;
        desc.name = "UI texture";
        desc.format = alpha ? TextureFormat::R8 : TextureFormat::RGBA8;
        desc.width = source->width;
        desc.height = source->height;
        desc.filter = FilterMode::Bilinear;
        uploaded.texture = Texture::create(desc);
        // The new texture has no pixels yet. A source at version 3 now differs from 0, so the
        // upload below runs even if version 3 had already gone to the old texture.
        uploaded.version = 0;
    }
    if (uploaded.version != source->version) {
        uploaded.texture->setPixels(std::span<const std::uint8_t>(source->pixels));
        uploaded.version = source->version;
    }
    return uploaded.texture;
}

}  // namespace engine
