/*
 * Captures the sky into a cube and turns it into the reflection that lit shaders read. Immediate
 * path and render graph share the same sequence: allocate() makes the textures, fillData() copies
 * handles and camera values into PassData, applyToScene() installs the probe, and ExecutePass()
 * records the work from PassData alone. The sky is drawn face by face into an atlas, copied to a
 * cube, overlaid with clouds in a second cube if they are on, and filtered into the probe. The
 * capture overwrites camera globals, so ExecutePass() must end by restoring them from PassData.
 */
#include "rendering/sky/ambient_probe_pass.h"

#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"

namespace Korvath {

using engine::PropertyId;
using engine::TexturePtr;

namespace {
struct Ids {
    PropertyId skyTexture{"_SkyTexture"}, disableSunDisk{"_DisableSunDisk"},
        mipCounts{"_SkyTextureMipCounts"}, volumetricClouds{"VOLUMETRIC_CLOUDS"},
        dynamicSky{PhysicallyBasedSkyOrvel::k_DynamicAmbientProbeKeywordName};
    static const Ids& get() {
        static const Ids ids;
        return ids;
    }
};

// glm takes vectors as columns, so the transpose turns a, b and c into rows. Widening to mat4
// fills the rest from the identity, which leaves the views without translation.
mat4 rows(const vec3& a, const vec3& b, const vec3& c) {
    return mat4(glm::transpose(mat3(a, b, c)));
}

/// The captures' mips are box-filtered from their faces right after each capture (CubeAtlas), a
/// filtered cube's written one by one; none is left to regenerate on its own.
engine::TextureDesc cubeDesc(const char* name, bool autoMips = false) {
    engine::TextureDesc d;
    d.name = name;
    d.dimension = engine::TextureDimension::Cube;
    d.format = engine::TextureFormat::R11G11B10F;
    d.width = d.height = PhysicallyBasedSkyOrvel::AmbientProbePass::reflectionResolution;
    d.mipmaps = true;
    d.autoGenerateMips = autoMips;
    d.filter = engine::FilterMode::Trilinear;
    d.wrap = engine::WrapMode::Clamp;
    return d;
}

// The projection must already be in the device's convention, since it is inverted here together
// with the view. Both globals belong to one face and have to change together.
void setCaptureGlobals(engine::CommandList& cmd, const mat4& view, const mat4& projection) {
    const engine::ShaderIds& id = engine::ShaderIds::get();
    cmd.setGlobalMatrix(id.viewMatrix, view);
    cmd.setGlobalMatrix(id.inverseViewProjectionMatrix, glm::inverse(projection * view));
}
}  // namespace

const std::array<mat4, 6>& PhysicallyBasedSkyOrvel::AmbientProbePass::skyViews() {
    static const std::array<mat4, 6> views{
        rows({0, 0, 1}, {0, -1, 0}, {-1, 0, 0}),   // right, +X
        rows({0, 0, -1}, {0, -1, 0}, {1, 0, 0}),   // left, -X
        rows({1, 0, 0}, {0, 0, -1}, {0, -1, 0}),   // up, +Y
        rows({1, 0, 0}, {0, 0, 1}, {0, 1, 0}),     // down, -Y
        rows({1, 0, 0}, {0, -1, 0}, {0, 0, 1}),    // back, +Z
        rows({-1, 0, 0}, {0, -1, 0}, {0, 0, -1}),  // front, -Z
    };
    return views;
}

// The mirror is applied to the world direction first and negates the rotation's third column. For
// +Z the last row (0, 0, 1) becomes (0, 0, -1), so the direction (0, 0, 1) lands at view z = -1,
// in front of a camera that looks down -z. Without the mirror the two Z faces would look
// backwards.
mat4 PhysicallyBasedSkyOrvel::AmbientProbePass::faceView(int face) {
    return skyViews()[std::size_t(face)] * glm::scale(mat4(1.0f), vec3(1, 1, -1));
}

// Written row by row and transposed for glm's column order. The unit scales give a 90 degree
// square view, so six faces cover the sphere without gap or overlap. The depth terms match a near
// plane of 0.1 and a far plane of 10: z = -0.1 gives -0.1 / 0.1 = -1, and z = -10 gives 10 / 10 =
// 1.
const mat4& PhysicallyBasedSkyOrvel::AmbientProbePass::skyProjectionMatrix() {
    static const mat4 p =
        glm::transpose(mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99.0f, -20.0f / 99.0f, 0, 0, -1, 0));
    return p;
}

