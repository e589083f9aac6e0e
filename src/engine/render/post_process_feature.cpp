/*
 * Takes a camera's linear image through the post effects to a display-ready one. addRenderPasses
 * comes first: it keeps the renderer and tells the frame which exposure, jitter and depth the
 * effects need. renderPostProcessing then hands one colour texture from effect to effect, each
 * replacing it with its own output, and renderFinalPost smooths the encoded result. The pass
 * objects are shared by the cameras, so their data is refilled before each run and the source and
 * output references are dropped after it; only the temporal history lasts from frame to frame,
 * kept per camera.
 */
#include "engine/render/post_process_feature.h"

#include "engine/render/command_buffer.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/motion_blur_body.h"
#include "engine/render/post_settings.h"
#include "engine/render/post_shaders.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
// Mirrors the digits of index in the given base about the radix point: 6 is 110 in base 2, which
// gives 0.011, or 0.375. Index 0 gives 0.
float halton(int index, int base) {
    float f = 1.0f, r = 0.0f;
    for (int i = index; i > 0; i /= base) {
        f /= float(base);
        r += f * float(i % base);
    }
    return r;
}

TextureDesc targetLike(const CameraFrame& f, TextureFormat format, const char* name) {
    TextureDesc d;
    d.name = name;
    d.format = format;
    d.width = f.size.x;
    d.height = f.size.y;
    return d;
}

/// Share of a frame's motion that the blur may show: all of it up to 60 frames a second, and only
/// a 1/60 s exposure's worth on a slower frame, so that a slow device does not smear the picture.
float motionExposureShare(const CameraFrame& f) {
    constexpr float kExposure = 1.0f / 60.0f;  // seconds
    const float dt = f.camera ? f.camera->world().time().unscaledDeltaTime : 0.0f;
    // At 30 frames a second this gives 0.5. A zero dt, also used when there is no camera, takes
    // the other branch and so never divides.
    return dt > kExposure ? kExposure / dt : 1.0f;
}

bool needsDepth(VolumeStack& stack, const CameraFrame& f) {
    return f.antiAliasing == AntiAliasing::Taa || stack.get<DepthOfField>().isActive() ||
           stack.get<MotionBlur>().isActive();
}
}  // namespace

vec2 PostProcessFeature::jitter(long frameIndex) {
    // Runs through 1..8 and repeats every eight frames. Index 0 is left out because it is 0 in
    // both bases, which would put the sample in the corner at (-0.5, -0.5); frame 0 gets (0,
    // -0.167).
    int i = int(frameIndex % 8) + 1;
    return {halton(i, 2) - 0.5f, halton(i, 3) - 0.5f};
}

void PostProcessFeature::create() {
    temporalAa.data.material = post_shaders::createMaterial(post_shaders::kTemporalAa);
    depthOfField.data.material = post_shaders::createMaterial(post_shaders::kDepthOfField);
    motionBlur.data.material = post_shaders::createMaterial(post_shaders::kMotionBlur);
    uber.data.material = post_shaders::createMaterial(post_shaders::kUber);
    fxaa.data.material = post_shaders::createMaterial(post_shaders::kFxaa);
}

void PostProcessFeature::dispose() {
    histories_.clear();
}

void PostProcessFeature::addRenderPasses(FeatureRenderer& renderer, CameraFrame& frame) {
    // Stored before the early return, because runUber also runs for frames where the effects are
    // inactive and uses the renderer there.
    renderer_ = &renderer;
    if (!active(frame)) return;
    VolumeStack& stack = renderer.volumeStack();
    frame.postExposure = stack.get<ColourAdjustments>().exposureMultiplier();
    if (frame.antiAliasing == AntiAliasing::Taa) frame.jitter = jitter(frame.frameIndex);
    // Only ever raised, so that a depth request made elsewhere survives.
    if (needsDepth(stack, frame)) frame.requirements.depth = true;
}

void PostProcessFeature::renderPostProcessing(RenderContext& context) {
    CameraFrame& f = context.frame();
    // A low-range camera is already display-referred; the final blit encodes it.
    if (!f.hdr || f.displayEncoded || !f.colour) return;
    TexturePtr colour = f.colour;
    if (active(f)) {
        // Temporal anti-aliasing goes before the blurs, so its history holds the unblurred image
        // and blur does not build up over frames. Effects that need depth are skipped when the
        // frame has no depth texture.
        if (f.antiAliasing == AntiAliasing::Taa && f.depthTexture) runTemporalAa(context, colour);
        if (f.depthTexture && renderer_->volumeStack().get<DepthOfField>().isActive())
            runDepthOfField(context, colour);
        if (f.depthTexture && f.hasPreviousFrame && renderer_->volumeStack().get<MotionBlur>().isActive())
            runMotionBlur(context, colour);
    }
    // Runs even with the effects inactive, since the linear image still has to be tone mapped; it
    // then uses neutral grading.
    runUber(context, colour);
    f.colour = colour;
    f.displayEncoded = true;
}

