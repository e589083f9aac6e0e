/*
 * Renders whole frames through a Renderer that has no device and checks the command lists it
 * submits rather than pixels. The fixture's onSubmit hook joins those lists into one recording and
 * picks out marker and sample names, so a test can look at order, draws, globals and targets once
 * renderCameras() returns. Small pass sources feed test passes into the frame. The recording keeps
 * growing from frame to frame, so a test that draws again and inspects the new frame resets it
 * first.
 */
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace engine {
namespace {

// A pass that records a labelled global so the order of passes shows in the command stream.
class MarkerPass : public RenderPass {
  public:
    MarkerPass(RenderPassEvent event, std::string label, PassRequirements needs = {})
        : label_(std::move(label)) {
        renderPassEvent = event;
        requirements = needs;
    }
    void execute(RenderContext& context) override {
        // Only the name counts: the hook in SetUp looks for its prefix and ignores the value.
        context.commands().setGlobalFloat(PropertyId(label_), 1.0f);
    }

  private:
    std::string label_;
};

// Hands out its passes in the order they were added, as raw pointers, so the list may only be
// cleared between frames. The jitter is written into the frame for whichever camera is being
// drawn.
class MarkerSource : public CameraPassSource {
  public:
    std::vector<std::unique_ptr<MarkerPass>> passes;
    vec2 jitter{0.0f};
    void collectPasses(const Camera&, CameraFrame& frame, std::vector<RenderPass*>& out) override {
        frame.jitter = jitter;
        for (auto& p : passes)
            out.push_back(p.get());
    }
};

struct Recording {
    std::vector<std::string> labels;  // markers and profiling scopes, in execution order
    // A draw's firstInstance is looked up in the instance matrices of this joined list, not in
    // those of the list that was submitted.
    CommandList all;
};

class RendererCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        builtin::registerShaders();
        renderer.renderSize = renderer.windowSize = {32, 32};
        // Appending instead of assigning keeps the whole stream in order, however many lists a
        // frame submits.
        renderer.onSubmit = [this](const CommandList& list) {
            rec.all.append(list);
            for (const Command& c : list.commands()) {
                // Searching backwards from position 0 can only match at the very start, so this is
                // a prefix test. The five characters of the prefix are then cut off: "mark:150" is
                // recorded as "150".
                if (auto* g = std::get_if<cmd::SetGlobal>(&c); g && g->id.name().rfind("mark:", 0) == 0)
                    rec.labels.push_back(g->id.name().substr(5));
                // The brackets keep sample names apart from markers, which are recorded bare.
                if (auto* s = std::get_if<cmd::BeginSample>(&c))
                    rec.labels.push_back("[" + s->label.name() + "]");
            }
        };
        Object& cam = scene.createObject("Camera");
        camera = &cam.addComponent<Camera>();
        renderer.addPassSource(source);
    }
    void add(RenderPassEvent e, const std::string& name, PassRequirements needs = {}) {
        source.passes.push_back(std::make_unique<MarkerPass>(e, "mark:" + name, needs));
    }

    World world;
    Scene& scene = world.activeScene();
    // No device: the tests below need only the recorded commands.
    Renderer renderer{nullptr};
    MarkerSource source;
    Camera* camera = nullptr;
    Recording rec;
};

// Drops every exact match of the given scope, brackets included, and in all cases the "[Render
// Pass]" entries, so that an expected list need name only the markers and the built-in steps.
std::vector<std::string> withoutScope(const std::vector<std::string>& labels, const std::string& scope) {
    std::vector<std::string> out;
    for (const auto& l : labels)
        if (l != scope && l != "[Render Pass]") out.push_back(l);
    return out;
}

// The passes are added in a jumbled order, so only their events can put them right. 200a and 200b
// share one event and must keep the order in which they were added, which an unstable sort could
// break.
TEST_F(RendererCommands, PassesRunByEventAroundTheBuiltInSteps) {
    add(RenderPassEvent::AfterRendering, "1000");
    // Events take integer offsets, so a pass can sit just after or just before a named point; 449
    // and 450 check that a difference of one is enough to order two passes.
    add(RenderPassEvent::AfterRenderingSkybox + 1, "401");
    add(RenderPassEvent::BeforeRenderingPrePasses, "150");
    add(RenderPassEvent::AfterRenderingPrePasses, "200a");
    add(RenderPassEvent::BeforeRenderingTransparents, "450");
    add(RenderPassEvent::BeforeRendering, "0");
    add(RenderPassEvent::AfterRenderingPrePasses, "200b");
    add(RenderPassEvent::AfterRenderingPostProcessing - 1, "599");
    add(RenderPassEvent::AfterRenderingPostProcessing, "600");
    add(RenderPassEvent::BeforeRenderingTransparents - 1, "449");
    // The depth requirement is what brings the depth pre-pass into the frame, and so into the
    // expected list.
    add(RenderPassEvent::BeforeRenderingPostProcessing, "550", {.depth = true});
    renderer.renderCameras(world);
    auto order = withoutScope(rec.labels, "[Camera]");
    std::vector<std::string> expected = {"0",
                                         "[Shadows]",
                                         "150",
                                         "[Depth Pre-pass]",
                                         "200a",
                                         "200b",
                                         "[Opaques]",
                                         "401",
                                         "449",
                                         "450",
                                         "[Transparents]",
                                         "550",
                                         "599",
                                         "600",
                                         "[Final Blit]",
                                         "1000"};
    // The skybox capture only appears with a skybox; shadows only with a shadowed sun.
    std::erase(expected, "[Shadows]");
    EXPECT_EQ(order, expected);
}

