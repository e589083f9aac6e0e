/*
 * Draws the clouds in two stages of a camera's frame, either straight into a command list or
 * recorded into a render graph. The trace stage brings the material up to date, picks the targets
 * and marches at reduced size; the later stage gathers any strip, composites over the camera
 * colour and refreshes the history. VolumetricCloudsTracePass only forwards to
 * VolumetricCloudsPass, whose targets, band layout and history choice carry over from one stage to
 * the next, so the trace must come first for the same camera. The static draw functions touch no
 * members and work from a PassData snapshot.
 */
#include "rendering/clouds/volumetric_clouds_pass.h"

#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "rendering/clouds/cloud_ids.h"
#include "rendering/sky/sky_pre_pass.h"

namespace Korvath {

using engine::AccessFlags;
using engine::LoadAction;
using engine::RenderTargetSetup;
using engine::TextureDesc;
using engine::TextureFormat;
using engine::TexturePtr;

namespace {
// These values go to the draws as pass numbers of the clouds shader, so they must follow the order
// of passes there. The gaps are deliberate to keep: 4 and 5 are used by the shadows pass on the
// same material.
enum Pass {
    kTrace = 0,
    kComposite = 1,
    kCopy = 2,
    kTemporal = 3,
    kWriteDepth = 6,
    kGather = 9,
    kCompositeInto = 10
};

// Sizes are raised to at least one texel, because scaling truncates: a 3 pixel wide camera at
// scale 0.25 gives int(0.75) = 0, which becomes 1 here.
TextureDesc targetDesc(const char* name, ivec2 size, TextureFormat format, engine::FilterMode filter) {
    TextureDesc d;
    d.name = name;
    d.width = std::max(size.x, 1);
    d.height = std::max(size.y, 1);
    d.format = format;
    d.filter = filter;
    d.wrap = engine::WrapMode::Clamp;
    return d;
}

// Reallocates only when the description changes, so repeated calls in one frame keep both the
// texture and its contents. After a change the new texture holds nothing usable yet.
void ensure(TexturePtr& t, const TextureDesc& d) {
    if (!t || t->desc() != d) t = engine::Texture::create(d);
}

RenderTargetSetup colourTarget(const TexturePtr& t, LoadAction load) {
    return RenderTargetSetup::to(t, nullptr, load);
}

}  // namespace

VolumetricCloudsOrvel::VolumetricCloudsPass::VolumetricCloudsPass(engine::MaterialPtr material, float scale)
    : FeaturePass("Volumetric Clouds", engine::RenderPassEvent::BeforeRenderingTransparents),
      resolutionScale(scale),
      cloudsMaterial(std::move(material)) {
    requirements.depth = true;
    CloudIds::get();
}

// Runs more than once per frame (setup or recordRenderGraph as well as the trace), so a second
// call with the same frame and settings has to arrive at the same textures; otherwise the
// composite would read targets the march never wrote.
void VolumetricCloudsOrvel::VolumetricCloudsPass::allocateTargets(const engine::CameraFrame& frame,
                                                                  bool graphPath) {
    const ivec2 full = frame.size;
    // The cast truncates: 1281 x 721 at scale 0.5 becomes 640 x 360.
    const ivec2 scaled(int(float(full.x) * resolutionScale), int(float(full.y) * resolutionScale));
    using engine::FilterMode;
    // The history is full size because it is filled from the composited camera colour, not from
    // the reduced lighting target. Outside the graph it takes the camera's own format, which lets
    // fillData choose a raw copy; under the graph it is RGBA16F whatever the camera uses.
    selectHistory(frame,
                  targetDesc("_VolumetricCloudsHistoryTexture", full,
                             graphPath ? TextureFormat::RGBA16F : frame.colourFormat, FilterMode::Point));
    ensure(cloudsColorHandle, targetDesc("_VolumetricCloudsLightingTexture", scaled, TextureFormat::RGBA16F,
                                         FilterMode::Bilinear));
    // The graph path makes this target only when depth output is on, and imports it under the same
    // condition. Once made, it outlives a switch of outputDepth to off, which is why fillData
    // tests the flag and not the handle.
    if (!graphPath || outputDepth)
        ensure(cloudsDepthHandle,
               targetDesc("_VolumetricCloudsDepthTexture", scaled, TextureFormat::R32F, FilterMode::Point));
    // Read back from the texture so that the one-texel minimum is already included.
    const ivec2 lighting(cloudsColorHandle->width(), cloudsColorHandle->height());
    bands = engine::BandLayout::choose(lighting, frame.tileSize, frame.tileThreads);
    if (bands.active()) {
        const ivec2 strip = bands.stripSize();
        ensure(stripColorHandle,
               targetDesc("Volumetric Clouds Strip", strip, TextureFormat::RGBA16F, FilterMode::Point));
        // With outputDepth on, cloudsDepthHandle exists by now, so an active band layout has a
        // depth strip as well; the graph functions import it on that assumption.
        if (cloudsDepthHandle)
            ensure(stripDepthHandle, targetDesc("Volumetric Clouds Depth Strip", strip, TextureFormat::R32F,
                                                FilterMode::Point));
    } else {
        // Dropping the strips when banding ends frees their memory and keeps a stale one from
        // being handed on by fillData.
        stripColorHandle.reset();
        stripDepthHandle.reset();
    }
    const CloudIds& id = CloudIds::get();
    cloudsMaterial->setVector(id.traceSize, vec4(vec2(lighting), 0.0f, 0.0f));
    // The material keeps its values between frames, so the layout is zeroed first; without this a
    // frame that has stopped using bands would still carry the old stride and count.
    cloudsMaterial->setVector(id.bands, vec4(0.0f));
    if (bands.active()) {
        cloudsMaterial->setVector(id.bands, vec4(float(bands.stride()), float(bands.bands), 0.0f, 0.0f));
        cloudsMaterial->setTexture(id.strip, stripColorHandle);
        if (stripDepthHandle) cloudsMaterial->setTexture(id.depthStrip, stripDepthHandle);
    }
    // Under the graph these two are transient textures created in recordRenderGraph, so only the
    // immediate path holds its own.
    if (!graphPath) {
        ensure(accumulateHandle, targetDesc("_VolumetricCloudsAccumulationTexture", full,
                                            TextureFormat::RGBA16F, FilterMode::Point));
        ensure(cameraTempDepthHandle,
               targetDesc("_CameraTempDepthTexture", full, TextureFormat::R32F, FilterMode::Point));
    }
}

// Decides once per frame and camera whether the history may be blended, then publishes the result
// in historyValid and historyHandle for the other methods. Later calls in the same frame skip the
// decision, since lastFrame already equals the current index and testing it again would wrongly
// fail.
void VolumetricCloudsOrvel::VolumetricCloudsPass::selectHistory(const engine::CameraFrame& frame,
                                                                const TextureDesc& desc) {
    const long now = frame.frameIndex;
    CameraHistory& h = histories_.of(frame);
    if (h.lastFrame != now) {
        // Stale when the camera was not drawn last frame: its view and the clouds have moved since.
        h.valid = h.texture && h.texture->desc() == desc && h.lastFrame == now - 1 && frame.hasPreviousFrame;
        h.lastFrame = now;
    }
    // Has to come before ensure, which replaces a mismatched texture and would make the
    // descriptions agree although the new one is blank. It also catches a description that changes
    // between two calls in one frame.
    if (!h.texture || h.texture->desc() != desc) h.valid = false;
    ensure(h.texture, desc);
    historyValid = h.valid;
    historyHandle = h.texture;
}

// Immediate path only: besides the material it sets the command list's globals, for shaders that
// do not use the clouds material. The graph path sets the same globals while its composite
// executes.
void VolumetricCloudsOrvel::VolumetricCloudsPass::bindTargets(engine::CommandList& cmd) {
    const CloudIds& id = CloudIds::get();
    cloudsMaterial->setTexture(id.lightingTexture, cloudsColorHandle);
    cloudsMaterial->setTexture(id.historyTexture, historyHandle);
    if (cloudsDepthHandle) cloudsMaterial->setTexture(id.depthTexture, cloudsDepthHandle);
    cmd.setGlobalTexture(id.lightingTexture, cloudsColorHandle);
    cmd.setGlobalTexture(id.colorTexture, cloudsColorHandle);
    if (cloudsDepthHandle) cmd.setGlobalTexture(id.depthTexture, cloudsDepthHandle);
}

// Copies what the draws need out of the members, so that a graph callback running later does not
// depend on them. Call it after allocateTargets: the immediate path dereferences historyHandle
// below.
void VolumetricCloudsOrvel::VolumetricCloudsPass::fillData(PassData& d, const engine::CameraFrame& frame,
                                                           bool graphPath) const {
    d.cloudsMaterial = cloudsMaterial;
    d.cameraColor = frame.colour;
    d.sceneDepth = frame.depthTexture;
    d.cloudsColor = cloudsColorHandle;
    // Null when depth output is off, even if an earlier frame left a depth target allocated.
    d.cloudsDepth = outputDepth ? cloudsDepthHandle : nullptr;
    d.accumulate = accumulateHandle;
    d.history = historyHandle;
    d.cameraTempDepth = cameraTempDepthHandle;
    d.bands = bands;
    d.stripColor = stripColorHandle;
    d.stripDepth = outputDepth ? stripDepthHandle : nullptr;
    d.outputDepth = outputDepth;
    d.denoiseClouds = denoiseClouds;
    d.historyValid = historyValid;
    d.immediate = !graphPath;
    bool gameCamera =
        frame.cameraType == engine::CameraType::Game || frame.cameraType == engine::CameraType::SceneView;
    // Needs a scene depth texture to write to. The graph path further limits this to game and
    // scene view cameras, while the immediate path accepts every camera type.
    d.outputToSceneDepth = outputToSceneDepth && frame.depthTexture && (!graphPath || gameCamera);
    TextureFormat cameraFormat = frame.colour ? frame.colour->format() : frame.colourFormat;
    // A raw copy needs equal formats. The graph's history is RGBA16F, so the camera is compared
    // with that constant and renderMode plays no part; the immediate path compares the two real
    // formats and also requires CopyTexture mode. In the other cases ExecuteComposite falls back
    // to a blit.
    d.canCopy = graphPath ? cameraFormat == TextureFormat::RGBA16F && fastCopy
                          : historyHandle->format() == cameraFormat && fastCopy &&
                                renderMode == CloudsRenderMode::CopyTexture;
}

// Binds the target itself, which the graph path must not do: there the attachments are declared on
// the pass and only DrawTrace runs.
void VolumetricCloudsOrvel::VolumetricCloudsPass::ExecuteTrace(const PassData& d, engine::CommandList& cmd) {
    const bool banded = d.bands.active();
    cmd.setRenderTarget(banded ? traceTarget(d.stripColor, d.outputDepth ? d.stripDepth : nullptr)
                               : traceTarget(d.cloudsColor, d.outputDepth ? d.cloudsDepth : nullptr));
    DrawTrace(d, cmd);
}

// The clouds' depth is a second colour output, not a depth attachment, so the shader writes both
// in one march. A null depth leaves a single output.
RenderTargetSetup VolumetricCloudsOrvel::VolumetricCloudsPass::traceTarget(const TexturePtr& colour,
                                                                           const TexturePtr& depth) {
    RenderTargetSetup t;
    t.colour[0] = {colour};
    t.colourCount = 1;
    if (depth) {
        t.colour[1] = {depth};
        t.colourCount = 2;
    }
    // Old contents are not loaded, since a full-screen draw follows; a shader pass that skipped
    // pixels would leave them undefined.
    t.colourLoad = LoadAction::DontCare;
    return t;
}

void VolumetricCloudsOrvel::VolumetricCloudsPass::DrawTrace(const PassData& d, engine::CommandList& cmd) {
    // In bands the shader works out its pixel of the lighting target from the strip's.
    cmd.drawFullScreen(d.cloudsMaterial, kTrace, d.cameraColor);
}

void VolumetricCloudsOrvel::VolumetricCloudsPass::GatherBands(const PassData& d, engine::CommandList& cmd) {
    cmd.drawFullScreen(d.cloudsMaterial, kGather, d.stripColor);
}

// Does nothing without bands, because the march has then already written the lighting target
// directly.
void VolumetricCloudsOrvel::VolumetricCloudsPass::ExecuteGather(const PassData& d, engine::CommandList& cmd) {
    if (!d.bands.active()) return;
    cmd.setRenderTarget(traceTarget(d.cloudsColor, d.outputDepth ? d.cloudsDepth : nullptr));
    GatherBands(d, cmd);
}

// The order is fixed: composite, optional scene depth, temporal blend, history update. With
// denoising on but no valid history, the clouds go straight onto the camera colour and the blend
// is skipped, yet the history is still filled so that the next frame has something to blend with.
void VolumetricCloudsOrvel::VolumetricCloudsPass::ExecuteComposite(const PassData& d,
                                                                   engine::CommandList& cmd) {
    // With a history the temporal blend reads the composited colour from `accumulate`: the
    // composite writes it there, reading the camera colour, rather than blending over the camera
    // colour for a copy to take it across.
    const bool temporal = d.denoiseClouds && d.historyValid;
    if (temporal) {
        cmd.blit(d.cameraColor, colourTarget(d.accumulate, LoadAction::DontCare), d.cloudsMaterial,
                 kCompositeInto);
    } else {
        // The composite reads the clouds from their own texture and blends, so its source is only
        // nominal: the camera colour here, the lighting target under the graph.
        cmd.blit(d.immediate ? d.cameraColor : d.cloudsColor, colourTarget(d.cameraColor, LoadAction::Load),
                 d.cloudsMaterial, kComposite);
    }
    // The depth-writing draw targets the scene depth, so it cannot also sample it; it reads a copy
    // taken just before.
    if (d.outputToSceneDepth && d.cameraTempDepth) {
        cmd.blit(d.sceneDepth, colourTarget(d.cameraTempDepth, LoadAction::DontCare), d.cloudsMaterial,
                 kCopy);
        RenderTargetSetup depth;
        depth.depth = {d.sceneDepth};
        cmd.blit(d.cameraTempDepth, depth, d.cloudsMaterial, kWriteDepth);
    }
    if (d.denoiseClouds) {
        // The accumulation texture already holds scene and clouds together, so the camera colour
        // can be overwritten without loading it.
        if (temporal)
            cmd.blit(d.accumulate, colourTarget(d.cameraColor, LoadAction::DontCare), d.cloudsMaterial,
                     kTemporal);
        // Comes last so that the history keeps the blended result, through which older frames go
        // on contributing. Done before the blend, it would replace the previous frame that the
        // blend still has to read.
        if (d.canCopy)
            cmd.copyTexture(d.cameraColor, d.history);
        else
            cmd.blit(d.cameraColor, colourTarget(d.history, LoadAction::Load), d.cloudsMaterial, kCopy);
    }
}

void VolumetricCloudsOrvel::VolumetricCloudsPass::setup(engine::RenderContext& context) {
    allocateTargets(context.frame(), false);
    bindTargets(context.commands());
}

// Touches the material alone and issues no commands, so it can also be called while a graph is
// being recorded. Both stages call it, since the material is shared and must point at the current
// camera's targets and depth when drawn.
void VolumetricCloudsOrvel::VolumetricCloudsPass::bindMaterial(const engine::CameraFrame& frame) {
    const CloudIds& id = CloudIds::get();
    cloudsMaterial->setTexture(id.lightingTexture, cloudsColorHandle);
    cloudsMaterial->setTexture(id.historyTexture, historyHandle);
    if (cloudsDepthHandle) cloudsMaterial->setTexture(id.depthTexture, cloudsDepthHandle);
    cloudsMaterial->setTexture(engine::ShaderIds::get().cameraDepthTexture, frame.depthTexture);
}

// Immediate trace stage. The material update, target choice and bindings must all precede the
// draw, and the targets, bands and history chosen here are what execute picks up later in the
// frame.
void VolumetricCloudsOrvel::VolumetricCloudsPass::executeTrace(engine::RenderContext& context,
                                                               engine::CommandList& cmd) {
    engine::CameraFrame& frame = context.frame();
    UpdateClouds(PhysicallyBasedSkyOrvel::PBSkyPrePass::GetMainLight(frame), frame);
    allocateTargets(frame, false);
    bindTargets(cmd);
    bindMaterial(frame);
    PassData data;
    fillData(data, frame, false);
    ExecuteTrace(data, cmd);
    // Hands the camera target back, so that whatever draws next does not land in the clouds'
    // target or strip.
    cmd.setRenderTarget(context.cameraTarget());
}

// Neither updates the clouds nor allocates: it relies on executeTrace having run for this camera
// in this frame, and reuses its band layout and history choice.
void VolumetricCloudsOrvel::VolumetricCloudsPass::execute(engine::RenderContext& context) {
    engine::CameraFrame& frame = context.frame();
    bindMaterial(frame);
    PassData data;
    fillData(data, frame, false);
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) {
        ExecuteGather(data, cmd);
        ExecuteComposite(data, cmd);
        cmd.setRenderTarget(context.cameraTarget());
    });
}