PhysicallyBasedSkyOrvel::AmbientProbePass::AmbientProbePass(engine::MaterialPtr clouds)
    : FeaturePass(profilerTag, engine::RenderPassEvent::AfterRenderingPrePasses),
      cloudsMaterial(std::move(clouds)) {
    // Builds the id table at construction instead of during the first recorded frame.
    Ids::get();
}

// Needs both the material to draw with and the keyword for the current camera; the answer can
// differ from one camera to the next.
bool PhysicallyBasedSkyOrvel::AmbientProbePass::hasCloudLayer(const engine::ShaderGlobals& globals) const {
    return cloudsMaterial && globals.isKeywordEnabled(Ids::get().volumetricClouds);
}

// Runs repeatedly, so a texture is replaced only when it is missing or its description differs.
// The capture cube is made the first time clouds are on and kept when they go off again.
void PhysicallyBasedSkyOrvel::AmbientProbePass::allocate(bool clouds) {
    static const engine::TextureDesc probe = cubeDesc("_GlossyEnvironmentCubeMap", false);
    static const engine::TextureDesc sky = cubeDesc("_SkyTexture");
    static const engine::TextureDesc capture = cubeDesc("Environment Capture");
    if (!probeColorHandle || probeColorHandle->desc() != probe)
        probeColorHandle = engine::Texture::create(probe);
    if (!skyColorHandle || skyColorHandle->desc() != sky) skyColorHandle = engine::Texture::create(sky);
    if (clouds && (!captureColorHandle || captureColorHandle->desc() != capture))
        captureColorHandle = engine::Texture::create(capture);
    // Follows the creation of the sky cube, which it dereferences.
    atlas_.prepare(*skyColorHandle);
    if (clouds) cloudOverlay_.prepare(reflectionResolution);
}

void PhysicallyBasedSkyOrvel::AmbientProbePass::fillData(PassData& d, const engine::CameraFrame& frame,
                                                         bool clouds) {
    d.cloudsMaterial = cloudsMaterial;
    d.skyMaterial = frame.environment ? frame.environment->skybox : nullptr;
    d.probeColor = probeColorHandle;
    d.skyColor = skyColorHandle;
    // Null without clouds, so ExecutePass() may touch it only under hasVolumetricClouds.
    d.captureColor = clouds ? captureColorHandle : nullptr;
    // These are pointers into the pass itself, as are the list and matrix arrays below. The pass
    // therefore has to outlive the execution of a graph that holds this data.
    d.filter = &filter_;
    d.atlas = &atlas_;
    d.cloudOverlay = &cloudOverlay_;
    d.cameraPositionWS = frame.position;
    vec2 s(frame.size);
    // Must be laid out like the vectors the capture sets, because it replaces them afterwards. A
    // 1920 x 1080 camera gives about (1920, 1080, 1.00052, 1.00093).
    d.cameraScreenParams = vec4(s, 1.0f + 1.0f / s.x, 1.0f + 1.0f / s.y);
    d.cameraScreenSize = vec4(s, 1.0f / s.x, 1.0f / s.y);
    d.worldToCameraMatrix = frame.view;
    d.inverseViewProjection = frame.inverseViewProjection;
    d.rendererListHandles = &rendererListHandles;
    d.skyViewMatrices = &skyViewMatrices;
    d.isDynamicAmbientMode = visualEnvironment && visualEnvironment->skyAmbientMode.value ==
                                                      VisualEnvironment::SkyAmbientMode::Dynamic;
    d.isPbrSky = isPbrSky;
    d.hasVolumetricClouds = clouds;
    // Outside Dynamic mode the sky cube is still drawn and bound, but published with a mip count
    // of 0.
    d.skyTextureMipCounts = d.isDynamicAmbientMode ? skyColorHandle->mipCount() : 0;
}

// Runs while the frame is being recorded, before the capture's commands execute: the environment
// is given the texture, and its content follows. Only Dynamic mode installs the probe; otherwise
// the custom reflection is cleared.
void PhysicallyBasedSkyOrvel::AmbientProbePass::applyToScene(engine::CameraFrame& frame) {
    if (!frame.environment) return;
    bool dynamic = visualEnvironment &&
                   visualEnvironment->skyAmbientMode.value == VisualEnvironment::SkyAmbientMode::Dynamic;
    if (dynamic) {
        frame.environment->defaultReflectionMode = engine::DefaultReflectionMode::Custom;
        frame.environment->customReflection = probeColorHandle;
    } else {
        frame.environment->customReflection = nullptr;
    }
}

