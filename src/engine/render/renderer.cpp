#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/gpu/device.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/cull_volume.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/reflection_cube_filter.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/render/shadow_cascades.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

constexpr int kMaxAdditionalLights = 8;
constexpr int kEnvironmentCubeSize = 128;

/// The pixels a camera's final blit covers on its target: x, y, width, height.
glm::ivec4 outputViewport(const Camera& camera, ivec2 windowSize) {
    const ivec2 full = camera.targetTexture
                           ? ivec2(camera.targetTexture->width(), camera.targetTexture->height())
                           : windowSize;
    const vec4& r = camera.viewportRect;
    return {int(r.x * float(full.x) + 0.5f), int(r.y * float(full.y) + 0.5f),
            std::max(1, int(r.z * float(full.x) + 0.5f)), std::max(1, int(r.w * float(full.y) + 0.5f))};
}

/// True when a later camera overwrites all of this one's picture before anything shows or reads
/// it: drawing to the same target, it clears to an opaque background, so its final blit replaces
/// what it covers, and its rectangle holds this one's. A camera handing over to another in the
/// same frame is such a one.
bool coveredByLater(std::span<Camera* const> cameras, std::size_t index, ivec2 windowSize) {
    const Camera& camera = *cameras[index];
    const glm::ivec4 mine = outputViewport(camera, windowSize);
    for (const Camera* later : cameras.subspan(index + 1)) {
        if (later->targetTexture != camera.targetTexture) {
            // A camera drawing elsewhere may read this one's texture before it is overwritten;
            // nothing reads the screen.
            if (camera.targetTexture) return false;
            continue;
        }
        const bool opaque = later->clearFlags == CameraClearFlags::Skybox ||
                            later->clearFlags == CameraClearFlags::SolidColour;
        const glm::ivec4 theirs = outputViewport(*later, windowSize);
        if (opaque && theirs.x <= mine.x && theirs.y <= mine.y && theirs.x + theirs.z >= mine.x + mine.z &&
            theirs.y + theirs.w >= mine.y + mine.w)
            return true;
    }
    return false;
}

}  // namespace

struct Renderer::Impl {
    Renderer& owner;
    CommandList list;
    struct Pooled {
        TexturePtr texture;
        bool inUse = false;
        long lastUsed = 0;
    };
    std::vector<Pooled> pool;
    std::vector<RenderPass*> passes;
    MaterialPtr blit, blitEncode, toneMap;
    ReflectionCubeFilter reflectionFilter;
    TexturePtr shadowMap;
    std::array<ShadowCascade, kMaxShadowCascades> cascades{};
    int cascadeCount = 0;
    long frameIndex = 0;
    bool skyboxDirty = true;
    std::vector<RendererComponent*> frameRenderers;
    std::vector<ReflectionProbe*> probes;
    struct DrawItem {
        RendererComponent* renderer;
        int submesh;
        Material* material;
        float distance;
        int queue;
    };
    std::vector<DrawItem> items;

    /// Which of the frame's lamps light a draw: those whose range reaches its bounds, nearest
    /// first, at most as many as the lit shader loops over. The shader visits every lamp it is
    /// given at every pixel, so a lamp is handed only to what it can reach.
    struct LightSet {
        std::array<int, kMaxAdditionalLights> index{};
        int count = 0;
        bool operator==(const LightSet& o) const {
            return count == o.count && std::equal(index.begin(), index.begin() + count, o.index.begin());
        }
    };
    std::vector<VisibleLight> lamps;  // the frame's visible lamps that give light
    LightSet frameLights, boundLights;
    std::vector<std::pair<float, int>> lampScratch;
    std::vector<vec4> lightPositions, lightColours, lightSpots;

