/*
 * Builds the sky's lookup tables on the GPU and publishes them as global textures. Two entry
 * points, setup() with execute() and recordRenderGraph(), both allocate the tables, decide whether
 * the precomputation is stale, fill a PassData and end in the static ExecutePass(). Staleness
 * comes from two stored hashes, one of the settings and one of the texture identities, where zero
 * means nothing valid is stored. The two volume pointers must be set before either path runs,
 * because they are dereferenced unchecked.
 */
#include "rendering/sky/sky_view_lut_pass.h"

#include "rendering/sky/physically_based_sky.h"

#include <functional>

namespace Korvath {

using engine::PropertyId;
using engine::TextureDesc;
using engine::TexturePtr;

namespace {
struct Ids {
    PropertyId air{"_AirSingleScatteringTexture"}, aerosol{"_AerosolSingleScatteringTexture"},
        multiple{"_MultipleScatteringTexture"}, groundIrradiance{"_GroundIrradianceTexture"},
        multiScattering{"_MultiScatteringLUT"}, skyView{"_SkyViewLUT"}, tableZ{"PBSky_TableCoord_Z"};
    static const Ids& get() {
        static const Ids ids;
        return ids;
    }
};

// R11G11B10F has no alpha and no sign bit, so the tables hold only non-negative colour. Clamp
// stops filtering at one edge from blending in the opposite edge. Flat tables pass a depth of 1.
TextureDesc tableDesc(const char* name, glm::ivec3 size, bool volume) {
    TextureDesc d;
    d.name = name;
    d.dimension = volume ? engine::TextureDimension::Tex3D : engine::TextureDimension::Tex2D;
    d.format = engine::TextureFormat::R11G11B10F;
    d.width = size.x;
    d.height = size.y;
    d.depth = size.z;
    d.filter = engine::FilterMode::Bilinear;
    d.wrap = engine::WrapMode::Clamp;
    return d;
}

/// A new texture when there is none or its description differs; true when it made one.
bool reallocateIfNeeded(TexturePtr& texture, const TextureDesc& desc) {
    if (texture && texture->desc() == desc) return false;
    texture = engine::Texture::create(desc);
    return true;
}

// Hashes the address, not the contents. A new texture may reuse a freed address and look
// unchanged, which is why allocate() also tracks whether it created one.
std::uint32_t identityHash(const TexturePtr& t) {
    return static_cast<std::uint32_t>(std::hash<const void*>{}(t.get()));
}

void drawInto(engine::CommandList& cmd, const engine::MaterialPtr& material, int pass,
              const TexturePtr& target) {
    // The table is written whole and its old contents are never read: no source, no load.
    cmd.setRenderTarget(target, nullptr, engine::LoadAction::DontCare);
    cmd.drawFullScreen(material, pass);
}
}  // namespace

PhysicallyBasedSkyOrvel::SkyViewLUTPass::SkyViewLUTPass(engine::MaterialPtr material,
                                                        const CelestialBodyData& data)
    : FeaturePass("Precompute Physically Based Sky", engine::RenderPassEvent::AfterRenderingPrePasses),
      celestialBodyData(data),
      lutMaterial(std::move(material)) {
    // Creates the shared property ids at construction instead of during the first draw.
    Ids::get();
}

// Compares and stores in one step, so a second call with the same settings normally returns false.
// Call it once per frame and keep the result.
bool PhysicallyBasedSkyOrvel::SkyViewLUTPass::HasPrecomputationDataChanged() {
    std::uint32_t h = pbrSky->GetPrecomputationHashCode();
    h = h * 23u + visualEnvironment->planetRadius.hash();
    h = h * 23u + visualEnvironment->renderingSpace.hash();
    h += halfResolutionLuts ? 1u : 0u;
    // A stored zero always counts as changed; allocate() and dispose() write zero to force a
    // redraw.
    bool changed = h != m_LastPrecomputationParamHash || m_LastPrecomputationParamHash == 0;
    if (changed) m_LastPrecomputationParamHash = h;
    return changed;
}

std::uint32_t PhysicallyBasedSkyOrvel::SkyViewLUTPass::GetLutDataHash() const {
    // The multiplications make the hash depend on order. With identities 1, 2, 3, 4 the sum before
    // the constant is ((1*23+2)*23+3)*23+4 = 13298; swapping the first two gives 24936, so
    // exchanged tables are noticed.
    std::uint32_t a = identityHash(airSingleScatteringHandle),
                  e = identityHash(aerosolSingleScatteringHandle), m = identityHash(multipleScatteringHandle),
                  g = identityHash(groundIrradianceHandle);
    return ((a * 23u + e) * 23u + m) * 23u + g + 3637933u;
}

bool PhysicallyBasedSkyOrvel::SkyViewLUTPass::HasLutDataChanged() {
    std::uint32_t h = GetLutDataHash();
    bool changed = h != m_LastLutDataHash || m_LastLutDataHash == 0;
    m_LastLutDataHash = h;
    return changed;
}

// Cheap when nothing changed, since a texture whose description still matches is kept. Switching
// halfResolutionLuts alters only the 3D sizes, so only those three tables are recreated.
void PhysicallyBasedSkyOrvel::SkyViewLUTPass::allocate() {
    auto size3 = tableSize(halfResolutionLuts);
    reallocateIfNeeded(
        multiScatteringLUTHandle,
        tableDesc("_MultiScatteringLUT", {kMultiScatteringSize.x, kMultiScatteringSize.y, 1}, false));
    reallocateIfNeeded(skyViewLUTHandle,
                       tableDesc("_SkyViewLUT", {kSkyViewSize.x, kSkyViewSize.y, 1}, false));
    // Tracking starts here because the two tables above have fixed sizes: they are created only
    // when missing, on first use or after dispose(), and then these four are created too.
    bool fresh = reallocateIfNeeded(
        groundIrradianceHandle,
        tableDesc("_GroundIrradianceTable", {kGroundIrradianceSize.x, kGroundIrradianceSize.y, 1}, false));
    fresh |=
        reallocateIfNeeded(airSingleScatteringHandle, tableDesc("_InScatteredRadianceTable0", size3, true));
    fresh |= reallocateIfNeeded(aerosolSingleScatteringHandle,
                                tableDesc("_InScatteredRadianceTable1", size3, true));
    fresh |=
        reallocateIfNeeded(multipleScatteringHandle, tableDesc("_InScatteredRadianceTable2", size3, true));
    lutHandles = {airSingleScatteringHandle, aerosolSingleScatteringHandle, multipleScatteringHandle};
    // HasLutDataChanged() must stay on the left. Behind a true `fresh` it would be skipped, the
    // old hash would remain and the next frame would report another change.
    lutDataChanged = HasLutDataChanged() || fresh;
    // Makes the next HasPrecomputationDataChanged() return true even when the settings are the
    // same, as new textures hold no usable data.
    if (lutDataChanged) m_LastPrecomputationParamHash = 0;
}

void PhysicallyBasedSkyOrvel::SkyViewLUTPass::fillData(PassData& d, bool changed) const {
    d.lutMaterial = lutMaterial;
    d.multiScatteringLUT = multiScatteringLUTHandle;
    d.skyViewLUT = skyViewLUTHandle;
    d.airSingleScattering = airSingleScatteringHandle;
    d.aerosolSingleScattering = aerosolSingleScatteringHandle;
    d.multipleScattering = multipleScatteringHandle;
    d.groundIrradiance = groundIrradianceHandle;
    d.cameraSpaceSky = visualEnvironment->renderingSpace.value == VisualEnvironment::RenderingSpace::Camera;
    d.precomputedAtmosphericScattering = pbrSky->atmosphericScattering.value;
    d.halfResolutionLuts = halfResolutionLuts;
    d.precomputationChanged = changed;
}

void PhysicallyBasedSkyOrvel::SkyViewLUTPass::setup(engine::RenderContext&) {
    allocate();
}

void PhysicallyBasedSkyOrvel::SkyViewLUTPass::execute(engine::RenderContext& context) {
    // The hash check comes first so that it runs and stores its value even when lutDataChanged is
    // set; otherwise the zero left by allocate() would cause a second redraw next frame.
    bool changed = HasPrecomputationDataChanged() || lutDataChanged;
    lutDataChanged = false;
    if (changed) ++precomputations;
    PassData data;
    fillData(data, changed);
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) {
        ExecutePass(data, cmd);
        // ExecutePass() can leave a table bound as the render target, so the camera's target is
        // bound again for what follows.
        cmd.setRenderTarget(context.cameraTarget());
    });
}