void PhysicallyBasedSkyOrvel::AmbientProbePass::setup(engine::RenderContext& context) {
    allocate(hasCloudLayer(context.globals()));
}

void PhysicallyBasedSkyOrvel::AmbientProbePass::execute(engine::RenderContext& context) {
    // Asked again because the keyword may have changed since setup(). The second allocate() then
    // supplies the capture cube that setup() did not need.
    bool clouds = hasCloudLayer(context.globals());
    allocate(clouds);
    PassData data;
    fillData(data, context.frame(), clouds);
    applyToScene(context.frame());
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) { ExecutePass(data, cmd, nullptr); });
}

void PhysicallyBasedSkyOrvel::AmbientProbePass::recordRenderGraph(engine::RenderGraph& graph,
                                                                  engine::RenderGraphFrame& frame) {
    PassData* data = nullptr;
    // ExecutePass() switches between several targets and copies between them, which does not fit a
    // pass with fixed attachments.
    auto builder = graph.addUnsafePass<PassData>(profilerTag, data);
    // The clouds feature has switched its keyword for this camera by now, on both paths.
    bool clouds = frame.globals && hasCloudLayer(*frame.globals);
    allocate(clouds);
    builder.useTexture(graph.importTexture(probeColorHandle), engine::AccessFlags::Write);
    builder.useTexture(graph.importTexture(skyColorHandle), engine::AccessFlags::Write);
    if (clouds) builder.useTexture(graph.importTexture(captureColorHandle), engine::AccessFlags::Write);
    // Drawn to and then read by the copy into the cube, hence both kinds of access.
    builder.useTexture(graph.importTexture(atlas_.faces()), engine::AccessFlags::ReadWrite);
    builder.useTexture(graph.importTexture(atlas_.mips()), engine::AccessFlags::Write);
    if (clouds)
        builder.useTexture(graph.importTexture(cloudOverlay_.strip()), engine::AccessFlags::ReadWrite);
    for (int f = 0; f < 6; ++f) {
        // Renderer lists have to be created and declared while recording, so the face matrices are
        // needed here already. ExecutePass() computes the same views again for its globals.
        skyViewMatrices[std::size_t(f)] = faceView(f);
        rendererListHandles[std::size_t(f)] =
            graph.createSkyboxRendererList(skyViewMatrices[std::size_t(f)], skyProjectionMatrix());
        builder.useRendererList(rendererListHandles[std::size_t(f)]);
    }
    fillData(*data, frame.camera, clouds);
    applyToScene(frame.camera);
    // Needed because the capture sets a keyword, camera globals and the sky and reflection
    // textures.
    builder.allowGlobalStateModification(true);
    // The function captures nothing; what it uses comes through PassData. The non-null context is
    // what selects the renderer lists for skies that are not physical.
    builder.setRenderFunc([](PassData& d, engine::RenderGraphContext& c) { ExecutePass(d, c.cmd, &c); });
}