    /// The lamps nearest to `b`, at most as many as the shader takes; with `reaching`, only
    /// those whose range reaches it.
    LightSet nearestLights(const Bounds& b, bool reaching) {
        lampScratch.clear();
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            const float d = b.distance(lamps[i].position);
            if (!reaching || d < lamps[i].range) lampScratch.emplace_back(d, static_cast<int>(i));
        }
        LightSet set;
        set.count = std::min(static_cast<int>(lampScratch.size()), kMaxAdditionalLights);
        std::partial_sort(lampScratch.begin(), lampScratch.begin() + set.count, lampScratch.end());
        for (int i = 0; i < set.count; ++i)
            set.index[std::size_t(i)] = lampScratch[std::size_t(i)].second;
        // In the frame's order, so that a set met again binds the same values.
        std::sort(set.index.begin(), set.index.begin() + set.count);
        return set;
    }

    void bindLights(const LightSet& set) {
        const ShaderIds& id = ShaderIds::get();
        lightPositions.assign(kMaxAdditionalLights, vec4(0));
        lightColours.assign(kMaxAdditionalLights, vec4(0));
        lightSpots.assign(kMaxAdditionalLights, vec4(0, 0, 1, -2));
        for (int i = 0; i < set.count; ++i) {
            const VisibleLight& v = lamps[std::size_t(set.index[std::size_t(i)])];
            const auto at = static_cast<std::size_t>(i);
            lightPositions[at] = vec4(v.position, 1.0f / std::max(v.range * v.range, 1e-4f));
            lightColours[at] = vec4(v.colour, 1.0f);
            if (v.type == LightType::Spot)
                lightSpots[at] = vec4(v.direction, std::cos(v.spotAngle * 0.5f * kDegToRad));
        }
        list.setGlobalInt(id.additionalLightCount, set.count);
        list.setGlobalVectorArray(id.additionalLightPositions, lightPositions);
        list.setGlobalVectorArray(id.additionalLightColours, lightColours);
        list.setGlobalVectorArray(id.additionalLightSpotDirections, lightSpots);
        list.setKeyword(id.additionalLights, set.count > 0);
        boundLights = set;
    }
    /// Draws of one mesh range with one material and pass that follow each other in a list are
    /// held here and recorded as one instanced draw: a car's four wheels, the same wheel on every
    /// car. Anything else recorded into the list flushes it first, so the order stays.
    struct Batch {
        GpuMeshPtr mesh;
        int submesh = 0;
        int count = 1;
        MaterialPtr material;
        int pass = 0;
        RenderStateOverride state;
        std::vector<mat4> matrices;
    };
    Batch batch;
    bool batching = false;  // off where a pass reads per-object values (motion vectors)
    // Shadow casters take their detail level as if this many times farther away: a cascade's
    // texel spans centimetres, more than the nearer levels stray by.
    static constexpr float kShadowLodScale = 2.0f;
    float lodScale = 1.0f;
    // In a shadow cascade, the distance at which a pixel of the view spans one of the cascade's
    // texels: nothing nearer casts a finer shadow than the map can hold.
    float lodNearest = 0.0f;
    ShaderPtr litShader, unlitShader;

    explicit Impl(Renderer& r) : owner(r) {
        builtin::registerShaders();
        blit = Material::create(Shader::find(builtin::kBlit), "Blit");
        blitEncode = Material::create(Shader::find(builtin::kBlit), "Blit Encode");
        blitEncode->enableKeyword("_ENCODE_GAMMA");
        toneMap = Material::create(Shader::find(builtin::kToneMapping), "Tone Mapping");
        litShader = Shader::find(builtin::kLit);
        unlitShader = Shader::find(builtin::kUnlit);
    }

    // --- Batching -----------------------------------------------------------------------------

    /// The built-in lit and unlit shaders draw instanced in every pass. Their instanced normals
    /// take a uniform scale, so other matrices draw alone.
    bool instanceable(const Material& m, const mat4& matrix) const {
        if (m.shader() != litShader && m.shader() != unlitShader) return false;
        const float x = glm::length2(vec3(matrix[0])), y = glm::length2(vec3(matrix[1])),
                    z = glm::length2(vec3(matrix[2]));
        const float tolerance = 1e-3f * std::max({x, y, z});
        return std::abs(x - y) <= tolerance && std::abs(x - z) <= tolerance;
    }

    bool joinsBatch(const GpuMeshPtr& mesh, int submesh, int count, const MaterialPtr& material, int pass,
                    const RenderStateOverride& state) const {
        if (batch.matrices.empty() || batch.mesh != mesh || batch.submesh != submesh ||
            batch.count != count || batch.pass != pass || !(batch.state == state))
            return false;
        if (batch.material == material) return true;
        // A pass that reads no material value draws any material of the shader alike.
        const Material& a = *batch.material;
        return a.shader() == material->shader() && !a.shader()->pass(pass).readsMaterial &&
               a.stateOverride == material->stateOverride;
    }

    /// Submeshes [submesh, submesh + count) of a mesh at a matrix, batched with its neighbours
    /// where it can be.
    void drawMeshRange(const GpuMeshPtr& mesh, int submesh, int count, const mat4& matrix,
                       const MaterialPtr& material, int pass, const RenderStateOverride& state) {
        if (!batching || !instanceable(*material, matrix)) {
            flushBatch();
            list.drawSubmeshRange(mesh, submesh, count, matrix, material, pass, state);
            owner.drawCalls_++;
            return;
        }
        if (!joinsBatch(mesh, submesh, count, material, pass, state)) {
            flushBatch();
            batch.mesh = mesh;
            batch.submesh = submesh;
            batch.count = count;
            batch.material = material;
            batch.pass = pass;
            batch.state = state;
        }
        batch.matrices.push_back(matrix);
    }

    void flushBatch() {
        if (batch.matrices.empty()) return;
        if (batch.matrices.size() == 1)
            list.drawSubmeshRange(batch.mesh, batch.submesh, batch.count, batch.matrices[0], batch.material,
                                  batch.pass, batch.state);
        else
            list.drawMeshInstanced(batch.mesh, batch.submesh, batch.material, batch.pass, batch.matrices,
                                   batch.state, batch.count);
        owner.drawCalls_++;
        batch.matrices.clear();
        batch.mesh.reset();
        batch.material.reset();
    }

    TexturePtr acquire(const TextureDesc& desc) {
        for (auto& p : pool)
            if (!p.inUse && p.texture->desc().sameStorage(desc)) {
                p.inUse = true;
                p.lastUsed = frameIndex;
                if (p.texture->desc().filter != desc.filter) p.texture->setFilter(desc.filter);
                if (p.texture->desc().wrap != desc.wrap) p.texture->setWrap(desc.wrap);
                return p.texture;
            }
        pool.push_back({Texture::create(desc), true, frameIndex});
        return pool.back().texture;
    }

    void releaseAll() {
        for (auto& p : pool)
            p.inUse = false;
        // Targets unused for a while go (a resize leaves the old sizes behind).
        std::erase_if(pool, [&](const Pooled& p) { return frameIndex - p.lastUsed > 60; });
    }

    // --- Frame set-up -------------------------------------------------------------------------

    void collectLights(Scene& scene, CameraFrame& frame, const RenderEnvironment& env) {
        frame.visibleLights.clear();
        frame.mainLightIndex = -1;
        float best = -1.0f;
        Light* sun = env.sun.get();
        for (Light* l : scene.findAll<Light>()) {
            if (!l->isActiveAndEnabled()) continue;
            if ((l->cullingMask & (1u << l->object().layer())) == 0) continue;
            VisibleLight v;
            v.light = l;
            v.type = l->type;
            v.colour = l->finalColour();
            v.position = l->transform().position();
            v.direction = l->direction();
            v.range = l->range;
            v.spotAngle = l->spotAngle;
            if (l->type != LightType::Directional) {
                Bounds b{v.position - vec3(v.range), v.position + vec3(v.range)};
                if (!CullVolume::frustum(frame.nonJitteredViewProjection).overlaps(b)) continue;
            }
            frame.visibleLights.push_back(v);
            // The main light: the scene's sun when it is on, else the brightest directional one.
            if (l->type == LightType::Directional) {
                float score = l == sun ? 1e30f : glm::dot(v.colour, vec3(0.2126f, 0.7152f, 0.0722f));
                if (score > best) {
                    best = score;
                    frame.mainLightIndex = static_cast<int>(frame.visibleLights.size()) - 1;
                }
            }
        }
    }

    /// Visible renderers of the layers in the mask; a camera's per-layer distances cull further.
    void cull(Scene& scene, CameraFrame& frame, std::uint32_t cullingMask, const Camera* camera) {
        frame.visibleRenderers.clear();
        const CullVolume volume = CullVolume::frustum(frame.nonJitteredViewProjection);
        for (RendererComponent* r : scene.findAll<RendererComponent>()) {
            if (!r->isActiveAndEnabled()) continue;
            int layer = r->object().layer();
            if ((cullingMask & (1u << layer)) == 0) continue;
            Bounds b = r->worldBounds();
            float limit = camera ? camera->layerCullDistances[static_cast<std::size_t>(layer)] : 0.0f;
            if (limit > 0.0f && glm::distance(b.centre(), frame.position) > limit) continue;
            if (!volume.overlaps(b)) continue;
            frame.visibleRenderers.push_back(r);
            if (frame.cameraType == CameraType::Game || frame.cameraType == CameraType::SceneView)
                r->markSeen();
        }
        probes = scene.findAll<ReflectionProbe>();
        std::erase_if(probes, [](ReflectionProbe* p) { return !p->isActiveAndEnabled() || !p->texture(); });
    }

    void setLightingGlobals(CameraFrame& frame, const RenderEnvironment& env) {
        const ShaderIds& id = ShaderIds::get();
        CommandList& c = list;
        const VisibleLight* main = frame.mainLight();
        if (main) {
            c.setGlobalVector(id.mainLightDirection, vec4(-main->direction, 0.0f));
            c.setGlobalVector(id.mainLightColour, vec4(main->colour, 1.0f));
        } else {
            c.setGlobalVector(id.mainLightDirection, vec4(0, 1, 0, 0));
            c.setGlobalVector(id.mainLightColour, vec4(0.0f));
        }
        Light* cookieLight = main ? main->light : nullptr;
        if (cookieLight && cookieLight->cookie) {
            const Light& l = *cookieLight;
            // World to the light's plane, in repeats of the cookie's size, shifted by its offset.
            mat4 worldToLight = glm::inverse(glm::mat4_cast(l.transform().rotation()));
            mat4 toUv = glm::translate(mat4(1), vec3(l.cookieOffset / l.cookieSize, 0)) *
                        glm::scale(mat4(1), vec3(1.0f / l.cookieSize, 1));
            c.setGlobalMatrix(id.mainLightWorldToCookie, toUv * worldToLight);
            c.setGlobalTexture(id.mainLightCookie, l.cookie);
            c.setGlobalVector(id.mainLightCookieParams, vec4(1.0f / l.cookieSize, l.cookieOffset));
            c.enableKeyword(id.mainLightCookies);
        } else {
            c.disableKeyword(id.mainLightCookies);
        }

        // Lamps switched off (a brake light while the car drives on) light nothing.
        lamps.clear();
        for (const VisibleLight& v : frame.visibleLights)
            if (v.type != LightType::Directional && std::max({v.colour.r, v.colour.g, v.colour.b}) > 0.0f)
                lamps.push_back(v);
        // Passes that draw without choosing see the lamps nearest the camera.
        frameLights = nearestLights(Bounds{frame.position, frame.position}, false);
        bindLights(frameLights);

        auto sh = (env.ambientProbe * env.ambientIntensity).shaderConstants();
        c.setGlobalVectorArray(id.ambientSh, sh);
        setEnvironment(env.defaultReflection(), env.reflectionIntensity);

        c.setGlobalVector(id.fogColour, env.fogColour.linear().vec());
        c.setGlobalVector(id.fogParams, vec4(env.fogDensity, env.fogStartDistance, env.fogEndDistance, 0));
        bool fog = env.fog;
        c.setKeyword(id.fogLinear, fog && env.fogMode == FogMode::Linear);
        c.setKeyword(id.fogExp, fog && env.fogMode == FogMode::Exponential);
        c.setKeyword(id.fogExp2, fog && env.fogMode == FogMode::ExponentialSquared);
    }

    TexturePtr boundEnvironment;
    void setEnvironment(const TexturePtr& cube, float intensity) {
        const ShaderIds& id = ShaderIds::get();
        boundEnvironment = cube;
        list.setGlobalTexture(id.glossyEnvironment, cube);
        list.setGlobalVector(id.glossyEnvironmentParams,
                             vec4(cube ? intensity : 0.0f, cube ? float(cube->mipCount()) : 1.0f, 0, 0));
    }

    // --- Shadows ------------------------------------------------------------------------------

    void renderShadows(RenderContext& ctx) {
        const ShaderIds& id = ShaderIds::get();
        CameraFrame& frame = ctx.frame();
        const VisibleLight* main = frame.mainLight();
        const ShadowSettings& s = owner.shadows;
        bool on = main && main->light->shadows != LightShadows::None && s.enabled &&
                  frame.camera->renderShadows && frame.cameraType != CameraType::Preview;
        if (!on) {
            cascadeCount = 0;
            list.disableKeyword(id.mainLightShadows);
            list.disableKeyword(id.softShadows);
            return;
        }
        const Light& light = *main->light;
        int count = std::clamp(s.cascades, 1, kMaxShadowCascades);
        int resolution = std::max(s.resolution, 16);
        if (!shadowMap || shadowMap->height() != resolution || shadowMap->width() != resolution * count) {
            TextureDesc d;
            d.name = "_MainLightShadowmapTexture";
            d.format = TextureFormat::Depth24;
            d.width = resolution * count;  // cascades side by side
            d.height = resolution;
            d.filter = FilterMode::Bilinear;
            d.depthCompare = true;
            shadowMap = Texture::create(d);
        }
        Camera& camera = *frame.camera;
        float dist = std::min(s.distance, frame.farClip);
        auto farDistances = cascadeFarDistances(count, dist, s.cascadeSplit);
        ShadowViewSlice slice;
        slice.position = frame.position;
        slice.forward = camera.transform().forward();
        slice.tanHalfFovY = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
        slice.aspect = float(frame.size.x) / float(frame.size.y);
        slice.nearDistance = frame.nearClip;
        quat lightRotation = light.transform().rotation();
        const CullVolume view = shadowedView(frame, slice.forward, dist);

        RenderTargetSetup target;
        target.depth.texture = shadowMap;
        target.depthLoad = LoadAction::Clear;
        list.beginSample(PropertyId("Shadows"));
        list.setRenderTarget(target);
        list.setGlobalVector(id.lightDirection, vec4(-main->direction, 0));
        cascadeCount = count;
        std::array<mat4, kMaxShadowCascades> worldToShadow{};
        std::array<vec4, kMaxShadowCascades> spheres{};
        mat4 bias = glm::translate(mat4(1), vec3(0.5f)) * glm::scale(mat4(1), vec3(0.5f));
        for (int i = 0; i < count; ++i) {
            auto ui = static_cast<std::size_t>(i);
            slice.farDistance = farDistances[ui];
            ShadowCascade& c = cascades[ui] = fitShadowCascade(slice, lightRotation, resolution);
            slice.nearDistance = slice.farDistance;
            list.setViewport({i * resolution, 0, resolution, resolution});
            ctx.setCameraGlobals(c.view, c.projection, c.eye, ivec2(resolution));
            list.setGlobalVector(id.shadowBias,
                                 vec4(light.shadowBias, light.shadowNormalBias * c.texelSize, 0, 0));
            CullVolume casters = CullVolume::frustum(c.viewProjection);
            // Six texels of the cascade: the soft filter reaches three each way (a little over
            // four across the diagonal) from a point moved one along its normal. Points well
            // inside the previous cascade's slice read that cascade (its sphere holds the slice;
            // only its rim, within a few of its texels of the sphere, falls through to this one),
            // so what shades only those points is left out.
            CullVolume receivers = view;
            if (i > 0) {
                const ShadowCascade& previous = cascades[ui - 1];
                const float rim = 0.1f * (farDistances[ui - 1] - (i > 1 ? farDistances[ui - 2] : 0.0f)) +
                                  8.0f * previous.sphereRadius / float(resolution);
                receivers.add(
                    {slice.forward, -glm::dot(slice.forward, frame.position) - (farDistances[ui - 1] - rim)});
            }
            addShadowReceiverPlanes(casters, receivers, main->direction, 6.0f * c.texelSize);
            batching = true;
            lodScale = kShadowLodScale;
            lodNearest = c.texelSize * frame.projection[1][1] * float(frame.size.y) * 0.5f;
            for (RendererComponent* r : shadowCasters(*frame.scene)) {
                if (r->shadowCasting == ShadowCasting::Off) continue;
                // What the camera does not see casts no shadow into its picture either.
                if ((camera.cullingMask & (1u << r->object().layer())) == 0) continue;
                if (!casters.overlaps(r->worldBounds())) continue;
                drawRenderer(*r, builtin::kPassShadowCaster, nullptr, 0, {}, frame, RenderQueueRange::Opaque,
                             casters);
            }
            flushBatch();
            batching = false;
            lodScale = 1.0f;
            lodNearest = 0.0f;
            // Into this cascade's part of the map: u from i / count to (i + 1) / count.
            mat4 tile = glm::translate(mat4(1), vec3(float(i) / float(count), 0, 0)) *
                        glm::scale(mat4(1), vec3(1.0f / float(count), 1, 1));
            worldToShadow[ui] = tile * bias * c.viewProjection;
            spheres[ui] = vec4(c.sphereCentre, c.sphereRadius);
        }
        ctx.restoreCameraGlobals();
        list.setGlobalMatrixArray(id.worldToShadow, worldToShadow);
        list.setGlobalVectorArray(id.shadowCascades, spheres);
        list.setGlobalTexture(id.shadowMap, shadowMap);
        bool soft = light.shadows == LightShadows::Soft && s.soft;
        list.setGlobalVector(id.shadowParams,
                             vec4(light.shadowStrength, soft ? 1.0f : 0.0f, dist - 10.0f, float(count)));
        list.enableKeyword(id.mainLightShadows);
        list.setKeyword(id.softShadows, soft);
        list.endSample(PropertyId("Shadows"));
    }

    /// The camera's frustum with its far plane where shadows end, `distance` metres ahead.
    static CullVolume shadowedView(const CameraFrame& frame, const vec3& forward, float distance) {
        const CullVolume all = CullVolume::frustum(frame.nonJitteredViewProjection);
        CullVolume view;
        for (const CullPlane& p : all.planes().first(5))
            view.add(p);
        view.add({-forward, glm::dot(forward, frame.position) + distance});
        return view;
    }

    /// The scene's enabled renderers with those of one mesh side by side, so that they batch:
    /// depth from the light is the same in any order.
    std::vector<RendererComponent*>& shadowCasters(Scene& scene) {
        frameRenderers = scene.findAll<RendererComponent>();
        std::erase_if(frameRenderers, [](RendererComponent* r) { return !r->isActiveAndEnabled(); });
        const auto meshOf = [](RendererComponent* r) -> const void* {
            auto* mr = dynamic_cast<MeshRenderer*>(r);
            return mr && mr->mesh() ? mr->mesh().get() : nullptr;
        };
        std::stable_sort(frameRenderers.begin(), frameRenderers.end(),
                         [&](RendererComponent* a, RendererComponent* b) {
                             return std::less<const void*>{}(meshOf(a), meshOf(b));
                         });
        return frameRenderers;
    }

    // --- Drawing ------------------------------------------------------------------------------

    static bool inRange(int queue, RenderQueueRange range) {
        if (range == RenderQueueRange::All) return true;
        bool opaque = queue <= 2500;
        return range == RenderQueueRange::Opaque ? opaque : !opaque;
    }

    /// Draws a renderer's submeshes with the pass; instances outside `volume` are left out.
    void drawRenderer(RendererComponent& r, const std::string& passName, const MaterialPtr& overrideMaterial,
                      int overridePass, const RenderStateOverride& state, CameraFrame& frame,
                      RenderQueueRange range, const CullVolume& volume, int onlySubmesh = -1) {
        auto drawWith = [&](const GpuMeshPtr& gpu, int submesh, const MaterialPtr& material,
                            const mat4* matrix, std::span<const mat4> instances) {
            if (!material || !material->shader()) return;
            if (!inRange(material->renderQueue(), range)) return;
            const auto& ranges = gpu->submeshes();
            if (std::size_t(submesh) < ranges.size() && ranges[std::size_t(submesh)].indexCount == 0) return;
            const MaterialPtr& m = overrideMaterial ? overrideMaterial : material;
            int pass = overrideMaterial ? overridePass : material->shader()->findPass(passName);
            if (pass < 0) return;
            if (matrix) {
                drawMeshRange(gpu, submesh, 1, *matrix, m, pass, state);
                return;
            }
            flushBatch();
            list.drawMeshInstanced(gpu, submesh, m, pass, instances, state);
            owner.drawCalls_++;
        };
        if (auto* ps = dynamic_cast<ParticleSystem*>(&r)) {
            if (ps->particleCount() == 0 || passName != builtin::kPassForward) return;
            mat4 inv = glm::inverse(frame.view);
            const MeshPtr& mesh = ps->buildMesh(vec3(inv[0]), vec3(inv[1]));
            static const mat4 identity(1.0f);
            drawWith(mesh->gpuMesh(), 0, ps->drawMaterial(), &identity, {});
            return;
        }
        if (auto* blob = dynamic_cast<BlobShadow*>(&r)) {
            bool wanted = owner.quality.appliedLevel() < 0 || owner.quality.current().blobShadows;
            if (!blob->mesh() || !wanted) return;
            mat4 m = blob->quadMatrix();
            drawWith(blob->mesh()->gpuMesh(), 0, blob->drawMaterial(), &m, {});
            return;
        }
        if (auto* inst = dynamic_cast<InstancedMeshRenderer*>(&r)) {
            if (!inst->mesh || inst->instances.empty()) return;
            std::span<const mat4> visible = visibleInstances(*inst, volume);
            if (visible.empty()) return;
            const auto drawInstances = [&](Mesh& mesh, std::span<const mat4> matrices) {
                const GpuMeshPtr& gpu = mesh.gpuMesh();
                if (onlySubmesh < 0 && !overrideMaterial) {
                    flushBatch();
                    forMergedSubmeshes(*inst, gpu, passName, range,
                                       [&](int first, int count, const MaterialPtr& material, int pass) {
                                           list.drawMeshInstanced(gpu, first, material, pass, matrices, state,
                                                                  count);
                                           owner.drawCalls_++;
                                       });
                    return;
                }
                for (int s = 0; s < mesh.submeshCount(); ++s)
                    if (onlySubmesh < 0 || s == onlySubmesh)
                        drawWith(gpu, s, inst->materialFor(s), nullptr, matrices);
            };
            Mesh& full = *inst->mesh;
            if (full.lods.empty()) {
                drawInstances(full, visible);
                return;
            }
            // Each instance at the level its own distance asks for: one draw per level in use.
            const vec4 centre(full.bounds().centre(), 1.0f);
            for (int level = -1; level < static_cast<int>(full.lods.size()); ++level) {
                Mesh* mesh = level < 0 ? &full : full.lods[std::size_t(level)].mesh.get();
                if (!mesh) continue;
                lodScratch.clear();
                for (const mat4& m : visible)
                    if (lodLevel(full, glm::distance(vec3(m * centre), frame.position), frame) == level)
                        lodScratch.push_back(m);
                if (!lodScratch.empty()) drawInstances(*mesh, lodScratch);
            }
            return;
        }
        if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
            MeshPtr full = mr->mesh();
            if (!full) return;
            const int level =
                full->lods.empty() ? -1 : lodLevel(*full, mr->worldBounds().distance(frame.position), frame);
            Mesh* mesh = level < 0 ? full.get() : full->lods[std::size_t(level)].mesh.get();
            if (!mesh) return;
            const GpuMeshPtr& gpu = mesh->gpuMesh();
            const mat4& m = mr->transform().localToWorld();
            if (onlySubmesh < 0 && !overrideMaterial) {
                forMergedSubmeshes(*mr, gpu, passName, range,
                                   [&](int first, int count, const MaterialPtr& material, int pass) {
                                       drawMeshRange(gpu, first, count, m, material, pass, state);
                                   });
                return;
            }
            for (int s = 0; s < mesh->submeshCount(); ++s)
                if (onlySubmesh < 0 || s == onlySubmesh) drawWith(gpu, s, mr->materialFor(s), &m, {});
        }
    }

    /// Calls `draw(first, count, material, pass)` for each run of a mesh's neighbouring submeshes
    /// that one draw can take: those whose pass reads no material (shadow casters, depth) and
    /// whose shader, pass and state agree. A car body of a dozen materials, or a tree of leaves
    /// and wood, casts its shadow in one draw.
    template <class Draw>
    static void forMergedSubmeshes(const RendererComponent& r, const GpuMeshPtr& gpu,
                                   const std::string& passName, RenderQueueRange range, Draw&& draw) {
        const auto& submeshes = gpu->submeshes();
        const int count = static_cast<int>(submeshes.size());
        const auto passOf = [&](int s) -> int {
            const MaterialPtr& m = r.materialFor(s);
            if (!m || !m->shader() || !inRange(m->renderQueue(), range)) return -1;
            return m->shader()->findPass(passName);
        };
        int s = 0;
        while (s < count) {
            const int pass = passOf(s);
            if (pass < 0 || submeshes[std::size_t(s)].indexCount == 0) {
                ++s;
                continue;
            }
            const MaterialPtr& first = r.materialFor(s);
            int end = s + 1;
            if (!first->shader()->pass(pass).readsMaterial)
                while (
                    end < count && passOf(end) == pass && r.materialFor(end)->shader() == first->shader() &&
                    r.materialFor(end)->stateOverride == first->stateOverride &&
                    submeshes[std::size_t(end)].topology == submeshes[std::size_t(s)].topology &&
                    submeshes[std::size_t(end)].firstIndex == submeshes[std::size_t(end - 1)].firstIndex +
                                                                  submeshes[std::size_t(end - 1)].indexCount)
                    ++end;
            draw(s, end - s, first, pass);
            s = end;
        }
    }

    /// The detail level (an index into `full.lods`, -1 for the full mesh) for something `metres`
    /// from the camera: a renderer's nearest point, where a simpler level strays most on screen
    /// (a track tile spans hundreds of metres), or a scenery instance's centre, small beside the
    /// distances its levels switch at. The levels' distances hold for a 720-line picture with a
    /// 60 degree view: a picture whose pixels span more (fewer lines, a wider view) takes each
    /// level sooner, and an orthographic one as far out as its pixels are wide. The level's
    /// `lodBias` scales every switching distance. Shadow casters go coarser by `lodScale` and take
    /// no level finer than their cascade's texels show (`lodNearest`), though what the camera
    /// draws always casts.
    int lodLevel(const Mesh& full, float metres, const CameraFrame& frame) const {
        static const float kReferencePixel = 2.0f * std::tan(glm::radians(30.0f)) / 720.0f;
        const float pixel = 2.0f / (std::abs(frame.projection[1][1]) * float(std::max(frame.size.y, 1)));
        const bool orthographic = frame.projection[2][3] == 0.0f;
        const auto far = [&](float m) { return (orthographic ? 1.0f : m) * pixel / kReferencePixel; };
        const float bias =
            std::max(owner.quality.appliedLevel() < 0 ? 1.0f : owner.quality.current().lodBias, 1e-3f);
        const int seen = full.lodIndex(far(metres) / bias);
        int level = full.lodIndex(far(std::max(metres, lodNearest)) * lodScale / bias);
        // What the camera still draws casts, at the coarsest level that has a mesh.
        while (level > seen && !full.lods[std::size_t(level)].mesh)
            --level;
        return level;
    }
    std::vector<mat4> lodScratch;

    // Scenery spreads one renderer's instances over the whole track, so the renderer's bounds
    // pass nearly every frustum: cull the instances one by one, or every tree is drawn into
    // every view and every shadow cascade.
    std::vector<mat4> instanceScratch;
    std::span<const mat4> visibleInstances(const InstancedMeshRenderer& r, const CullVolume& volume) {
        std::span<const Bounds> bounds = r.instanceBounds();
        instanceScratch.clear();
        for (std::size_t i = 0; i < bounds.size(); ++i)
            if (volume.overlaps(bounds[i])) instanceScratch.push_back(r.instances[i]);
        if (instanceScratch.size() == r.instances.size()) return r.instances;
        return instanceScratch;
    }

    ReflectionProbe* probeFor(const RendererComponent& r) {
        if (probes.empty()) return nullptr;
        vec3 c = r.worldBounds().centre();
        ReflectionProbe* best = nullptr;
        float bestVolume = 1e30f;
        for (ReflectionProbe* p : probes) {
            Bounds b = p->worldBounds();
            if (glm::any(glm::lessThan(c, b.min)) || glm::any(glm::greaterThan(c, b.max))) continue;
            float v = p->size.x * p->size.y * p->size.z;
            if (v < bestVolume) {
                bestVolume = v;
                best = p;
            }
        }
        return best;
    }

    /// Moves each opaque draw up behind the nearest one of the same mesh, submesh and material,
    /// so that they batch; depth testing keeps the picture as it was.
    std::vector<DrawItem> grouped;
    std::vector<bool> placed;
    void groupLikeDraws() {
        const auto meshOf = [](const DrawItem& d) -> const void* {
            auto* mr = dynamic_cast<MeshRenderer*>(d.renderer);
            return mr && mr->mesh() ? mr->mesh().get() : nullptr;
        };
        const auto batches = [&](const DrawItem& d) {
            return meshOf(d) && instanceable(*d.material, d.renderer->transform().localToWorld());
        };
        const auto alike = [&](const DrawItem& a, const DrawItem& b) {
            return a.queue == b.queue && a.material == b.material && a.submesh == b.submesh &&
                   a.renderer->receiveShadows == b.renderer->receiveShadows && meshOf(a) == meshOf(b) &&
                   batches(b);
        };
        grouped.clear();
        placed.assign(items.size(), false);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (placed[i]) continue;
            grouped.push_back(items[i]);
            if (!batches(items[i])) continue;
            for (std::size_t j = i + 1; j < items.size(); ++j)
                if (!placed[j] && alike(items[i], items[j])) {
                    grouped.push_back(items[j]);
                    placed[j] = true;
                }
        }
        items.swap(grouped);
    }

    void drawList(RenderContext& ctx, const RendererListDesc& desc) {
        CameraFrame& frame = ctx.frame();
        const ShaderIds& id = ShaderIds::get();
        items.clear();
        for (RendererComponent* r : frame.visibleRenderers) {
            if ((desc.layerMask & (1u << r->object().layer())) == 0) continue;
            if (r->shadowCasting == ShadowCasting::ShadowsOnly) continue;
            int submeshes = 1;
            if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->mesh())
                submeshes = mr->mesh()->submeshCount();
            if (auto* ir = dynamic_cast<InstancedMeshRenderer*>(r); ir && ir->mesh)
                submeshes = ir->mesh->submeshCount();
            float distance = glm::distance(r->worldBounds().centre(), frame.position);
            const std::size_t firstItem = items.size();
            bool merges = !desc.overrideMaterial && submeshes > 1;
            for (int s = 0; s < submeshes; ++s) {
                Material* m = r->materialFor(s).get();
                if (auto* ps = dynamic_cast<ParticleSystem*>(r)) m = ps->drawMaterial().get();
                if (!m || !inRange(m->renderQueue(), desc.queue)) continue;
                items.push_back({r, s, m, distance, m->renderQueue()});
                const int pass = m->shader() ? m->shader()->findPass(desc.passName) : -1;
                merges = merges && pass >= 0 && !m->shader()->pass(pass).readsMaterial &&
                         m->renderQueue() == items[firstItem].queue;
            }
            // A pass that reads no material (depth) takes all of a renderer's submeshes in as
            // few draws as their shaders and states allow, as shadow casters do.
            if (merges && items.size() > firstItem + 1) {
                items.resize(firstItem + 1);
                items.back().submesh = -1;
            }
        }
        std::stable_sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (desc.sort == SortOrder::FrontToBack) return a.distance < b.distance;
            if (desc.sort == SortOrder::BackToFront) return a.distance > b.distance;
            return false;
        });
        // A pass earlier in the frame may have installed a new default cube (the sky's capture):
        // that one, not the one bound as the frame began, is what renderers outside probes see.
        TexturePtr defaultEnv = frame.environment ? frame.environment->defaultReflection() : boundEnvironment;
        float defaultIntensity = frame.environment ? frame.environment->reflectionIntensity : 1.0f;
        if (defaultEnv != boundEnvironment) setEnvironment(defaultEnv, defaultIntensity);
        bool motion = desc.passName == builtin::kPassMotionVectors;
        if (desc.queue == RenderQueueRange::Opaque && !motion) groupLikeDraws();
        const CullVolume volume = CullVolume::frustum(frame.nonJitteredViewProjection);
        bool receiving = true;  // renderers that do not receive shadows switch the keyword on
        // Only the lit colour pass shades lamps; it takes those that reach each renderer.
        const bool choosesLights = desc.passName == builtin::kPassForward && !desc.overrideMaterial;
        batching = !motion;
        for (const DrawItem& item : items) {
            if (choosesLights) {
                const LightSet lights = nearestLights(item.renderer->worldBounds(), true);
                if (!(lights == boundLights)) {
                    flushBatch();
                    bindLights(lights);
                }
            }
            ReflectionProbe* probe = probeFor(*item.renderer);
            TexturePtr env = probe ? probe->texture() : defaultEnv;
            if (env != boundEnvironment) {
                flushBatch();
                setEnvironment(env, probe ? probe->intensity : defaultIntensity);
            }
            if (item.renderer->receiveShadows != receiving) {
                flushBatch();
                receiving = item.renderer->receiveShadows;
                list.setKeyword(id.receiveShadowsOff, !receiving);
            }
            if (motion) {
                mat4 current = item.renderer->transform().localToWorld();
                list.setGlobalMatrix(id.previousObjectToWorld, item.renderer->hasPreviousMatrix
                                                                   ? item.renderer->previousLocalToWorld
                                                                   : current);
            }
            drawRenderer(*item.renderer, desc.passName, desc.overrideMaterial, desc.overridePass,
                         desc.stateOverride, frame, desc.queue, volume, item.submesh);
        }
        flushBatch();
        batching = false;
        if (!(boundLights == frameLights)) bindLights(frameLights);
        if (boundEnvironment != defaultEnv) setEnvironment(defaultEnv, defaultIntensity);
        if (!receiving) list.disableKeyword(id.receiveShadowsOff);
    }

    // --- Environment capture ------------------------------------------------------------------

    static TextureDesc cubeDesc(const char* name, int size, bool autoMips) {
        TextureDesc d;
        d.name = name;
        d.dimension = TextureDimension::Cube;
        d.format = TextureFormat::R11G11B10F;  // HDR
        d.width = d.height = size;
        d.mipmaps = true;
        d.autoGenerateMips = autoMips;
        d.filter = FilterMode::Trilinear;
        return d;
    }
    static mat4 cubeProjection(float nearClip, float farClip) {
        return glm::perspectiveRH_NO(90.0f * kDegToRad, 1.0f, nearClip, farClip);
    }

    void filterCube(const TexturePtr& source, const TexturePtr& destination) {
        reflectionFilter.record(list, source, destination);
    }

    void captureSkybox(RenderContext& ctx, RenderEnvironment& env) {
        if (!env.skybox) return;
        if (!skyboxDirty && env.capturedSkybox() == env.skybox && env.skyboxReflection) return;
        if (!env.skyboxReflection)
            env.skyboxReflection =
                Texture::create(cubeDesc("Skybox Reflection", kEnvironmentCubeSize, false));
        TexturePtr raw = acquire(cubeDesc("Skybox Capture", kEnvironmentCubeSize, false));
        mat4 proj = cubeProjection(0.1f, 10.0f);
        list.beginSample(PropertyId("Capture Skybox"));
        for (int face = 0; face < 6; ++face) {
            RenderTargetSetup t;
            t.colour[0] = {raw, 0, face};
            t.colourCount = 1;
            t.colourLoad = LoadAction::DontCare;
            list.setRenderTarget(t);
            ctx.drawSkybox(cubeFaceView(face), proj);
        }
        filterCube(raw, env.skyboxReflection);
        list.endSample(PropertyId("Capture Skybox"));
        env.markSkyboxCaptured(env.skybox);
        skyboxDirty = false;
    }

    /// Draws faces of a probe's capture: the skybox and the opaque renderers of its layers, lit
    /// by the scene's lights without shadows. Once the sixth face is drawn the capture is
    /// filtered into the probe's reflection cube.
    void captureProbe(ReflectionProbe& probe, int faceCount) {
        Scene& scene = probe.scene();
        RenderEnvironment& env = scene.extension<RenderEnvironment>();
        const ShaderIds& id = ShaderIds::get();
        int size = std::max(probe.resolution, 4);
        if (!probe.captureCube || probe.captureCube->width() != size)
            probe.captureCube = Texture::create(cubeDesc("Reflection Probe Capture", size, false));
        TexturePtr reflection = probe.texture();
        if (!reflection || reflection->width() != size)
            reflection = Texture::create(cubeDesc("Reflection Probe", size, false));
        TextureDesc depthDesc;
        depthDesc.name = "Reflection Probe Depth";
        depthDesc.format = TextureFormat::Depth24;
        depthDesc.width = depthDesc.height = size;
        depthDesc.filter = FilterMode::Point;
        TexturePtr depth = acquire(depthDesc);

        CameraFrame frame;
        frame.scene = &scene;
        frame.environment = &env;
        frame.cameraType = CameraType::Reflection;
        frame.postProcessing = false;
        frame.size = ivec2(size);
        frame.outputSize = frame.size;
        frame.position = probe.transform().position();
        frame.nearClip = probe.nearClip;
        frame.farClip = probe.farClip;
        frame.projection = frame.jitteredProjection = cubeProjection(probe.nearClip, probe.farClip);
        frame.frameIndex = frameIndex;
        RenderContext ctx(owner, frame, list, owner.globals_);
        list.beginSample(PropertyId("Capture Reflection Probe"));
        for (int i = 0; i < faceCount && probe.nextFace < 6; ++i) {
            int face = probe.nextFace++;
            frame.view = cubeFaceView(face) * glm::translate(mat4(1), -frame.position);
            frame.viewProjection = frame.nonJitteredViewProjection = frame.projection * frame.view;
            frame.previousViewProjection = frame.viewProjection;
            frame.inverseViewProjection = glm::inverse(frame.viewProjection);
            cull(scene, frame, probe.cullingMask, nullptr);
            collectLights(scene, frame, env);
            setLightingGlobals(frame, env);
            list.disableKeyword(id.mainLightShadows);
            ctx.restoreCameraGlobals();
            RenderTargetSetup t = RenderTargetSetup::to(nullptr, depth, LoadAction::Clear);
            t.colour[0] = {probe.captureCube, 0, face};
            t.colourCount = 1;
            t.clearColour = vec4(0, 0, 0, 1);
            list.setRenderTarget(t);
            // Cube faces are seen mirrored, so the winding of front faces turns over.
            list.setInvertCulling(true);
            ctx.drawRenderers(RendererListDesc{});
            list.setInvertCulling(false);
            ctx.drawSkybox();
            ctx.submit();
        }
        if (probe.nextFace >= 6) {
            filterCube(probe.captureCube, reflection);
            probe.nextFace = 0;
            probe.captureDone(reflection);
        }
        list.endSample(PropertyId("Capture Reflection Probe"));
        ctx.submit();
    }

    void captureProbes(World& world) {
        for (ReflectionProbe* p : world.findAll<ReflectionProbe>()) {
            if (!p->isActiveAndEnabled()) continue;
            p->framesSinceCapture++;
            if (!p->captureDue()) continue;
            bool sliced = p->timeSlicing == ReflectionProbeTimeSlicing::IndividualFaces;
            captureProbe(*p, sliced ? 1 : 6);
        }
    }
};