// With a pre-pass the opaques load its depth, copied into their attachment, rather than clear it.
TEST_F(RendererCommands, OpaquesStartFromThePrePassDepthWhenThereIsOne) {
    auto lit = Material::create(Shader::find(builtin::kLit));
    Object& o = scene.createObject("Cube");
    o.transform().setPosition({0, 0, 5});
    o.addComponent<MeshFilter>().mesh = Mesh::cube();
    o.addComponent<MeshRenderer>().setMaterial(lit);
    // The first round has no pass at all. In the second, the marker's depth requirement is the one
    // thing that changes, so any difference in the opaques' target comes from the pre-pass.
    for (bool prePass : {false, true}) {
        SCOPED_TRACE(prePass);
        source.passes.clear();
        if (prePass) add(RenderPassEvent::AfterRenderingPrePasses, "200", {.depth = true});
        rec = {};
        renderer.renderCameras(world);
        const cmd::SetRenderTarget* opaques = nullptr;
        const cmd::CopyTexture* depthCopy = nullptr;
        bool inOpaques = false;
        for (const Command& c : rec.all.commands()) {
            // The flag follows the most recently begun sample, so the first target set while it is
            // true is the one the opaques draw into. Later targets are ignored because opaques is
            // already filled.
            if (auto* s = std::get_if<cmd::BeginSample>(&c)) inOpaques = s->label.name() == "Opaques";
            if (auto* t = std::get_if<cmd::SetRenderTarget>(&c); t && inOpaques && !opaques) opaques = t;
            // A copy counts only if it is recorded before the opaques' target is set, since a
            // later one would come too late for that target to load.
            if (auto* copy = std::get_if<cmd::CopyTexture>(&c);
                copy && !opaques && copy->source && copy->source->name() == "_CameraDepthTexture")
                depthCopy = copy;
        }
        ASSERT_NE(opaques, nullptr);
        EXPECT_EQ(opaques->target.depthLoad, prePass ? LoadAction::Load : LoadAction::Clear);
        // Checked both ways: the copy must be there with a pre-pass and must not be there without
        // one.
        ASSERT_EQ(depthCopy != nullptr, prePass);
        if (prePass) {
            // The copy has to land in the very texture that is attached, or the load would pick up
            // something else.
            EXPECT_EQ(depthCopy->destination, opaques->target.depth.texture);
        }
    }
}

TEST_F(RendererCommands, PlainCamerasGetNoPassesAndNoPost) {
    add(RenderPassEvent::BeforeRenderingOpaques, "feature");
    camera->plainRenderer = true;
    renderer.renderCameras(world);
    // The hook strips the prefix, so the bare name is what would show up here if the pass had run.
    EXPECT_EQ(std::find(rec.labels.begin(), rec.labels.end(), "feature"), rec.labels.end());
    // This also holds for a frame with no full-screen draw at all.
    for (const auto* d : rec.all.all<cmd::DrawFullScreen>())
        EXPECT_NE(d->material->shader()->name(), builtin::kToneMapping);
}