void PhysicallyBasedSkyOrvel::AmbientProbePass::ExecutePass(const PassData& d, engine::CommandList& cmd,
                                                            engine::RenderGraphContext* graph) {
    const Ids& id = Ids::get();
    const engine::ShaderIds& ids = engine::ShaderIds::get();
    const mat4 P = engine::deviceProjection(skyProjectionMatrix(), true);
    const float res = float(reflectionResolution);
    cmd.enableKeyword(id.dynamicSky);
    // Zero matches the face views, which carry no translation: the sky is seen from the origin
    // wherever the camera stands.
    cmd.setGlobalVector(ids.cameraPosition, vec4(0.0f));
    cmd.setGlobalFloat(id.disableSunDisk, 1.0f);
    cmd.setGlobalVector(ids.screenParams, vec4(res, res, 1.0f + 1.0f / res, 1.0f + 1.0f / res));
    cmd.setGlobalVector(ids.screenSize, vec4(res, res, 1.0f / res, 1.0f / res));
    // The six faces side by side in one target, then copied into the cube (see CubeAtlas).
    engine::CubeAtlas& atlas = *d.atlas;
    atlas.beginFaces(cmd, *d.skyColor);
    for (int f = 0; f < 6; ++f) {
        atlas.face(cmd, f);
        mat4 V = faceView(f);
        (*d.skyViewMatrices)[std::size_t(f)] = V;
        setCaptureGlobals(cmd, V, P);
        // A physical sky uses pass 1 of the skybox material on both paths. Other skies go through
        // the renderer list under the graph and through pass 0 without it. With neither a graph
        // nor a skybox material the face gets no draw.
        if (d.isPbrSky && d.skyMaterial) {
            cmd.drawFullScreen(d.skyMaterial, 1);
        } else if (graph) {
            graph->drawRendererList((*d.rendererListHandles)[std::size_t(f)]);
            // The renderer list puts the camera's values back after its draw: the capture's again.
            setCaptureGlobals(cmd, V, P);
        } else if (d.skyMaterial) {
            cmd.drawFullScreen(d.skyMaterial, 0);
        }
    }
    atlas.copyFaces(cmd, d.skyColor);
    atlas.makeMips(cmd, d.skyColor);
    // Published before the clouds are added, and they go into a separate cube, so readers of this
    // texture see the sky alone.
    cmd.setGlobalTexture(id.skyTexture, d.skyColor);
    cmd.setGlobalFloat(id.mipCounts, float(d.skyTextureMipCounts));
    if (d.hasVolumetricClouds) {
        // The march is most of the capture's cost. It runs on a quarter of the texels, at half the
        // faces' resolution: the clouds a car's paint and glass mirror are soft shapes that half
        // the resolution keeps, and the filter blurs them for all but the smoothest paint. Each
        // draw writes (light, transmittance) as it is, where over the sky it would add its light.
        engine::CubeOverlay& clouds = *d.cloudOverlay;
        clouds.begin(cmd, reflectionResolution);
        for (int f = 0; f < 6; ++f) {
            clouds.face(cmd, f);
            // The same views and projection as for the sky, so that the clouds line up with the
            // faces they are laid over.
            setCaptureGlobals(cmd, faceView(f), P);
            cmd.drawFullScreen(d.cloudsMaterial, 8, nullptr, vec4(1, 1, 0, 0),
                               engine::CubeOverlay::writeAsIs());
        }
        // The face strip still holds the sky: the clouds go over it, sky x transmittance + light.
        atlas.beginFaces(cmd, *d.captureColor, engine::LoadAction::Load);
        clouds.layOver(cmd, atlas);
        // Copies the strip into the capture cube, leaving the sky cube without clouds. The mips
        // follow because they are built from the copied faces.
        atlas.copyFaces(cmd, d.captureColor);
        atlas.makeMips(cmd, d.captureColor);
    }
    // The lit shaders read a mip per roughness as the GGX lobe of that roughness; a box-filtered
    // chain would show clouds sharp in a rough paint's sheen.
    d.filter->record(cmd, d.hasVolumetricClouds ? d.captureColor : d.skyColor, d.probeColor, true);
    cmd.setGlobalTexture(ids.glossyEnvironment, d.probeColor);
    cmd.setGlobalVector(ids.glossyEnvironmentParams, vec4(1.0f, float(d.probeColor->mipCount()), 0, 0));
    // Put the camera back.
    cmd.setGlobalVector(ids.cameraPosition, vec4(d.cameraPositionWS, 0.0f));
    cmd.setGlobalFloat(id.disableSunDisk, 0.0f);
    // The face loops leave the view of the last face, -Z, in these globals. Without the reset,
    // later passes would rebuild positions from that view instead of the camera's.
    cmd.setGlobalMatrix(ids.viewMatrix, d.worldToCameraMatrix);
    cmd.setGlobalMatrix(ids.inverseViewProjectionMatrix, d.inverseViewProjection);
    cmd.setGlobalVector(ids.screenParams, d.cameraScreenParams);
    cmd.setGlobalVector(ids.screenSize, d.cameraScreenSize);
}

// Releases the three cubes only; the next allocate() finds the handles empty and creates them
// again.
void PhysicallyBasedSkyOrvel::AmbientProbePass::dispose() {
    probeColorHandle.reset();
    skyColorHandle.reset();
    captureColorHandle.reset();
}

}  // namespace Korvath