void PostProcessFeature::renderFinalPost(RenderContext& context) {
    CameraFrame& f = context.frame();
    if (!active(f) || f.antiAliasing != AntiAliasing::Fxaa || !f.colour || !f.displayEncoded) return;
    FxaaData& d = fxaa.data;
    d.source = f.colour;
    d.output = ScratchTextures::like(targetLike(f, TextureFormat::RGBA8, "FXAA"));
    d.subpixel = fxaaSubpixel;
    renderer_->runPass(fxaa, context);
    f.colour = d.output;
    d.source.reset();
    d.output.reset();
}

void PostProcessFeature::gatherBodies(const CameraFrame& f, MovingBodies& out) {
    // Reset first, as the data still holds the previous camera's bodies; an early return then
    // means a still world.
    out.count = 0;
    if (!f.camera) return;
    auto* bodies = f.camera->object().scene().findExtension<MotionBlurBodies>();
    if (!bodies) return;
    for (const Ref<MotionBlurBody>& ref : bodies->bodies) {
        MotionBlurBody* body = ref.get();
        // Null references take no slot. Once kMax bodies are in, the rest are ignored in list
        // order and blur as part of the still world.
        if (!body || out.count == MovingBodies::kMax) continue;
        const auto i = static_cast<std::size_t>(out.count++);
        const MotionBlurBody::Motion m = body->motion(f.frameIndex);
        out.worldToLocal[i] = m.worldToLocal;
        out.previousLocalToWorld[i] = m.previousLocalToWorld;
        out.boxMin[i] = vec4(body->localBounds.min, 0.0f);
        out.boxMax[i] = vec4(body->localBounds.max, 0.0f);
    }
}

void PostProcessFeature::runTemporalAa(RenderContext& context, TexturePtr& colour) {
    const CameraFrame& f = context.frame();
    History& h = histories_.of(f);
    TextureDesc desc = targetLike(f, colour->format(), "TAA History");
    // A new size or format replaces the textures, and replacing either one makes the whole history
    // unusable.
    for (TexturePtr& t : h.textures) {
        if (!t || !t->desc().sameStorage(desc)) {
            t = Texture::create(desc);
            h.valid = false;
        }
    }
    // A history from an older frame (the mode was off, or the camera was not drawn) is stale.
    if (h.lastFrame != f.frameIndex - 1 || !f.hasPreviousFrame) h.valid = false;
    TemporalAaData& d = temporalAa.data;
    d.source = colour;
    d.depth = f.depthTexture;
    // The two textures swap roles each frame: with current at 0, texture 0 is read and 1 is
    // written, then current becomes 1. One texture could not be both at once.
    d.history = h.textures[h.current];
    d.output = h.textures[1 - h.current];
    d.inverseViewProjection = glm::inverse(f.nonJitteredViewProjection);
    d.previousViewProjection = f.previousViewProjection;
    d.feedback = taaFeedback;
    d.historyValid = h.valid;
    d.quality = f.taaQuality;
    gatherBodies(f, d.bodies);
    renderer_->runPass(temporalAa, context);
    colour = d.output;
    h.current = 1 - h.current;
    // True even if this frame had no usable history, because the output now holds a complete image
    // for the next one.
    h.valid = true;
    h.lastFrame = f.frameIndex;
    d.source.reset();
    d.history.reset();
    d.output.reset();
}

