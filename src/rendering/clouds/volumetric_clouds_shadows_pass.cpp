/*
 * Renders the clouds' shadow as seen along the main light into a square texture and publishes it
 * to lit shaders as that light's cookie. Both the immediate and the graph path go through prepare,
 * which finds the light, fits a rectangle around the camera in light space, fills the material and
 * collects a PassData; the draws and globals then work from that alone. The light last handled is
 * remembered between frames, so its cookie settings can be reset when another light takes over or
 * the pass is disposed.
 */
#include "rendering/clouds/volumetric_clouds_shadows_pass.h"

#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "rendering/clouds/cloud_ids.h"
#include "rendering/clouds/volumetric_clouds_pass.h"
#include "rendering/sky/sky_pre_pass.h"

namespace Korvath {

using engine::TextureFormat;

namespace {
// Pass numbers in the same clouds shader that the main clouds pass draws with, so they must match
// its order of passes.
enum Pass { kShadow = 4, kBlur = 5 };
/// Our lit shaders read the cookie at 0..1; the cookie matrix gives -1..1.
const mat4& toUv() {
    // Scales first, then shifts: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 0.5 + 0.5 = 1. Depth
    // passes through unchanged.
    static const mat4 m =
        glm::translate(mat4(1.0f), vec3(0.5f, 0.5f, 0.0f)) * glm::scale(mat4(1.0f), vec3(0.5f, 0.5f, 1.0f));
    return m;
}
}  // namespace

// Maps a unit box centred on the origin to -1..1, so an offset of 0.25 in x comes out as 0.5.
// WorldToLight scales the region down to that unit box first.
const mat4& VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::s_DirLightProj() {
    static const mat4 p = glm::orthoRH_NO(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
    return p;
}

// Tells the lit shader whether the cookie has one channel or colour; formats not listed count as
// RGB, among them the R11G11B10F fallback that allocate may choose.
VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::LightCookieShaderFormat
VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::GetLightCookieShaderFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8:
        case TextureFormat::R16F:
        case TextureFormat::R32F:
            return LightCookieShaderFormat::Red;
        default:
            return LightCookieShaderFormat::RGB;
    }
}

// Queued before rendering starts, so that the cookie is ready when the scene's lit surfaces sample
// it.
VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::VolumetricCloudsShadowsPass(engine::MaterialPtr material)
    : FeaturePass("Volumetric Clouds Shadows", engine::RenderPassEvent::BeforeRendering),
      cloudsMaterial(std::move(material)) {}

// Acts on the remembered light and does nothing if there is none. It sets neutral values, size 1
// and offset 0; whatever the light had before this pass took it over is not kept.
void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::ResetShadowCookie() {
    engine::Light* light = targetLight.get();
    if (!light) return;
    light->cookie.reset();
    light->cookieSize = vec2(1.0f);
    light->cookieOffset = vec2(0.0f);
}

// Called from both setup and prepare, and reallocates only if the description has changed. The
// resolution setting's numeric value is used directly as the side in texels, with 256 when no
// volume is set.
void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::allocate(const engine::CameraFrame&) {
    int res = cloudsVolume ? static_cast<int>(cloudsVolume->shadowResolution.value) : 256;
    engine::TextureDesc d;
    d.name = "_VolumetricCloudsShadowTexture";
    d.width = d.height = res;
    d.format = singleChannelRenderable ? TextureFormat::R16F : TextureFormat::R11G11B10F;
    d.filter = engine::FilterMode::Bilinear;
    d.wrap = engine::WrapMode::Clamp;
    if (!shadowTextureHandle || shadowTextureHandle->desc() != d)
        shadowTextureHandle = engine::Texture::create(d);
    // The blur's second texture differs in name alone, so the blur can go back and forth without
    // resampling.
    d.name = "_VolumetricCloudsShadowTempTexture";
    if (!intermediateShadowTextureHandle || intermediateShadowTextureHandle->desc() != d)
        intermediateShadowTextureHandle = engine::Texture::create(d);
}