void RenderContext::drawRenderers(const RendererListDesc& desc) {
    renderer_.impl().drawList(*this, desc);
}

Renderer::Renderer(Device* device) : device_(device), impl_(std::make_unique<Impl>(*this)) {}
Renderer::~Renderer() = default;

std::span<const ShadowCascade> Renderer::shadowCascades() const {
    return {impl_->cascades.data(), static_cast<std::size_t>(impl_->cascadeCount)};
}

const MaterialPtr& Renderer::blitMaterial() const {
    return impl_->blit;
}

void Renderer::invalidateSkyboxReflection() {
    impl_->skyboxDirty = true;
}

void Renderer::removePassSource(CameraPassSource& source) {
    std::erase(sources_, &source);
}

void Renderer::attach(World& world) {
    world.provide<QualitySettings>(&quality);
    world.addStageHook(FrameStage::Render, [this, &world] {
        if (!drawing) {
            // The frame still counts: what the next drawn frame keeps from its last one is older.
            impl_->frameIndex++;
            return;
        }
        renderSize = {world.screen().renderWidth, world.screen().renderHeight};
        windowSize = {world.screen().width, world.screen().height};
        renderCameras(world);
    });
}

TexturePtr Renderer::acquireTarget(const TextureDesc& desc) {
    return impl_->acquire(desc);
}