namespace {
// Serves both the trace and the gather pass of the graph, as each needs just the snapshot.
struct TraceRecord {
    VolumetricCloudsOrvel::VolumetricCloudsPass::PassData data;
};
// The handles stand for graph resources that become real textures only during execution; the
// textures in data exist already at recording time.
struct CompositeRecord {
    VolumetricCloudsOrvel::VolumetricCloudsPass::PassData data;
    engine::TextureHandle accumulate, cameraTempDepth, cameraColor, activeDepth;
};
}  // namespace

// The graph's counterpart of executeTrace: all decisions are made while recording, and only the
// draw itself is deferred to the callback.
void VolumetricCloudsOrvel::VolumetricCloudsPass::recordTrace(engine::RenderGraph& graph,
                                                              engine::RenderGraphFrame& frame) {
    engine::CameraFrame& camera = frame.camera;
    UpdateClouds(PhysicallyBasedSkyOrvel::PBSkyPrePass::GetMainLight(camera), camera);
    allocateTargets(camera, true);
    bindMaterial(camera);
    engine::TextureHandle lighting = graph.importTexture(cloudsColorHandle);
    engine::TextureHandle cloudDepth =
        outputDepth ? graph.importTexture(cloudsDepthHandle) : engine::TextureHandle{};
    TraceRecord* r = nullptr;
    auto b = graph.addRasterPass<TraceRecord>("Trace Volumetric Clouds", r);
    fillData(r->data, camera, true);
    // Declaring the read lets the graph place the march after the passes that write this depth.
    if (frame.depthTexture.isValid()) b.useTexture(frame.depthTexture, AccessFlags::Read);
    const bool banded = bands.active();
    // With bands the strip takes the place of the lighting target as attachment 0, and the
    // lighting target is written only by the gather pass.
    engine::TextureHandle strip = banded ? graph.importTexture(stripColorHandle) : lighting;
    engine::TextureHandle stripDepth =
        banded && outputDepth ? graph.importTexture(stripDepthHandle) : cloudDepth;
    b.setRenderAttachment(strip, 0, LoadAction::DontCare);
    if (outputDepth) b.setRenderAttachment(stripDepth, 1, LoadAction::DontCare);
    // The callback captures nothing, so it cannot read members that may have moved on to another
    // camera by the time it runs.
    b.setRenderFunc([](TraceRecord& rec, engine::RenderGraphContext& c) { DrawTrace(rec.data, c.cmd); });
}