// Bounds the camera's surroundings in the light's axes and returns three corners of the rectangle
// in world space. The result depends on the camera's position, field of view, aspect and far
// plane, but not on where it looks, so merely turning the camera leaves the region in place. The
// far plane corners are handed back through the last parameter.
VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::Region
VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::ComputeRegion(const engine::Light& light,
                                                                  const engine::CameraFrame& frame,
                                                                  float shadowDistance,
                                                                  std::array<vec3, 4>& corners) {
    const mat4& T = light.transform().localToWorld();
    const mat4 W = glm::inverse(T);
    const vec3 c = frame.position;
    const float fov = frame.camera ? frame.camera->fieldOfView : 60.0f;
    // Cosine of half the vertical field of view. At 60 degrees it is 0.866, so a shadow distance
    // of 100 m reaches about 115.5 m along each corner ray below.
    const float h = std::cos(fov * 0.017453292f * 0.5f);
    const float aspect = float(frame.size.x) / float(std::max(frame.size.y, 1));
    // Half the far plane's height: at 60 degrees and a far clip of 1000 m that is 0.577 * 1000 =
    // 577 m.
    const float halfY = std::tan(fov * 0.017453292f * 0.5f) * frame.farClip;
    const float halfX = halfY * aspect;
    corners = {vec3(-halfX, -halfY, frame.farClip), vec3(-halfX, halfY, frame.farClip),
               vec3(halfX, halfY, frame.farClip), vec3(halfX, -halfY, frame.farClip)};
    // Starting from the camera's own position guarantees that the box contains it.
    vec3 lo = vec3(W * vec4(c, 1.0f)), hi = lo;
    for (const vec3& v : corners) {
        float n = glm::length(v);
        vec3 e = v / n;  // in the camera's axes, as it comes
        // The reach never goes past the far plane corner, however large the shadow distance is.
        float t = std::min(shadowDistance / h, n);
        // Each ray is followed forwards and backwards, which centres the box on the camera.
        // WorldToLight relies on this when it uses the camera position as its origin.
        for (float s : {1.0f, -1.0f}) {
            vec3 q = vec3(W * vec4(c + e * (t * s), 1.0f));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    // All three points share the largest light-space z, so right - origin and up - origin are the
    // plain edges of the rectangle, and their lengths are its width and height.
    Region r;
    r.origin = vec3(T * vec4(lo.x, lo.y, hi.z, 1.0f));
    r.right = vec3(T * vec4(hi.x, lo.y, hi.z, 1.0f));
    r.up = vec3(T * vec4(lo.x, hi.y, hi.z, 1.0f));
    return r;
}

// Takes a world position to -1..1 across the region. With a 400 m wide region, a point 100 m from
// the camera along the light's x axis gives 100 / 400 = 0.25, then 0.5 after the projection and
// 0.75 once toUv is applied.
mat4 VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::WorldToLight(const engine::Light& light,
                                                                      const Region& r, const vec3& c) {
    float width = glm::length(r.right - r.origin), height = glm::length(r.up - r.origin);
    // A region of no size has no scale: keep the cookie at one metre rather than dividing by 0.
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    mat4 lightToWorld = light.transform().localToWorld();
    // The light's rotation is kept but its position is replaced by the camera's, the centre of the
    // region.
    lightToWorld[3] = vec4(c, 1.0f);
    mat4 S = glm::scale(mat4(1.0f), vec3(1.0f / width, 1.0f / height, 1.0f));
    return s_DirLightProj() * S * glm::inverse(lightToWorld);
}

// Does all the work that is not drawing. On false the callers issue neither draws nor globals. The
// volume must have been handed over before this, as it is dereferenced once the light has passed
// the checks.
bool VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::prepare(const engine::CameraFrame& frame,
                                                                 PassData& d) {
    engine::Light* light = PhysicallyBasedSkyOrvel::PBSkyPrePass::GetMainLight(frame);
    // The reset must come before the assignment: it works on targetLight, so the other order would
    // clear the new light and leave the old one as it was.
    if (light != targetLight.get()) {
        ResetShadowCookie();
        targetLight = light;
    }
    if (!light || !light->isActiveAndEnabled() || light->intensity == 0.0f) {
        ResetShadowCookie();
        return false;
    }
    allocate(frame);
    const CloudIds& id = CloudIds::get();
    const VolumetricClouds& v = *cloudsVolume;
    Region r = ComputeRegion(*light, frame, v.shadowDistance.value, frustumCorners);
    // The same helper gives the main clouds pass its planet radius, so a single curvature setting
    // shapes both.
    const float R = VolumetricCloudsPass::planetRadius(v.earthCurvature.value);
    const vec3 c = frame.position;
    engine::Material& m = *cloudsMaterial;
    m.setFloat(id.shadowCookieResolution, float(shadowTextureHandle->width()));
    m.setFloat(id.shadowIntensity, v.shadowOpacity.value);
    // The setting is inverted for the shader: a fallback opacity of 0.2 is passed as 0.8.
    m.setFloat(id.shadowOpacityFallback, 1.0f - v.shadowOpacityFallback.value);
    // Adding the radius to y moves the origin to the planet's centre, so world height 0 lies at
    // distance R. The two edge vectors below are differences of points and need no such shift.
    m.setVector(id.cloudShadowSunOrigin, vec4(r.origin.x, r.origin.y + R, r.origin.z, 1.0f));
    m.setVector(id.cloudShadowSunRight, vec4(r.right - r.origin, 0.0f));
    m.setVector(id.cloudShadowSunUp, vec4(r.up - r.origin, 0.0f));
    m.setVector(id.cloudShadowSunForward, vec4(-light->transform().forward(), 0.0f));
    m.setVector(id.cameraPositionPS, vec4(c.x, c.y + R, c.z, 0.0f));
    // Unlike the origin given to the material above, this one stays in plain world space.
    d.shadowOriginToggle = vec4(r.origin, 0.0f);
    d.shadowScale = vec4(glm::length(r.right - r.origin), glm::length(r.up - r.origin), 0, 0);

    // The light's own cookie goes: the renderer must have none of its own to bind.
    light->cookie.reset();
    light->cookieSize = vec2(1.0f);
    light->cookieOffset = vec2(0.0f);
    d.cloudsMaterial = cloudsMaterial;
    d.shadowTexture = shadowTextureHandle;
    d.intermediateShadowTexture = intermediateShadowTextureHandle;
    d.mainLightWorldToLight = WorldToLight(*light, r, c);
    d.mainLightCookieTextureFormat =
        float(static_cast<int>(GetLightCookieShaderFormat(shadowTextureHandle->format())));
    return true;
}

// Takes over the main light's cookie slots: texture, matrix, format and keyword belong together,
// since lit shaders use all of them to sample the shadow.
void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::ExecuteGlobals(const PassData& d,
                                                                        engine::CommandList& cmd) {
    const CloudIds& id = CloudIds::get();
    const engine::ShaderIds& ids = engine::ShaderIds::get();
    cmd.setGlobalVector(id.shadowOriginToggle, d.shadowOriginToggle);
    cmd.setGlobalVector(id.shadowScale, d.shadowScale);
    cmd.setGlobalTexture(ids.mainLightCookie, d.shadowTexture);
    // The conversion to 0..1 stands on the left and so applies last, after the projection.
    cmd.setGlobalMatrix(ids.mainLightWorldToCookie, toUv() * d.mainLightWorldToLight);
    cmd.setGlobalFloat(id.mainLightCookieFormat, d.mainLightCookieTextureFormat);
    cmd.enableKeyword(ids.mainLightCookies);
}

// Shadow, blur into the second texture, blur back. A blur cannot read the texture it writes, and
// the even number of blurs leaves the result in shadowTexture, the one bound as cookie.
void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::ExecuteDraws(const PassData& d,
                                                                      engine::CommandList& cmd) {
    using engine::LoadAction;
    using engine::RenderTargetSetup;
    cmd.blit(d.shadowTexture, RenderTargetSetup::to(d.shadowTexture, nullptr, LoadAction::DontCare),
             d.cloudsMaterial, kShadow);
    cmd.blit(d.shadowTexture,
             RenderTargetSetup::to(d.intermediateShadowTexture, nullptr, LoadAction::DontCare),
             d.cloudsMaterial, kBlur);
    cmd.blit(d.intermediateShadowTexture,
             RenderTargetSetup::to(d.shadowTexture, nullptr, LoadAction::DontCare), d.cloudsMaterial, kBlur);
}

void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::setup(engine::RenderContext& context) {
    allocate(context.frame());
}

void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::execute(engine::RenderContext& context) {
    PassData data;
    if (!prepare(context.frame(), data)) return;
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) {
        ExecuteGlobals(data, cmd);
        ExecuteDraws(data, cmd);
    });
}

