/*
 * Renders the sky into a small cube map that lights the clouds, either on a plain command buffer
 * or through the render graph. Both routes size the targets, snapshot the camera's values and end
 * in the same static routine. That routine points the global shader values at each cube face in
 * turn, draws the sky, copies the faces into the cube, builds its mips and writes the camera's
 * globals back. Later passes read the same globals, so the put-back must mirror whatever the
 * capture changes.
 */
#include "rendering/clouds/volumetric_clouds_ambient_pass.h"

#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "rendering/clouds/cloud_ids.h"
#include "rendering/sky/ambient_probe_pass.h"

namespace Korvath {

namespace {
using SkyCapture = PhysicallyBasedSkyOrvel::AmbientProbePass;

// The four matrices come from one view and projection pair, so shaders that rebuild directions
// from the inverse agree with those that transform forward.
void setFaceGlobals(engine::CommandList& cmd, const mat4& view, const mat4& projection) {
    const engine::ShaderIds& id = engine::ShaderIds::get();
    cmd.setGlobalMatrix(id.viewMatrix, view);
    cmd.setGlobalMatrix(id.projectionMatrix, projection);
    cmd.setGlobalMatrix(id.viewProjectionMatrix, projection * view);
    cmd.setGlobalMatrix(id.inverseViewProjectionMatrix, glm::inverse(projection * view));
}
}  // namespace

VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::VolumetricCloudsAmbientPass(engine::MaterialPtr material)
    : FeaturePass(profilerTag, engine::RenderPassEvent::AfterRenderingPrePasses + 1),
      cloudsMaterial(std::move(material)) {}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::allocate(const engine::CameraFrame& frame) {
    engine::TextureDesc d;
    d.name = "_VolumetricCloudsAmbientProbe";
    d.dimension = engine::TextureDimension::Cube;
    d.format = frame.colour ? frame.colour->format() : frame.colourFormat;
    d.width = d.height = kProbeSize;
    d.mipmaps = true;
    d.autoGenerateMips = true;
    d.filter = engine::FilterMode::Trilinear;
    d.wrap = engine::WrapMode::Clamp;
    // Rebuilt only when the description changes, for example when the camera's colour format does.
    // A matching texture is reused, so setup and execute can both call this in one frame.
    if (!probeColorHandle || probeColorHandle->desc() != d) probeColorHandle = engine::Texture::create(d);
    atlas_.prepare(*probeColorHandle);
}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::fillData(PassData& d,
                                                                  const engine::CameraFrame& frame) {
    d.cloudsMaterial = cloudsMaterial;
    d.atlas = &atlas_;
    d.probeColor = probeColorHandle;
    d.skyMaterial = frame.environment ? frame.environment->skybox : nullptr;
    // From here on the camera's own values are recorded, before the faces overwrite the globals;
    // ExecutePass restores them from these copies.
    d.cameraPositionWS = frame.position;
    vec2 s(frame.size);
    // A 1920 x 1080 frame gives (1920, 1080, 1.00052, 1.00093) here and the reciprocals 1/1920 and
    // 1/1080 below.
    d.cameraScreenParams = vec4(s, 1.0f + 1.0f / s.x, 1.0f + 1.0f / s.y);
    d.cameraScreenSize = vec4(s, 1.0f / s.x, 1.0f / s.y);
    d.worldToCameraMatrix = frame.view;
    d.projectionMatrix = frame.jitteredProjection;
    d.viewProjection = frame.viewProjection;
    d.inverseViewProjection = frame.inverseViewProjection;
}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::setup(engine::RenderContext& context) {
    allocate(context.frame());
    // Bound after allocate, which may have replaced the texture; bound earlier, the material could
    // be left with the old one.
    cloudsMaterial->setTexture(CloudIds::get().ambientProbeTexture, probeColorHandle);
}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::execute(engine::RenderContext& context) {
    allocate(context.frame());
    PassData d;
    fillData(d, context.frame());
    d.rendererListHandles = &rendererListHandles;
    d.skyViewMatrices = &skyViewMatrices;
    // The lambda refers to d on this stack frame, so it has to run before execute returns.
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) { ExecutePass(d, cmd, nullptr); });
}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::recordRenderGraph(engine::RenderGraph& graph,
                                                                           engine::RenderGraphFrame& frame) {
    allocate(frame.camera);
    PassData* d = nullptr;
    auto b = graph.addUnsafePass<PassData>(profilerTag, d);
    for (int f = 0; f < 6; ++f) {
        skyViewMatrices[std::size_t(f)] = SkyCapture::faceView(f);
        rendererListHandles[std::size_t(f)] = graph.createSkyboxRendererList(
            skyViewMatrices[std::size_t(f)], SkyCapture::skyProjectionMatrix());
        b.useRendererList(rendererListHandles[std::size_t(f)]);
    }
    b.useTexture(graph.importTexture(probeColorHandle), engine::AccessFlags::Write);
    // Read as well as written: the faces are drawn here, then copied into the cube.
    b.useTexture(graph.importTexture(atlas_.faces()), engine::AccessFlags::ReadWrite);
    b.useTexture(graph.importTexture(atlas_.mips()), engine::AccessFlags::Write);
    // ExecutePass sets global shader values, which the graph has to be told about.
    b.allowGlobalStateModification(true);
    fillData(*d, frame.camera);
    // These point into the pass object itself, so it must outlive the graph's execution.
    d->rendererListHandles = &rendererListHandles;
    d->skyViewMatrices = &skyViewMatrices;
    // Here the probe is bound at the end of the capture; execute leaves this false and relies on
    // the binding made in setup.
    d->bindProbe = true;
    b.setRenderFunc([](PassData& data, engine::RenderGraphContext& c) { ExecutePass(data, c.cmd, &c); });
}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::ExecutePass(const PassData& d,
                                                                     engine::CommandList& cmd,
                                                                     engine::RenderGraphContext* graph) {
    const CloudIds& id = CloudIds::get();
    const engine::ShaderIds& ids = engine::ShaderIds::get();
    const mat4 P = engine::deviceProjection(SkyCapture::skyProjectionMatrix(), true);
    const float res = float(kProbeSize);
    // The sky is captured from the origin; the real position goes back after the last face.
    cmd.setGlobalVector(ids.cameraPosition, vec4(0.0f));
    // Holds for all six faces and must return to 0 below, or later sky draws would lose the sun
    // disc too.
    cmd.setGlobalFloat(id.disableSunDisk, 1.0f);
    // With 16 texels this is 1 + 1/16 = 1.0625, and 1/16 = 0.0625 in the size below.
    cmd.setGlobalVector(ids.screenParams, vec4(res, res, 1.0f + 1.0f / res, 1.0f + 1.0f / res));
    cmd.setGlobalVector(ids.screenSize, vec4(res, res, 1.0f / res, 1.0f / res));
    // The six faces side by side in one target, copied into the cube, whose lower mips are then
    // box-filtered from them (the engine's mip generation; see CubeAtlas).
    d.atlas->beginFaces(cmd, *d.probeColor);
    for (int f = 0; f < 6; ++f) {
        d.atlas->face(cmd, f);
        mat4 V = SkyCapture::faceView(f);
        (*d.skyViewMatrices)[std::size_t(f)] = V;
        setFaceGlobals(cmd, V, P);
        // The skybox draw sets the face's camera values for itself and puts the camera's back.
        if (graph)
            graph->drawRendererList((*d.rendererListHandles)[std::size_t(f)]);
        else if (d.skyMaterial)
            cmd.drawFullScreen(d.skyMaterial, 0);
    }
    d.atlas->copyFaces(cmd, d.probeColor);
    d.atlas->makeMips(cmd, d.probeColor);
    if (d.bindProbe) d.cloudsMaterial->setTexture(id.ambientProbeTexture, d.probeColor);
    cmd.setGlobalVector(ids.cameraPosition, vec4(d.cameraPositionWS, 0.0f));
    cmd.setGlobalFloat(id.disableSunDisk, 0.0f);
    cmd.setGlobalMatrix(ids.viewMatrix, d.worldToCameraMatrix);
    cmd.setGlobalMatrix(ids.projectionMatrix, d.projectionMatrix);
    cmd.setGlobalMatrix(ids.viewProjectionMatrix, d.viewProjection);
    cmd.setGlobalMatrix(ids.inverseViewProjectionMatrix, d.inverseViewProjection);
    cmd.setGlobalVector(ids.screenParams, d.cameraScreenParams);
    cmd.setGlobalVector(ids.screenSize, d.cameraScreenSize);
}

void VolumetricCloudsOrvel::VolumetricCloudsAmbientPass::dispose() {
    // An empty handle makes the next allocate create a new cube.
    probeColorHandle.reset();
}

}  // namespace Korvath