void Renderer::submit(CommandList& list) {
    if (list.empty()) return;
    if (onSubmit) onSubmit(list);
    if (device_) {
        device_->setScreenSize(windowSize);
        device_->execute(list, globals_);
    }
    list.clear();
}

void Renderer::renderCameras(World& world) {
    drawCalls_ = 0;
    quality.update(world, *this);
    std::vector<Camera*> cameras = world.findAll<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::vector<RendererComponent*> renderers = world.findAll<RendererComponent>();
    for (RendererComponent* r : renderers)
        r->beginVisibilityFrame();
    impl_->captureProbes(world);
    impl_->releaseAll();
    // One left out keeps its last drawn frame's matrices, which its next frame knows to be old.
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (!coveredByLater(cameras, i, windowSize)) renderCamera(*cameras[i]);
    // Components may remove renderers from their visibility calls, so hold references.
    std::vector<Ref<RendererComponent>> refs(renderers.begin(), renderers.end());
    for (auto& ref : refs)
        if (RendererComponent* r = ref.get()) {
            r->endVisibilityFrame();
            r->previousLocalToWorld = r->transform().localToWorld();
            r->hasPreviousMatrix = true;
        }
    impl_->frameIndex++;
}

void Renderer::renderBuiltinPost(RenderContext& ctx) {
    CameraFrame& frame = ctx.frame();
    if (frame.displayEncoded || !frame.hdr) return;
    TextureDesc d;
    d.name = "_CameraColorLdr";
    d.format = TextureFormat::RGBA8;
    d.width = frame.size.x;
    d.height = frame.size.y;
    TexturePtr ldr = acquireTarget(d);
    CommandList& c = ctx.commands();
    c.setGlobalFloat(ShaderIds::get().postExposure, frame.postExposure);
    c.blit(frame.colour, RenderTargetSetup::to(ldr, nullptr, LoadAction::DontCare), impl_->toneMap, 0);
    frame.colour = ldr;
    frame.displayEncoded = true;
}