void PhysicallyBasedSkyOrvel::SkyViewLUTPass::recordRenderGraph(engine::RenderGraph& graph,
                                                                engine::RenderGraphFrame&) {
    PassData* data = nullptr;
    auto builder = graph.addUnsafePass<PassData>("Precompute Physically Based Sky", data);
    bool paramsChanged = HasPrecomputationDataChanged();
    // Must precede the imports and fillData(), which read handles that this call may replace.
    allocate();
    bool changed = paramsChanged || lutDataChanged;
    lutDataChanged = false;
    if (changed) ++precomputations;
    // Declared as read and write because tables drawn early in the pass are inputs to later draws
    // in the same pass.
    for (const TexturePtr& t :
         {multiScatteringLUTHandle, skyViewLUTHandle, groundIrradianceHandle, airSingleScatteringHandle,
          aerosolSingleScatteringHandle, multipleScatteringHandle})
        builder.useTexture(graph.importTexture(t), engine::AccessFlags::ReadWrite);
    fillData(*data, changed);
    // Needed because ExecutePass() sets global textures and the global slice index.
    builder.allowGlobalStateModification(true);
    builder.setRenderFunc([](PassData& d, engine::RenderGraphContext& c) { ExecutePass(d, c.cmd); });
}

// The order follows the data: multi-scattering first, then the sky view, the 3D tables and last
// the ground irradiance. The globals are bound on each run, also when no large table is redrawn.
void PhysicallyBasedSkyOrvel::SkyViewLUTPass::ExecutePass(const PassData& d, engine::CommandList& cmd) {
    const Ids& id = Ids::get();
    if (d.precomputationChanged) drawInto(cmd, d.lutMaterial, 1, d.multiScatteringLUT);
    d.lutMaterial->setTexture(id.multiScattering, d.multiScatteringLUT);
    // Not tied to precomputationChanged: in camera space this table is redrawn on each run.
    if (d.cameraSpaceSky) drawInto(cmd, d.lutMaterial, 0, d.skyViewLUT);
    cmd.setGlobalTexture(id.skyView, d.skyViewLUT);
    if (d.precomputationChanged) {
        int slices = d.airSingleScattering->depth();
        // One draw fills the same altitude slice of all three tables, so the full size takes 32
        // draws and the half size 16. The slice index is set before each draw to tell the shader
        // which altitude to compute.
        for (int z = 0; z < slices; ++z) {
            cmd.setGlobalInt(id.tableZ, z);
            engine::RenderTargetSetup t;
            t.colour[0] = {d.airSingleScattering, 0, z};
            t.colour[1] = {d.aerosolSingleScattering, 0, z};
            t.colour[2] = {d.multipleScattering, 0, z};
            t.colourCount = 3;
            t.colourLoad = engine::LoadAction::DontCare;
            cmd.setRenderTarget(t);
            cmd.drawFullScreen(d.lutMaterial, 2);
        }
    }
    cmd.setGlobalTexture(id.air, d.airSingleScattering);
    cmd.setGlobalTexture(id.aerosol, d.aerosolSingleScattering);
    cmd.setGlobalTexture(id.multiple, d.multipleScattering);
    // The ground irradiance integrates the sky of the 3D tables: it is drawn once they are bound,
    // or its first draw would read the default black texture and keep that until a setting changed.
    if (d.precomputationChanged && !d.cameraSpaceSky) drawInto(cmd, d.lutMaterial, 3, d.groundIrradiance);
    cmd.setGlobalTexture(id.groundIrradiance, d.groundIrradiance);
}

// Clears both hashes along with the textures, so that using the pass again recreates and redraws
// the tables.
void PhysicallyBasedSkyOrvel::SkyViewLUTPass::dispose() {
    m_LastPrecomputationParamHash = 0;
    m_LastLutDataHash = 0;
    for (TexturePtr* t : {&multiScatteringLUTHandle, &skyViewLUTHandle, &airSingleScatteringHandle,
                          &aerosolSingleScatteringHandle, &multipleScatteringHandle, &groundIrradianceHandle})
        t->reset();
    lutHandles = {};
}

}  // namespace Korvath