void PostProcessFeature::runDepthOfField(RenderContext& context, TexturePtr& colour) {
    const CameraFrame& f = context.frame();
    const DepthOfField& s = renderer_->volumeStack().get<DepthOfField>();
    DepthOfFieldData& d = depthOfField.data;
    d.source = colour;
    d.depth = f.depthTexture;
    d.coc = ScratchTextures::like(targetLike(f, TextureFormat::RGBA16F, "DoF CoC"));
    d.blurA = ScratchTextures::like(targetLike(f, TextureFormat::RGBA16F, "DoF Blur A"));
    d.blurB = ScratchTextures::like(targetLike(f, TextureFormat::RGBA16F, "DoF Blur B"));
    d.output = ScratchTextures::like(targetLike(f, colour->format(), "DoF"));
    d.nearFar = {f.nearClip, f.farClip};
    d.bokeh = s.mode.value == DepthOfFieldMode::Bokeh;
    float height = float(f.size.y);
    if (d.bokeh) {
        // Circle of confusion on a 24 mm high sensor, in pixels: A f / (S - f) x |z - S| / z,
        // with aperture diameter A = f / N; the shader applies the |z - S| / z factor.
        float fl = s.focalLength.value, focus = s.focusDistance.value * 1000.0f;
        // A 50 mm lens at f/5 focused at 10 m on a 1080 pixel high image gives 10 x 50 / 9950 / 24
        // x 1080, about 2.26 pixels. The lower bound keeps the divisor positive when the focus
        // lies within the focal length.
        float lens = (fl / s.aperture.value) * fl / std::max(focus - fl, 1e-3f) / 24.0f * height;
        d.params = vec4(s.focusDistance.value, lens, 0, 0);
        d.maxRadius = std::max(2.0f, height / 60.0f);
    } else {
        // The end is held just past the start, so the range is neither empty nor reversed: start
        // 10 with end 5 becomes 10 to 10.001.
        d.params =
            vec4(s.gaussianStart.value, std::max(s.gaussianEnd.value, s.gaussianStart.value + 1e-3f), 0, 0);
        // Scales with the image height to blur the same share of the picture at any resolution: a
        // setting of 1 is 32 pixels at 1080 lines and 16 at 540.
        d.maxRadius = s.gaussianMaxRadius.value * height / 135.0f * 4.0f;
    }
    renderer_->runPass(depthOfField, context);
    colour = d.output;
    // Drops all textures and settings but keeps the material, which must remain the first member
    // for this initialiser to work.
    d = DepthOfFieldData{d.material};
}

void PostProcessFeature::runMotionBlur(RenderContext& context, TexturePtr& colour) {
    const CameraFrame& f = context.frame();
    const MotionBlur& s = renderer_->volumeStack().get<MotionBlur>();
    MotionBlurData& d = motionBlur.data;
    d.source = colour;
    d.depth = f.depthTexture;
    d.output = ScratchTextures::like(targetLike(f, colour->format(), "Motion Blur"));
    d.inverseViewProjection = glm::inverse(f.nonJitteredViewProjection);
    d.previousViewProjection = f.previousViewProjection;
    d.intensity = s.intensity.value * motionExposureShare(f);
    d.maxLength = s.clamp.value;
    d.samples = s.samples.value;
    gatherBodies(f, d.bodies);
    renderer_->runPass(motionBlur, context);
    colour = d.output;
    d.source.reset();
    d.output.reset();
}

void PostProcessFeature::runUber(RenderContext& context, TexturePtr& colour) {
    CameraFrame& f = context.frame();
    UberData& d = uber.data;
    d.source = colour;
    // The graph path keeps its texture: a pass that writes no declared resource may be culled.
    const bool present =
        f.postMayPresent && f.antiAliasing != AntiAliasing::Fxaa && renderer_ && !renderer_->useRenderGraph;
    // FXAA has to read the result, so it too forces a texture here. A null output makes
    // executePass draw to presentTarget.
    d.output = present ? nullptr : ScratchTextures::like(targetLike(f, TextureFormat::RGBA8, "Display"));
    d.presentTarget = f.outputTarget;
    d.presentViewport = f.outputViewport;
    if (renderer_ && active(f)) {
        VolumeStack& stack = renderer_->volumeStack();
        const ColourAdjustments& c = stack.get<ColourAdjustments>();
        d.exposure = c.exposureMultiplier();
        // Percentages around zero become factors around one: 25 gives 1.25 and -100 gives 0.
        d.contrast = 1.0f + c.contrast.value / 100.0f;
        d.saturation = 1.0f + c.saturation.value / 100.0f;
        d.hueShift = c.hueShift.value / 360.0f;
        d.filter = c.colourFilter.value.rgb();
        d.tonemapMode = int(stack.get<Tonemapping>().mode.value);
    } else {
        d.exposure = f.postExposure;
        d.contrast = d.saturation = 1.0f;
        d.hueShift = 0.0f;
        d.filter = vec3(1.0f);
        d.tonemapMode = int(TonemappingMode::Filmic);
    }
    if (renderer_) {
        renderer_->runPass(uber, context);
    } else {
        // Without a renderer the pass is recorded by hand; the buffer is appended before it goes
        // back to the pool, where it may be reused.
        CommandBuffer& cmd = CommandBufferPool::get("Uber Post");
        UberPostPass::executePass(d, cmd);
        context.commands().append(cmd);
        CommandBufferPool::release(cmd);
    }
    // After presenting there is no new texture, so the source stays the frame's colour and the
    // presented flag says the picture is already on its target. Both lines read d.output and so
    // precede the resets.
    colour = d.output ? d.output : d.source;
    f.presented = !d.output;
    d.source.reset();
    d.output.reset();
}

}  // namespace engine