// The light is checked and the material filled while recording; if there is nothing to shadow, no
// pass is added to the graph.
void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::recordRenderGraph(engine::RenderGraph& graph,
                                                                           engine::RenderGraphFrame& frame) {
    PassData prepared;
    if (!prepare(frame.camera, prepared)) return;
    struct Record {
        PassData data;
        engine::TextureHandle blur;
    };
    Record* r = nullptr;
    auto b = graph.addUnsafePass<Record>("Volumetric Clouds Shadows", r);
    r->data = prepared;
    // Here the globals follow the draws, whereas execute sets them first, so the origin is also
    // put on the material to be in place when the draws run.
    cloudsMaterial->setVector(CloudIds::get().shadowOriginToggle, prepared.shadowOriginToggle);
    // Imported because it must outlast the pass: the scene samples it as the cookie afterwards.
    // The blur's texture is used only here and can be a transient.
    b.useTexture(graph.importTexture(shadowTextureHandle), engine::AccessFlags::Write);
    r->blur = b.useTexture(graph.createTexture(shadowTextureHandle->desc()), engine::AccessFlags::Write);
    b.allowGlobalStateModification(true);
    b.setRenderFunc([](Record& rec, engine::RenderGraphContext& c) {
        PassData d = rec.data;
        // Replaces the pass's own blur texture, which prepare stored in the data, with the
        // graph's.
        d.intermediateShadowTexture = c.texture(rec.blur);
        ExecuteDraws(d, c.cmd);
        ExecuteGlobals(d, c.cmd);
    });
}

// Resets the light as well as freeing the textures, so it does not keep settings made by a pass
// that is gone.
void VolumetricCloudsOrvel::VolumetricCloudsShadowsPass::dispose() {
    ResetShadowCookie();
    shadowTextureHandle.reset();
    intermediateShadowTextureHandle.reset();
}

}  // namespace Korvath