// Repeats the allocation but not UpdateClouds, which recordTrace has already done for this frame.
// The repeated allocation yields the same textures and the same historyValid.
void VolumetricCloudsOrvel::VolumetricCloudsPass::recordRenderGraph(engine::RenderGraph& graph,
                                                                    engine::RenderGraphFrame& frame) {
    engine::CameraFrame& camera = frame.camera;
    allocateTargets(camera, true);
    bindMaterial(camera);
    engine::TextureHandle lighting = graph.importTexture(cloudsColorHandle);
    engine::TextureHandle cloudDepth =
        outputDepth ? graph.importTexture(cloudsDepthHandle) : engine::TextureHandle{};
    if (bands.active()) {
        // The march left its pixels in the strip; they go back into place only now, after the
        // opaques, so that nothing waited for the march before binning them.
        TraceRecord* g = nullptr;
        auto gather = graph.addRasterPass<TraceRecord>("Gather Volumetric Clouds", g);
        fillData(g->data, camera, true);
        // This read ties the gather to the trace pass that wrote the strip.
        gather.useTexture(graph.importTexture(stripColorHandle), AccessFlags::Read);
        if (outputDepth) gather.useTexture(graph.importTexture(stripDepthHandle), AccessFlags::Read);
        gather.setRenderAttachment(lighting, 0, LoadAction::DontCare);
        if (outputDepth) gather.setRenderAttachment(cloudDepth, 1, LoadAction::DontCare);
        gather.setRenderFunc(
            [](TraceRecord& rec, engine::RenderGraphContext& c) { GatherBands(rec.data, c.cmd); });
    }
    CompositeRecord* r = nullptr;
    // One callback switches render targets several times and may copy textures, which does not fit
    // a raster pass with its fixed attachments.
    auto b = graph.addUnsafePass<CompositeRecord>("Volumetric Clouds", r);
    fillData(r->data, camera, true);
    b.useTexture(frame.activeColour, AccessFlags::ReadWrite);
    if (frame.depth.isValid()) b.useTexture(frame.depth, AccessFlags::Read);
    if (frame.depthTexture.isValid()) b.useTexture(frame.depthTexture, AccessFlags::Read);
    b.useTexture(lighting, AccessFlags::Write);
    b.useTexture(graph.importTexture(historyHandle), AccessFlags::ReadWrite);
    if (outputDepth) b.useTexture(cloudDepth, AccessFlags::Write);
    // The accumulated colour matters only within this pass, so it is a transient the graph may
    // recycle; the history, needed next frame, is imported instead.
    TextureDesc full = targetDesc("_VolumetricCloudsAccumulationTexture", camera.size, TextureFormat::RGBA16F,
                                  engine::FilterMode::Point);
    r->accumulate = b.useTexture(graph.createTexture(full), AccessFlags::Write);
    // Created only when the composite will write scene depth; otherwise the handle stays invalid
    // and the callback does not resolve it.
    if (r->data.outputToSceneDepth) {
        full.name = "_CameraTempDepthTexture";
        full.format = TextureFormat::R32F;
        r->cameraTempDepth = b.useTexture(graph.createTexture(full), AccessFlags::Write);
    }
    r->cameraColor = frame.activeColour;
    r->activeDepth = frame.depth;
    b.allowGlobalStateModification(true);
    b.setRenderFunc([](CompositeRecord& rec, engine::RenderGraphContext& c) {
        const CloudIds& ids = CloudIds::get();
        // Works on a copy, so the textures resolved for this execution do not remain in the
        // record.
        PassData d = rec.data;
        d.accumulate = c.texture(rec.accumulate);
        if (rec.cameraTempDepth.isValid()) d.cameraTempDepth = c.texture(rec.cameraTempDepth);
        ExecuteComposite(d, c.cmd);
        d.cloudsMaterial->setTexture(ids.historyTexture, d.history);
        // Set during execution, not recording, so the globals change at this pass's place in the
        // frame and passes after it see this camera's clouds.
        c.cmd.setGlobalTexture(ids.colorTexture, d.cloudsColor);
        c.cmd.setGlobalTexture(ids.lightingTexture, d.cloudsColor);
        if (d.outputDepth) c.cmd.setGlobalTexture(ids.depthTexture, d.cloudsDepth);
        TexturePtr depth = rec.activeDepth.isValid() ? c.texture(rec.activeDepth) : nullptr;
        // The composite leaves one of its own targets bound, so the camera's colour and depth, if
        // it has one, are bound again for what follows.
        c.cmd.setRenderTarget(d.cameraColor, depth);
    });
}