void Renderer::renderCamera(Camera& camera) {
    Impl& im = *impl_;
    const ShaderIds& id = ShaderIds::get();
    for (const auto& c : camera.object().components())
        if (c->isActiveAndEnabled()) c->onPreRender();

    Scene& scene = camera.scene();
    RenderEnvironment& env = scene.extension<RenderEnvironment>();
    CameraFrame frame;
    frame.camera = &camera;
    frame.scene = &scene;
    frame.environment = &env;
    frame.cameraType = camera.cameraType;
    frame.plain = camera.plainRenderer;
    frame.hdr = camera.hdr;
    frame.postProcessing = camera.postProcessing && !camera.plainRenderer;
    frame.antiAliasing = camera.plainRenderer ? AntiAliasing::None : camera.antiAliasing;
    frame.taaQuality = camera.taaQuality;
    frame.colourFormat = camera.hdr ? TextureFormat::RGBA16F : TextureFormat::RGBA8;
    ivec2 scaled = glm::max(ivec2(1), ivec2(vec2(renderSize) * renderScale + 0.5f));
    frame.size = camera.pixelSize(scaled);
    frame.outputViewport = outputViewport(camera, windowSize);
    frame.outputSize = {frame.outputViewport.z, frame.outputViewport.w};
    frame.position = camera.transform().position();
    frame.nearClip = camera.nearClip;
    frame.farClip = camera.farClip;
    frame.view = camera.worldToCamera();
    frame.projection = camera.projection(float(frame.size.x) / float(frame.size.y));
    frame.previousViewProjection = camera.previousViewProjection;
    frame.hasPreviousFrame = camera.previousFrameIndex >= 0 && camera.previousFrameIndex == im.frameIndex - 1;
    frame.frameIndex = im.frameIndex;
    if (device_) {
        frame.tileSize = device_->caps().tileSize;
        frame.tileThreads = device_->caps().tileThreads;
    }

    // Sources queue their passes and may set the jitter and exposure.
    im.passes.clear();
    if (!frame.plain)
        for (CameraPassSource* s : sources_)
            s->collectPasses(camera, frame, im.passes);
    std::stable_sort(im.passes.begin(), im.passes.end(), [](const RenderPass* a, const RenderPass* b) {
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });
    for (RenderPass* p : im.passes)
        frame.requirements |= p->requirements;

    vec2 jitterNdc = frame.jitter * 2.0f / vec2(frame.size);
    frame.jitteredProjection = glm::translate(mat4(1), vec3(jitterNdc, 0)) * frame.projection;
    frame.viewProjection = frame.jitteredProjection * frame.view;
    frame.nonJitteredViewProjection = frame.projection * frame.view;
    frame.inverseViewProjection = glm::inverse(frame.viewProjection);
    if (!frame.hasPreviousFrame) frame.previousViewProjection = frame.nonJitteredViewProjection;

    im.cull(scene, frame, camera.cullingMask, &camera);
    im.collectLights(scene, frame, env);

    TextureDesc colourDesc;
    colourDesc.name = "_CameraColorTexture";
    colourDesc.format = frame.colourFormat;
    colourDesc.width = frame.size.x;
    colourDesc.height = frame.size.y;
    frame.colour = im.acquire(colourDesc);
    TextureDesc depthDesc = colourDesc;
    depthDesc.name = "_CameraDepthAttachment";
    // In the pre-pass's format when there is one, so that its depth can be copied in as it is.
    const bool prePass = frame.requirements.depth || frame.requirements.normals;
    depthDesc.format = prePass ? TextureFormat::Depth32F : TextureFormat::Depth24;
    depthDesc.filter = FilterMode::Point;
    frame.depthAttachment = im.acquire(depthDesc);

    CommandList& list = im.list;
    RenderContext ctx(*this, frame, list, globals_);
    list.beginSample(PropertyId("Camera"));
    ctx.restoreCameraGlobals();
    double t = camera.world().time().time;
    list.setGlobalVector(id.time, vec4(float(t / 20.0), float(t), float(t * 2.0), float(t * 3.0)));
    // The skybox's reflection is captured before the lighting binds it, so a new sky is in the
    // paint from its very first frame.
    if (frame.cameraType != CameraType::Reflection) im.captureSkybox(ctx, env);
    im.setLightingGlobals(frame, env);
    ctx.submit();

    for (RenderPass* p : im.passes)
        p->setup(ctx);
    ctx.submit();

    std::size_t next = 0;
    auto runPassesUpTo = [&](int lastEvent) {
        while (next < im.passes.size() && static_cast<int>(im.passes[next]->renderPassEvent) <= lastEvent) {
            RenderPass* p = im.passes[next++];
            ProfilingScope scope(list, p->profilingLabel);
            p->execute(ctx);
            ctx.submit();
        }
    };

    runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingShadows));
    im.renderShadows(ctx);
    ctx.submit();

    runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingPrePasses));
    renderPrePasses(ctx);
    ctx.submit();
    // The opaques are drawn over the pre-pass's depth, so each pixel is lit once, for the surface
    // that shows there; front-to-back order alone still lights what a nearer surface drawn later
    // covers. Both passes place vertices with the same invariant expression.
    bool clearColour =
        camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColour;
    const bool overPrePass = clearColour && frame.depthTexture &&
                             frame.depthTexture->format() == frame.depthAttachment->format() &&
                             frame.depthTexture->width() == frame.depthAttachment->width() &&
                             frame.depthTexture->height() == frame.depthAttachment->height();
    if (overPrePass) {
        list.copyTexture(frame.depthTexture, frame.depthAttachment);
        ctx.submit();
    }

    runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingOpaques));
    {
        RenderTargetSetup target = ctx.cameraTarget(LoadAction::Clear);
        if (overPrePass) target.depthLoad = LoadAction::Load;
        target.clearColour = clearColour ? camera.backgroundColour.linear().vec() : vec4(0.0f);
        if (camera.clearFlags == CameraClearFlags::Skybox) target.clearColour.a = 1.0f;
        if (camera.clearFlags == CameraClearFlags::Nothing) target.depthLoad = LoadAction::Clear;
        list.beginSample(PropertyId("Opaques"));
        list.setRenderTarget(target);
        RendererListDesc opaque;
        ctx.drawRenderers(opaque);
        list.endSample(PropertyId("Opaques"));
        ctx.submit();
    }

    runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingSkybox));
    if (camera.clearFlags == CameraClearFlags::Skybox && env.skybox) {
        list.setRenderTarget(ctx.cameraTarget());
        ctx.drawSkybox();
        ctx.submit();
    }
    if (frame.requirements.opaqueColour) {
        TextureDesc d = colourDesc;
        d.name = "_CameraOpaqueTexture";
        frame.opaqueColour = im.acquire(d);
        list.copyTexture(frame.colour, frame.opaqueColour);
        list.setGlobalTexture(id.cameraOpaqueTexture, frame.opaqueColour);
        list.setRenderTarget(ctx.cameraTarget());
        ctx.submit();
    }

    runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingTransparents));
    {
        list.beginSample(PropertyId("Transparents"));
        list.setRenderTarget(ctx.cameraTarget());
        RendererListDesc transparent;
        transparent.queue = RenderQueueRange::Transparent;
        transparent.sort = SortOrder::BackToFront;
        ctx.drawRenderers(transparent);
        list.endSample(PropertyId("Transparents"));
        ctx.submit();
    }

    runPassesUpTo(static_cast<int>(RenderPassEvent::BeforeRenderingPostProcessing));
    // Onto the camera's target: upscaled from the render size, blended for overlay cameras.
    const bool overlay =
        camera.clearFlags == CameraClearFlags::DepthOnly || camera.clearFlags == CameraClearFlags::Nothing;
    frame.outputTarget =
        camera.targetTexture ? RenderTargetSetup::to(camera.targetTexture) : RenderTargetSetup::toScreen();
    frame.postMayPresent =
        !overlay && frame.size == frame.outputSize &&
        (next == im.passes.size() || static_cast<int>(im.passes[next]->renderPassEvent) >=
                                         static_cast<int>(RenderPassEvent::AfterRendering));
    if (frame.postProcessing) {
        if (postProcessor_)
            postProcessor_->renderPostProcessing(ctx);
        else
            renderBuiltinPost(ctx);
        ctx.submit();
    }
    runPassesUpTo(static_cast<int>(RenderPassEvent::AfterRenderingPostProcessing) - 1);
    if (frame.postProcessing && postProcessor_) {
        postProcessor_->renderFinalPost(ctx);
        ctx.submit();
    }

    runPassesUpTo(static_cast<int>(RenderPassEvent::AfterRendering) - 1);
    if (!frame.presented) {
        bool floatOut = camera.targetTexture && isFloatFormat(camera.targetTexture->format());
        const MaterialPtr& m = frame.displayEncoded || floatOut ? im.blit : im.blitEncode;
        list.beginSample(PropertyId("Final Blit"));
        list.setRenderTarget(frame.outputTarget);
        list.setViewport(frame.outputViewport);
        list.drawFullScreen(m, overlay ? 1 : 0, frame.colour);
        list.endSample(PropertyId("Final Blit"));
        ctx.submit();
    }
    runPassesUpTo(INT_MAX);
    for (RenderPass* p : im.passes)
        p->frameCleanup(ctx);
    list.endSample(PropertyId("Camera"));
    ctx.submit();

    camera.previousViewProjection = frame.nonJitteredViewProjection;
    camera.previousFrameIndex = im.frameIndex;
    im.releaseAll();
    for (const auto& c : camera.object().components())
        if (c->isActiveAndEnabled()) c->onPostRender();
}