TEST_F(RendererCommands, OpaquesDrawFrontToBackAndCulledObjectsAreSkipped) {
    auto lit = Material::create(Shader::find(builtin::kLit));
    auto addCube = [&](const char* name, vec3 p, int layer = 0) {
        Object& o = scene.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(p);
        o.addComponent<MeshFilter>().mesh = Mesh::cube();
        o.addComponent<MeshRenderer>().setMaterial(lit);
        return o.getComponent<MeshRenderer>();
    };
    // The far cube is created before the near one, so creation order would give 20, 5 and only
    // sorting by distance gives 5, 20.
    MeshRenderer* far = addCube("Far", vec3(0, 0, 20));
    MeshRenderer* near = addCube("Near", vec3(0, 0, 5));
    MeshRenderer* behind = addCube("Behind", vec3(0, 0, -5));
    MeshRenderer* beyondLayerDistance = addCube("Layer 3", vec3(0, 0, 30), 3);
    // The limit applies to layer 3 alone: its cube at 30 lies past 25 and is dropped, though it is
    // straight ahead, while the one at 20 is on layer 0.
    camera->layerCullDistances[3] = 25.0f;
    renderer.renderCameras(world);

    std::vector<float> zs;
    int forward = Shader::find(builtin::kLit)->findPass(builtin::kPassForward);
    // Column 3 of the matrix is the translation, so its z tells which cube was drawn. Draws of
    // other passes are skipped, as they would list a cube twice.
    for (const auto* d : rec.all.all<cmd::DrawMesh>())
        if (d->pass == forward) zs.push_back(d->matrix[3].z);
    EXPECT_EQ(zs, (std::vector<float>{5.0f, 20.0f}));
    EXPECT_TRUE(near->isVisible());
    EXPECT_TRUE(far->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(beyondLayerDistance->isVisible());
}

TEST_F(RendererCommands, InstancesAreCulledPerViewAndHiddenLayersCastNoShadow) {
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>().shadows = LightShadows::Hard;
    auto lit = Material::create(Shader::find(builtin::kLit));
    Object& scenery = scene.createObject("Scenery");
    auto& trees = scenery.addComponent<InstancedMeshRenderer>();
    trees.mesh = Mesh::cube();
    trees.setMaterial(lit);
    // In view, behind the camera (still within the shadow distance), and far behind.
    const std::vector<vec3> spots{{0, 0, 10}, {0, 0, -20}, {0, 0, -500}};
    for (vec3 p : spots)
        trees.instances.push_back(glm::translate(mat4(1), p));
    // The instance list is filled directly, so the component is told of the change by hand.
    trees.markChanged();
    Object& hidden = scene.createObject("Minimap marker");
    hidden.setLayer(5);
    // A height of 2 marks this cube's draws out from the instances, which are all at height 0.
    hidden.transform().setPosition({0, 2, 10});
    hidden.addComponent<MeshFilter>().mesh = Mesh::cube();
    hidden.addComponent<MeshRenderer>().setMaterial(lit);
    // Clears bit 5 alone and leaves the camera's other layers as they were.
    camera->cullingMask &= ~(1u << 5);
    renderer.renderCameras(world);

    const Shader& shader = *lit->shader();
    const int forward = shader.findPass(builtin::kPassForward);
    const int caster = shader.findPass(builtin::kPassShadowCaster);
    std::vector<float> forwardZs;
    bool casterDrawn = false, hiddenCasts = false;
    for (const auto* d : rec.all.all<cmd::DrawMesh>()) {
        // A count above 0 marks an instanced draw, whose matrices lie in the shared array from
        // firstInstance on. A plain draw has count 0 and carries its own matrix.
        if (d->instanceCount > 0 && d->pass == forward)
            for (std::uint32_t i = 0; i < d->instanceCount; ++i)
                forwardZs.push_back(rec.all.instanceMatrices()[d->firstInstance + i][3].z);
        if (d->instanceCount > 0 && d->pass == caster)
            for (std::uint32_t i = 0; i < d->instanceCount; ++i)
                casterDrawn |= rec.all.instanceMatrices()[d->firstInstance + i][3].z == 10.0f;
        // Looks at plain draws only, as the hidden cube is not instanced; its height of 2
        // identifies it.
        hiddenCasts |= d->instanceCount == 0 && d->pass == caster && d->matrix[3].y == 2.0f;
    }
    // Exactly one instance: the one at -20 is near enough to matter for shadows but must not reach
    // the camera's own pass.
    EXPECT_EQ(forwardZs, std::vector<float>{10.0f});
    // Only the instance in view is required to cast; nothing is asserted about the one at -20.
    EXPECT_TRUE(casterDrawn);
    EXPECT_FALSE(hiddenCasts);
}

TEST_F(RendererCommands, DepthPassesDrawNeighbouringSubmeshesOfOneShaderAndStateTogether) {
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>().shadows = LightShadows::Hard;
    // A cube in four submeshes: red, blue, a double-sided one, then red again.
    MeshPtr cube = Mesh::cube();
    auto mesh = Mesh::create("parts");
    mesh->setVertices(cube->vertices);
    mesh->setNormals(cube->normals);
    const std::vector<std::uint32_t>& all = cube->triangles();
    mesh->setSubmeshCount(4);
    // Each submesh takes 9 indices, or three triangles: submesh 1 gets indices 9 to 17 and submesh
    // 3 gets 27 to 35. The source cube must therefore have at least 36 indices.
    for (int i = 0; i < 4; ++i)
        mesh->setTriangles({all.begin() + i * 9, all.begin() + (i + 1) * 9}, i);
    // Called once the vertices and submeshes are in place, so that culling has bounds that fit
    // them.
    mesh->recalculateBounds();
    auto red = Material::create(Shader::find(builtin::kLit), "red");
    auto blue = Material::create(Shader::find(builtin::kLit), "blue");
    // Blue differs from red in colour alone, which a depth pass has no use for, so the two can
    // share a draw there.
    blue->setColour(ShaderIds::get().baseColour, Colour(0, 0, 1));
    auto twoSided = Material::create(Shader::find(builtin::kLit), "two-sided");
    // A different cull mode is a different render state, so this submesh needs a draw of its own.
    // It also separates the last red one from the first two, as only neighbours merge.
    twoSided->stateOverride.overrideCull = true;
    twoSided->stateOverride.cull = CullMode::Off;
    Object& o = scene.createObject("Parts");
    o.transform().setPosition({0, 0, 6});
    o.addComponent<MeshFilter>().mesh = mesh;
    o.addComponent<MeshRenderer>().materials = {red, blue, twoSided, red};
    // The same as scenery: instanced copies merge their submeshes alike.
    auto& scenery = scene.createObject("Scenery").addComponent<InstancedMeshRenderer>();
    scenery.mesh = mesh;
    scenery.materials = {red, blue, twoSided, red};
    scenery.instances = {glm::translate(mat4(1), vec3(3, 0, 6))};
    scenery.markChanged();
    add(RenderPassEvent::BeforeRenderingPostProcessing, "reads depth", {.depth = true});  // a depth pre-pass
    renderer.renderCameras(world);

    const Shader& lit = *red->shader();
    std::vector<std::pair<int, int>> casterRanges[2], depthRanges[2];  // first submesh, count
    int forwardDraws[2] = {0, 0};
    for (const auto* d : rec.all.all<cmd::DrawMesh>()) {
        // Index 0 collects the plain object's draws and index 1 the instanced ones, so both can be
        // held to the same expectation.
        const int kind = d->instanceCount > 0 ? 1 : 0;
        if (d->pass == lit.findPass(builtin::kPassShadowCaster))
            casterRanges[kind].emplace_back(d->submesh, d->submeshCount);
        if (d->pass == lit.findPass(builtin::kPassDepthOnly))
            depthRanges[kind].emplace_back(d->submesh, d->submeshCount);
        if (d->pass == lit.findPass(builtin::kPassForward)) ++forwardDraws[kind];
    }
    // The pair {0, 2} is one draw covering submeshes 0 and 1; the other two pairs are single
    // submeshes.
    const std::vector<std::pair<int, int>> perCascade{{0, 2}, {2, 1}, {3, 1}};  // once per cascade
    for (int kind : {0, 1}) {
        // Stops the test before the next check could step past the end of a shorter list.
        ASSERT_GE(casterRanges[kind].size(), 3u) << kind;
        // Compares the first three caster draws only, because the list goes on with further
        // cascades. The pre-pass runs once, so its list must match in full.
        EXPECT_EQ(std::vector(casterRanges[kind].begin(), casterRanges[kind].begin() + 3), perCascade)
            << kind;
        EXPECT_EQ(depthRanges[kind], perCascade) << kind << ": the depth pre-pass";
        // In the forward pass the colours matter, so nothing merges and all four submeshes are
        // drawn separately.
        EXPECT_EQ(forwardDraws[kind], 4) << kind;
    }
}

// One mesh with two levels is placed at the same distances as plain objects (x 0) and as instances
// (x 2), plus a long strip at x -2. The helper drawn() renders at one quality level and returns a
// string: three letters for the plain boxes, three for the instances, a space, then the strip.
TEST_F(RendererCommands, DetailLevelsFollowTheDistanceTimesTheLevelsLodBias) {
    // The picture the levels' distances are meant for: 720 lines with a 60 degree view.
    renderer.renderSize = renderer.windowSize = {1280, 720};
    camera->fieldOfView = 60.0f;
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>().shadows = LightShadows::Hard;
    auto lit = Material::create(Shader::find(builtin::kLit));
    MeshPtr full = Mesh::cube();
    MeshPtr simple = Mesh::cube(0.9f);
    // Simpler from 20 m, nothing from 60 m.
    full->lods = {{simple, 20.0f}, {nullptr, 60.0f}};
    const std::vector<float> spots{11.0f, 30.0f, 100.0f};
    for (float z : spots) {
        Object& o = scene.createObject("Box");
        o.transform().setPosition({0, 0, z});
        o.addComponent<MeshFilter>().mesh = full;
        o.addComponent<MeshRenderer>().setMaterial(lit);
    }
    // A strip from 5 m to 105 m out, like a track tile: its near end sets its level, not its
    // centre 55 m out.
    Object& strip = scene.createObject("Strip");
    // The strip has an x of its own, so its entry in the position map cannot mix with those of the
    // boxes.
    strip.transform().setPosition({-2, 0, 55});
    strip.transform().setLocalScale({1, 1, 100});
    strip.addComponent<MeshFilter>().mesh = full;
    strip.addComponent<MeshRenderer>().setMaterial(lit);
    Object& scenery = scene.createObject("Scenery");
    auto& boxes = scenery.addComponent<InstancedMeshRenderer>();
    boxes.mesh = full;
    boxes.setMaterial(lit);
    for (float z : spots)
        boxes.instances.push_back(glm::translate(mat4(1), vec3(2, 0, z)));
    boxes.markChanged();
    QualityLevel near, far, coarse;
    // The switch at 20 moves to 80 and the one at 60 to 240. The box at 30 then stays full and the
    // one at 100 turns simple instead of vanishing, which gives "FFS".
    far.lodBias = 4.0f;  // every switch 4 times as far out
    // Fine shadow maps leave the casters' levels to their distance; a coarse one holds no detail.
    near.shadowResolution = far.shadowResolution = 8192;
    coarse.shadowResolution = 16;
    renderer.quality.levels = {near, far, coarse};

    // What a pass drew at each distance: 'F' full, 'S' simple; one entry per object.
    const auto drawn = [&](int level, const char* passName = builtin::kPassForward) {
        const int pass = lit->shader()->findPass(passName);
        // The index picks from renderer.quality.levels: 0 is near, 1 is far and 2 is coarse.
        world.quality().level = level;
        rec = {};
        renderer.renderCameras(world);
        std::map<std::pair<float, float>, std::string> at;  // (x, z) -> meshes
        for (const auto* d : rec.all.all<cmd::DrawMesh>()) {
            if (d->pass != pass) continue;
            // A mesh that is neither level shows up as '?' in the result, so the comparison fails
            // visibly.
            const char kind = d->mesh == full->gpuMesh() ? 'F' : d->mesh == simple->gpuMesh() ? 'S' : '?';
            const auto add = [&](const mat4& m) {
                // Exact floats work as keys here because the positions are small whole numbers,
                // which a float holds without rounding.
                std::string& kinds = at[{m[3].x, m[3].z}];
                if (kinds.find(kind) == std::string::npos) kinds += kind;  // once for all cascades
            };
            // For a plain draw the loop below runs zero times, so each draw is added by one route
            // only.
            if (d->instanceCount == 0) add(d->matrix);
            for (std::uint32_t i = 0; i < d->instanceCount; ++i)
                add(rec.all.instanceMatrices()[d->firstInstance + i]);
        }
        std::string out;
        // A spot where nothing was drawn gives "-". A spot drawn at different levels in different
        // cascades gives both letters, in the order they were met.
        for (float x : {0.0f, 2.0f})
            for (float z : spots)
                out += at.count({x, z}) ? at[{x, z}] : "-";
        return out + " " + (at.count({-2.0f, 55.0f}) ? at[{-2.0f, 55.0f}] : "-");
    };
    // The box at 11 is nearer than 20 and so full, the one at 30 is simple, and the one at 100 is
    // past 60 and gone.
    EXPECT_EQ(drawn(0), "FS-FS- F");
    EXPECT_EQ(drawn(1), "FFSFFS F");
    // Shadows go coarser (as if twice as far), but what is drawn still casts; the far boxes lie
    // beyond the shadows' reach.
    EXPECT_EQ(drawn(0, builtin::kPassShadowCaster), "SS-SS- FS");  // coarser in the outer cascade
    // Counted at twice its distance, the box at 30 comes to about 60, still short of the switch at
    // 80, so its shadow stays full.
    EXPECT_EQ(drawn(1, builtin::kPassShadowCaster), "FF-FF- F");
    // A coarse shadow map holds no more than the simple level shows: the near casters take it,
    // though the camera draws them in full.
    EXPECT_EQ(drawn(2), "FS-FS- F");
    EXPECT_EQ(drawn(2, builtin::kPassShadowCaster), "SS-SS- S");
    // 300 lines: each pixel spans 2.4 times as much, so each level takes over 2.4 times as near.
    renderer.renderSize = renderer.windowSize = {533, 300};
    // Divided by 2.4 the switches fall at about 8.3 and 25: the box at 11 is now simple and the
    // one at 30 is gone, while the strip, starting at 5, stays full.
    EXPECT_EQ(drawn(0), "S--S-- F");
}

// Four wheels of one mesh and material draw as one instanced draw in the view and in each shadow
// cascade, whatever lies between them in distance; a stretched one, whose normals an instance
// matrix would bend, and one of another material draw alone.
TEST_F(RendererCommands, RenderersOfOneMeshAndMaterialDrawInstanced) {
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>().shadows = LightShadows::Hard;
    auto rubber = Material::create(Shader::find(builtin::kLit), "rubber");
    auto paint = Material::create(Shader::find(builtin::kLit), "paint");
    MeshPtr wheel = Mesh::cube(0.5f);
    auto add = [&](MeshPtr mesh, const MaterialPtr& material, vec3 p, vec3 scale = vec3(1)) {
        Object& o = scene.createObject("part");
        o.transform().setPosition(p);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshFilter>().mesh = std::move(mesh);
        o.addComponent<MeshRenderer>().setMaterial(material);
    };
    // Gives two wheels at distance 6 and two at 9, so in a strict order by distance the body at
    // 7.5 would split them into two groups.
    for (float z : {6.0f, 9.0f})
        for (float x : {-1.0f, 1.0f})
            add(wheel, rubber, {x, 0, z});
    add(Mesh::cube(), paint, {0, 0, 7.5f});  // the body, between the wheels in distance
    // Shares mesh and material with the wheels, so its uneven scale is the one thing that can keep
    // it out of their draw.
    add(wheel, rubber, {0, 2, 8}, {1, 3, 1});
    renderer.renderCameras(world);

    const Shader& lit = *rubber->shader();
    std::vector<std::uint32_t> forward, caster;  // instances of each draw, 0 when not instanced
    for (const auto* d : rec.all.all<cmd::DrawMesh>()) {
        if (d->pass == lit.findPass(builtin::kPassForward)) forward.push_back(d->instanceCount);
        if (d->pass == lit.findPass(builtin::kPassShadowCaster)) caster.push_back(d->instanceCount);
    }
    // Sorted so that the check does not depend on which of the three draws comes first.
    std::sort(forward.begin(), forward.end());
    EXPECT_EQ(forward, (std::vector<std::uint32_t>{0, 0, 4}));
    // The number of cascades is left open: with three draws in each, a third of all caster draws
    // must be the wheels with their four instances.
    ASSERT_EQ(caster.size() % 3, 0u);  // per cascade: the wheels, the stretched wheel, the body
    EXPECT_EQ(std::count(caster.begin(), caster.end(), 4u), std::ptrdiff_t(caster.size() / 3));
    // An instanced draw counts once, however many instances it has. With two cascades, for
    // example, the total would be 3 + 6 = 9.
    EXPECT_EQ(renderer.drawCalls(), int(forward.size() + caster.size()));
}

TEST_F(RendererCommands, EachDrawIsLitOnlyByTheLampsThatReachItNearestFirst) {
    auto lit = Material::create(Shader::find(builtin::kLit));
    auto addCube = [&](vec3 p) {
        Object& o = scene.createObject("Cube");
        o.transform().setPosition(p);
        o.addComponent<MeshFilter>().mesh = Mesh::cube();
        o.addComponent<MeshRenderer>().setMaterial(lit);
    };
    auto addLamp = [&](vec3 p, float intensity) {
        Object& o = scene.createObject("Lamp");
        o.transform().setPosition(p);
        Light& l = o.addComponent<Light>();
        l.type = LightType::Point;
        l.range = 4.0f;
        l.intensity = intensity;
    };
    addCube({0, 0, 5});    // a lamp 1.5 m from its face, one switched off beside it
    // The nearest lamps are more than 12 away and reach only 4, so this cube must be given none.
    addCube({0, 0, 20});   // out of every lamp's reach
    addCube({12, 0, 30});  // ringed by ten lamps, nearer and nearer
    addLamp({0, 0, 3}, 1.0f);
    addLamp({0, 1, 3}, 0.0f);
    // The lamps stand 0.5 to 3.2 from the cube's centre in steps of 0.3, all within their range of
    // 4. Reach therefore rules none of them out, and only the limit per draw does.
    for (int i = 0; i < 10; ++i)
        addLamp({12.0f + 0.5f + 0.3f * float(i), 0, 30}, 1.0f);
    renderer.renderCameras(world);

    // The lamps bound at each lit draw, by the draw's distance.
    const ShaderIds& id = ShaderIds::get();
    const int forward = lit->shader()->findPass(builtin::kPassForward);
    // Count and positions replay the state of the globals: each keeps its latest value until it is
    // set again, so at a draw they hold what that draw would see.
    int count = -1;
    std::vector<vec4> positions;
    std::map<float, std::vector<float>> lampXs;  // cube z to the x of each lamp it is given
    for (const Command& c : rec.all.commands()) {
        if (auto* g = std::get_if<cmd::SetGlobal>(&c)) {
            if (g->id == id.additionalLightCount) count = g->value.asInt();
            if (g->id == id.additionalLightPositions) positions = g->value.array;
        }
        if (auto* d = std::get_if<cmd::DrawMesh>(&c); d && d->pass == forward) {
            // Indexing creates the entry even when no lamp follows, so a cube drawn without lamps
            // has an empty list instead of being absent.
            auto& xs = lampXs[d->matrix[3].z];
            // Only the first count entries belong to this draw; the array may be longer.
            for (int i = 0; i < count; ++i)
                xs.push_back(positions[std::size_t(i)].x);
            // Sorted by x, so the check is on which lamps a cube gets, not on their place in the
            // array.
            std::sort(xs.begin(), xs.end());
        }
    }
    // Makes sure all three cubes were drawn; otherwise the lookup at 20 would create an empty list
    // and pass.
    ASSERT_EQ(lampXs.size(), 3u);
    EXPECT_EQ(lampXs[5.0f], std::vector<float>{0.0f});
    EXPECT_TRUE(lampXs[20.0f].empty());
    std::vector<float> nearest;
    // Eight of the ten lamps are kept, so those at 14.9 and 15.2 drop out. The sum is written just
    // as where the lamps were placed, so the floats match exactly.
    for (int i = 0; i < 8; ++i)
        nearest.push_back(12.0f + 0.5f + 0.3f * float(i));
    EXPECT_EQ(lampXs[30.0f], nearest);
}

TEST_F(RendererCommands, JitterShiftsTheProjectionAndPreviousMatricesCarryOver) {
    source.jitter = vec2(0.5f, -0.25f);
    renderer.renderCameras(world);
    // Once a frame is drawn the camera holds that frame's matrix, which the next frame must pass
    // on as its previous one.
    mat4 first = camera->previousViewProjection;
    rec = {};
    renderer.renderCameras(world);
    mat4 viewProj(1.0f), jittered(1.0f), prev(1.0f);
    // If a matrix is set more than once in the frame, the last value is the one kept.
    for (const auto* g : rec.all.all<cmd::SetGlobal>()) {
        if (g->id == ShaderIds::get().nonJitteredViewProjectionMatrix) viewProj = g->value.matrix;
        if (g->id == ShaderIds::get().viewProjectionMatrix) jittered = g->value.matrix;
        if (g->id == ShaderIds::get().previousViewProjectionMatrix) prev = g->value.matrix;
    }
    // Compared exactly, since the matrix should be carried over and not worked out again.
    EXPECT_EQ(prev, first);
    // A point straight ahead lands half a pixel right and a quarter down of a 32-pixel target.
    vec4 a = viewProj * vec4(0, 0, 10, 1), b = jittered * vec4(0, 0, 10, 1);
    // After the division by w the picture spans 2 units over 32 pixels, so 16 pixels make one
    // unit: half a pixel is a shift of 0.03125.
    EXPECT_NEAR((b.x / b.w - a.x / a.w) * 16.0f, 0.5f, 1e-4f);
    EXPECT_NEAR((b.y / b.w - a.y / a.w) * 16.0f, -0.25f, 1e-4f);
}

TEST_F(RendererCommands, AFrameRunWithoutDrawingLeavesTheNextWithNoPreviousFrame) {
    // A run that draws only now and then (a scripted screenshot) must not blend or blur against a
    // picture from long ago: the frames in between count, drawn or not.
    renderer.attach(world);
    // Runs one world frame, drawn or not, and returns the previous matrix that frame was given.
    // The camera moves by 1 each time, because with a still camera the matrices of all frames
    // would be equal and the checks could not tell them apart.
    auto previousOf = [&](bool draw) {
        renderer.drawing = draw;
        rec = {};
        camera->transform().setPosition(camera->transform().position() + vec3(1, 0, 0));
        // The renderer is attached to the world, so advancing the world is what makes it draw;
        // renderCameras() is not called here.
        world.frame(1.0f / 60.0f);
        for (const auto* g : rec.all.all<cmd::SetGlobal>())
            if (g->id == ShaderIds::get().previousViewProjectionMatrix) return g->value.matrix;
        // Reached when no such global was recorded. The zero matrix equals no real camera matrix,
        // so a missing one cannot pass for a match.
        return mat4(0.0f);
    };
    auto currentOf = [&] {
        for (const auto* g : rec.all.all<cmd::SetGlobal>())
            if (g->id == ShaderIds::get().nonJitteredViewProjectionMatrix) return g->value.matrix;
        return mat4(0.0f);
    };
    previousOf(true);
    // Copied now, because the next call of previousOf() throws this recording away.
    const mat4 drawn = currentOf();
    EXPECT_EQ(previousOf(true), drawn) << "the frame just before";
    // Only the passing of the frame matters here, so the result is dropped.
    previousOf(false);
    // Stored before the comparison: currentOf() reads the recording that this call replaces, and
    // the order in which function arguments are evaluated is not fixed.
    const mat4 previous = previousOf(true);
    // Having no previous frame shows as a previous matrix equal to the current one, so nothing
    // appears to have moved.
    EXPECT_EQ(previous, currentOf()) << "after an undrawn frame: no previous frame";
}

TEST_F(RendererCommands, FinalBlitUpscalesToTheWindowViewport) {
    renderer.renderSize = {16, 9};
    renderer.windowSize = {64, 36};
    // The right half of the picture: in the 64 by 36 window it starts at x 32 and is 32 wide and
    // 36 high.
    camera->viewportRect = vec4(0.5f, 0, 0.5f, 1);
    renderer.renderCameras(world);
    auto viewports = rec.all.all<cmd::SetViewport>();
    ASSERT_FALSE(viewports.empty());
    // The last viewport set in the frame is the blit's, in window pixels, whereas the first target
    // is sized from renderSize: 16 * 0.5 = 8 wide and 9 high.
    EXPECT_EQ(viewports.back()->rect, glm::ivec4(32, 0, 32, 36));
    auto targets = rec.all.all<cmd::SetRenderTarget>();
    EXPECT_TRUE(targets.back()->target.screen);
    EXPECT_EQ(targets.front()->target.size(), ivec2(8, 9));  // half the render width
}

// Installs its own cube as the scene's default reflection while the frame is drawn, as the sky's
// environment capture does.
class InstallCubePass : public RenderPass {
  public:
    explicit InstallCubePass(RenderEnvironment& env) : env_(env) {
        // Runs after the pre-passes but before the opaques, so the cube counts only if the
        // renderer looks up the reflection after this point in the frame.
        renderPassEvent = RenderPassEvent::AfterRenderingPrePasses;
        TextureDesc d;
        d.name = "Installed Cube";
        d.dimension = TextureDimension::Cube;
        d.width = d.height = 8;
        cube = Texture::create(d);
    }
    // Records no commands: it changes the scene's environment in the middle of the frame, and the
    // renderer has to notice.
    void execute(RenderContext&) override {
        env_.defaultReflectionMode = DefaultReflectionMode::Custom;
        env_.customReflection = cube;
    }
    TexturePtr cube;

  private:
    RenderEnvironment& env_;
};

class InstallCubeSource : public CameraPassSource {
  public:
    // Not owned, and while it is null the source adds nothing.
    InstallCubePass* pass = nullptr;
    void collectPasses(const Camera&, CameraFrame&, std::vector<RenderPass*>& out) override {
        if (pass) out.push_back(pass);
    }
};

/// The environment cube bound at each forward draw of the recording, in order.
std::vector<TexturePtr> cubesAtForwardDraws(const CommandList& all) {
    const PropertyId cubeId = ShaderIds::get().glossyEnvironment;
    const int forward = Shader::find(builtin::kLit)->findPass(builtin::kPassForward);
    TexturePtr bound;
    std::vector<TexturePtr> out;
    for (const Command& c : all.commands()) {
        // A global stays set until it is replaced, so a draw with no new cube before it is listed
        // with the one bound earlier. Before the first is set the entry is null.
        if (auto* g = std::get_if<cmd::SetGlobal>(&c); g && g->id == cubeId) bound = g->value.texture;
        if (auto* d = std::get_if<cmd::DrawMesh>(&c); d && d->pass == forward) out.push_back(bound);
    }
    return out;
}

TEST_F(RendererCommands, TheFirstFrameDrawsWithTheSkysReflectionAlreadyCaptured) {
    RenderEnvironment& env = scene.extension<RenderEnvironment>();
    env.skybox = Material::create(Shader::find(builtin::kSkyboxProcedural));
    Object& o = scene.createObject("Ball");
    o.transform().setPosition(vec3(0, 0, 5));
    o.addComponent<MeshFilter>().mesh = Mesh::cube();
    o.addComponent<MeshRenderer>().setMaterial(Material::create(Shader::find(builtin::kLit)));
    renderer.renderCameras(world);
    ASSERT_TRUE(env.skyboxReflection);
    EXPECT_EQ(cubesAtForwardDraws(rec.all), std::vector<TexturePtr>{env.skyboxReflection});

    // A cube a pass installs before the opaques is the one they see, in that same frame, beside
    // and after a renderer inside a probe.
    InstallCubePass install(env);
    InstallCubeSource source2;
    source2.pass = &install;
    renderer.addPassSource(source2);
    Object& inside = scene.createObject("In The Probe");
    // Nearer than the ball at 5, so it is drawn first. The renderer must then switch back from the
    // probe's cube to the scene's for the ball.
    inside.transform().setPosition(vec3(0, 0, 3));
    inside.addComponent<MeshFilter>().mesh = Mesh::cube();
    inside.addComponent<MeshRenderer>().setMaterial(Material::create(Shader::find(builtin::kLit)));
    auto& probe = scene.createObject("Probe").addComponent<ReflectionProbe>();
    probe.transform().setPosition(vec3(0, 0, 3));
    // Small enough that the box around z 3 takes in the cube there and leaves out the ball at z 5.
    probe.size = vec3(1.5f);
    probe.customCube =
        Texture::create(TextureDesc{.name = "Probe Cube", .dimension = TextureDimension::Cube});
    // Starts the command stream afresh, so that the first frame's draw is not listed again; the
    // labels are not used here.
    rec.all = CommandList();
    renderer.renderCameras(world);
    // In drawing order: the renderer inside the probe gets the probe's cube, then the ball gets
    // the one installed during this frame.
    EXPECT_EQ(cubesAtForwardDraws(rec.all), (std::vector<TexturePtr>{probe.texture(), install.cube}));
    // The source and its pass are locals, while the renderer belongs to the fixture and lives on,
    // so it must let go of them here.
    renderer.removePassSource(source2);
}

}  // namespace
}  // namespace engine