// Keeps a reference, so the clouds pass must outlive this one. The event lies after the pre-passes
// because the march needs their depth.
VolumetricCloudsOrvel::VolumetricCloudsTracePass::VolumetricCloudsTracePass(VolumetricCloudsPass& clouds)
    : FeaturePass("Trace Volumetric Clouds", engine::RenderPassEvent::AfterRenderingPrePasses + 2),
      clouds_(clouds) {
    requirements.depth = true;
}

void VolumetricCloudsOrvel::VolumetricCloudsTracePass::execute(engine::RenderContext& context) {
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) { clouds_.executeTrace(context, cmd); });
}

void VolumetricCloudsOrvel::VolumetricCloudsTracePass::recordRenderGraph(engine::RenderGraph& graph,
                                                                         engine::RenderGraphFrame& frame) {
    clouds_.recordTrace(graph, frame);
}

// Each history texture is held both by historyHandle and by its camera's entry, so both have to go
// before it can be freed. The material stays, and a later allocateTargets rebuilds the rest, with
// a first frame that blends nothing.
void VolumetricCloudsOrvel::VolumetricCloudsPass::dispose() {
    cloudsColorHandle.reset();
    cloudsDepthHandle.reset();
    historyHandle.reset();
    histories_.clear();
    historyValid = false;
    accumulateHandle.reset();
    cameraTempDepthHandle.reset();
    stripColorHandle.reset();
    stripDepthHandle.reset();
}

}  // namespace Korvath