void Renderer::renderPrePasses(RenderContext& ctx) {
    Impl& im = *impl_;
    CameraFrame& frame = ctx.frame();
    const ShaderIds& id = ShaderIds::get();
    CommandList& list = ctx.commands();
    TextureDesc base;
    base.width = frame.size.x;
    base.height = frame.size.y;
    if (frame.requirements.depth || frame.requirements.normals) {
        TextureDesc d = base;
        d.name = "_CameraDepthTexture";
        d.format = TextureFormat::Depth32F;
        d.filter = FilterMode::Point;
        frame.depthTexture = im.acquire(d);
        RenderTargetSetup t;
        t.depth.texture = frame.depthTexture;
        t.depthLoad = LoadAction::Clear;
        RendererListDesc desc;
        desc.passName = builtin::kPassDepthOnly;
        if (frame.requirements.normals) {
            TextureDesc n = base;
            n.name = "_CameraNormalsTexture";
            n.format = TextureFormat::RGBA8;
            frame.normalsTexture = im.acquire(n);
            t.colour[0].texture = frame.normalsTexture;
            t.colourCount = 1;
            t.colourLoad = LoadAction::Clear;
            t.clearColour = vec4(0.5f, 0.5f, 0.5f, 0.0f);
            desc.passName = builtin::kPassDepthNormals;
        }
        list.beginSample(PropertyId("Depth Pre-pass"));
        list.setRenderTarget(t);
        ctx.drawRenderers(desc);
        list.setGlobalTexture(id.cameraDepthTexture, frame.depthTexture);
        if (frame.normalsTexture) list.setGlobalTexture(id.cameraNormalsTexture, frame.normalsTexture);
        list.endSample(PropertyId("Depth Pre-pass"));
    }
    if (!frame.depthTexture) {
        // Nothing may read another camera's depth: without one it reads as the far plane.
        list.setGlobalTexture(id.cameraDepthTexture, nullptr);
        list.setGlobalTexture(id.cameraNormalsTexture, nullptr);
    }
    if (frame.requirements.motionVectors) {
        TextureDesc m = base;
        m.name = "_MotionVectorTexture";
        m.format = TextureFormat::RG16F;
        m.filter = FilterMode::Point;
        frame.motionVectors = im.acquire(m);
        TextureDesc d = base;
        d.name = "_MotionVectorDepth";
        d.format = TextureFormat::Depth24;
        d.filter = FilterMode::Point;
        RenderTargetSetup t = RenderTargetSetup::to(frame.motionVectors, im.acquire(d), LoadAction::Clear);
        list.beginSample(PropertyId("Motion Vectors"));
        list.setRenderTarget(t);
        RendererListDesc desc;
        desc.passName = builtin::kPassMotionVectors;
        ctx.drawRenderers(desc);
        list.setGlobalTexture(id.motionVectorTexture, frame.motionVectors);
        list.endSample(PropertyId("Motion Vectors"));
    }
}

}  // namespace engine
