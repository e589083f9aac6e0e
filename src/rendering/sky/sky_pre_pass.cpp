/*
 * Prepares a camera's sky before the other passes draw. prepare() picks the main light, dims its
 * colour by the atmosphere, fills the sky material, copies that to the lookup-table material and,
 * in Dynamic mode, renews the ambient probe. Values go two ways: some onto the material, the
 * others into a property sheet that ExecutePass() later pushes as shader globals. The direct path
 * calls prepare() from setup(), the graph path while recording, and both finish in ExecutePass().
 * The sky and environment pointers must be set before either path starts.
 */
#include "rendering/sky/sky_pre_pass.h"

#include "engine/render/light.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "rendering/sky/fog.h"
#include "rendering/sky/physically_based_sky.h"
#include "rendering/sky/sky_material_copy.h"

#include <cmath>

namespace Korvath {

using engine::PropertyId;

namespace {
struct Ids {
    PropertyId atmosphericDepth{"_AtmosphericDepth"}, rcpAtmosphericDepth{"_RcpAtmosphericDepth"},
        atmosphericRadius{"_AtmosphericRadius"}, aerosolAnisotropy{"_AerosolAnisotropy"},
        aerosolPhasePartConstant{"_AerosolPhasePartConstant"}, airDensityFalloff{"_AirDensityFalloff"},
        airScaleHeight{"_AirScaleHeight"}, aerosolDensityFalloff{"_AerosolDensityFalloff"},
        aerosolScaleHeight{"_AerosolScaleHeight"}, airSeaLevelExtinction{"_AirSeaLevelExtinction"},
        aerosolSeaLevelExtinction{"_AerosolSeaLevelExtinction"},
        airSeaLevelScattering{"_AirSeaLevelScattering"}, intensityMultiplier{"_IntensityMultiplier"},
        aerosolSeaLevelScattering{"_AerosolSeaLevelScattering"}, colorSaturation{"_ColorSaturation"},
        ozoneSeaLevelExtinction{"_OzoneSeaLevelExtinction"}, ozoneScaleOffset{"_OzoneScaleOffset"},
        ozoneLayerStart{"_OzoneLayerStart"}, ozoneLayerEnd{"_OzoneLayerEnd"},
        groundAlbedoPlanetRadius{"_GroundAlbedo_PlanetRadius"}, alphaSaturation{"_AlphaSaturation"},
        alphaMultiplier{"_AlphaMultiplier"}, horizonTint{"_HorizonTint"},
        horizonZenithShiftPower{"_HorizonZenithShiftPower"}, zenithTint{"_ZenithTint"},
        horizonZenithShiftScale{"_HorizonZenithShiftScale"}, cameraPosPS{"_PBRSkyCameraPosPS"},
        planetCenterRadius{"_PlanetCenterRadius"}, planetUpAltitude{"_PlanetUpAltitude"},
        hasGroundAlbedoTexture{"_HasGroundAlbedoTexture"}, groundAlbedoTexture{"_GroundAlbedoTexture"},
        hasGroundEmissionTexture{"_HasGroundEmissionTexture"},
        groundEmissionTexture{"_GroundEmissionTexture"},
        groundEmissionMultiplier{"_GroundEmissionMultiplier"},
        hasSpaceEmissionTexture{"_HasSpaceEmissionTexture"}, spaceEmissionTexture{"_SpaceEmissionTexture"},
        spaceEmissionMultiplier{"_SpaceEmissionMultiplier"}, planetRotation{"_PlanetRotation"},
        spaceRotation{"_SpaceRotation"}, celestialLightCount{"_CelestialLightCount"},
        celestialBodyCount{"_CelestialBodyCount"}, celestialLightExposure{"_CelestialLightExposure"},
        bodyColor{"_CelestialBody_Color"}, bodyForward{"_CelestialBody_Forward"},
        bodyDistance{"_CelestialBody_DistanceFromCamera"}, bodyRight{"_CelestialBody_Right"},
        bodyAngularRadius{"_CelestialBody_AngularRadius"}, bodyRadius{"_CelestialBody_Radius"},
        bodyUp{"_CelestialBody_Up"}, bodyType{"_CelestialBody_Type"},
        bodySurfaceColor{"_CelestialBody_SurfaceColor"}, bodyEarthshine{"_CelestialBody_Earthshine"},
        bodySurfaceTextureScaleOffset{"_CelestialBody_SurfaceTextureScaleOffset"},
        bodySunDirection{"_CelestialBody_SunDirection"}, bodyFlareCosInner{"_CelestialBody_FlareCosInner"},
        bodyFlareCosOuter{"_CelestialBody_FlareCosOuter"}, bodyFlareSize{"_CelestialBody_FlareSize"},
        bodyFlareColor{"_CelestialBody_FlareColor"}, bodyFlareFalloff{"_CelestialBody_FlareFalloff"},
        disableSunDisk{"_DisableSunDisk"}, enableAtmosphericScattering{"_EnableAtmosphericScattering"};
    // These three are keyword names, switched on and off; the ids above name shader values.
    PropertyId physicallyBasedSky{"PHYSICALLY_BASED_SKY"}, localSky{"LOCAL_SKY"},
        skyNotBaking{"SKY_NOT_BAKING"};
    static const Ids& get() {
        static const Ids ids;
        return ids;
    }
};

vec4 v4(const vec3& v) {
    return {v, 0.0f};
}

/// Rotation of Euler angles in degrees (z, then x, then y).
mat4 eulerMatrix(const vec3& degrees) {
    return glm::mat4_cast(engine::eulerToQuat(degrees));
}

// Vectors of length 1e-5 or less become zero, which avoids dividing by nothing and spreading NaN
// into the shader values.
vec3 normalisedOrZero(const vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec3(0.0f);
}
}  // namespace

// Spreads points over the unit sphere along a spiral from bottom to top. Equal steps in y cover
// equal areas of a sphere, so the samples can share one weight. The table is built on the first
// call and reused.
const std::array<vec3, PhysicallyBasedSkyOrvel::PBSkyPrePass::fibonacciSamplesCount>&
PhysicallyBasedSkyOrvel::PBSkyPrePass::fibonacciSamples() {
    static const auto samples = [] {
        std::array<vec3, fibonacciSamplesCount> s{};
        // The golden angle, about 2.4 radians: each point turns by this much from the last, so
        // neighbouring rings do not line up.
        const double gamma = M_PI * (3.0 - std::sqrt(5.0));
        // Rounds to six decimals: 0.12345678 becomes 0.123457.
        auto six = [](double x) { return float(std::round(x * 1e6) / 1e6); };
        for (int i = 0; i < fibonacciSamplesCount; ++i) {
            // The first point gets y = -1 and the last y = 1; the division needs a count above
            // one.
            double y = -1.0 + 2.0 * i / (fibonacciSamplesCount - 1);
            // The clamp keeps a tiny negative from rounding out of the square root at the poles.
            double r = std::sqrt(std::max(0.0, 1.0 - y * y));
            s[std::size_t(i)] = vec3(six(-r * std::cos(i * gamma)), six(y), six(r * std::sin(i * gamma)));
        }
        return s;
    }();
    return samples;
}

// Takes its own copy of the celestial data, which UpdateMaterialProperties() then overwrites
// whenever there is a light.
PhysicallyBasedSkyOrvel::PBSkyPrePass::PBSkyPrePass(engine::MaterialPtr skyMaterial,
                                                    const CelestialBodyData& data)
    : FeaturePass("Setup Physically Based Sky", engine::RenderPassEvent::BeforeRenderingPrePasses),
      celestialBodyData(data),
      material(std::move(skyMaterial)) {
    Ids::get();
}

// Chooses between the environment's sun and the brightest candidate the frame offers as main
// light. A directional main light wins if it casts shadows or if the sun is missing or disabled;
// otherwise the sun is returned, which may be null. With an enabled sun and a shadowless
// directional main light, the sun is kept; a main light of another type does not replace it even
// when the sun is disabled.
engine::Light* PhysicallyBasedSkyOrvel::PBSkyPrePass::GetMainLight(const engine::CameraFrame& frame) {
    engine::Light* sun = frame.environment ? frame.environment->sun.get() : nullptr;
    const engine::VisibleLight* main = frame.mainLight();
    if (!main) return sun;
    engine::Light* light = main->light;
    bool sunUnusable = !sun || !sun->isActiveAndEnabled();
    bool shadows = light && light->shadows != engine::LightShadows::None;
    if ((shadows || sunUnusable) && main->type == engine::LightType::Directional) return light;
    return sun;
}

// Scales the distance from grey: saturation 0 gives grey, 1 returns the value unchanged. With m at
// 0.4 and saturation 0.5, a component of 0.6 becomes 0.5.
vec3 PhysicallyBasedSkyOrvel::PBSkyPrePass::Desaturate(const vec3& value, float saturation) {
    float m = Avg3(value.x, value.y, value.z);
    return vec3(m) + saturation * (value - vec3(m));
}

vec2 PhysicallyBasedSkyOrvel::PBSkyPrePass::ComputeExponentialInterpolationParams(float k) {
    return PhysicallyBasedSky::ComputeExponentialInterpolationParams(k);
}

float PhysicallyBasedSkyOrvel::PBSkyPrePass::CornetteShanksPhasePartConstant(float g) {
    return PhysicallyBasedSky::CornetteShanksPhasePartConstant(g);
}

// Works out how much of the light's colour survives the air between p and the light. p is measured
// from the planet's centre and s points towards the light. s must have unit length, because only
// the length of p is divided out of the cosine.
vec3 PhysicallyBasedSkyOrvel::PBSkyPrePass::EvaluateSunColorAttenuation(const PhysicallyBasedSky& sky,
                                                                        const VisualEnvironment& environment,
                                                                        const vec3& p, const vec3& s,
                                                                        bool estimatePenumbra) {
    float length = glm::length(p);
    float cosTheta = glm::dot(p, s) / length;
    // Brings the radius to the unit of p: a setting of 6000 becomes 6000000.
    float R = environment.planetRadius.value * 1000.0f;
    // A point below the ground is treated as lying on it, so the horizon and depth calculations do
    // not start inside the planet.
    float r = std::max(length, R);
    float cosHor = PhysicallyBasedSky::ComputeCosineOfHorizonAngle(r, R);
    // Below the horizon the planet blocks the light. The test is negated so that a NaN cosine, as
    // when p is the planet's centre, gives black as well.
    if (!(cosTheta >= cosHor)) return vec3(0.0f);
    vec3 depth = PhysicallyBasedSky::ComputeAtmosphericOpticalDepth(
        sky.GetAirScaleHeight(), sky.GetAerosolScaleHeight(), sky.GetAirExtinctionCoefficient(),
        sky.GetAerosolExtinctionCoefficient(), sky.GetOzoneLayerMinimumAltitude(), sky.GetOzoneLayerWidth(),
        sky.GetOzoneExtinctionCoefficient(), R, r, cosTheta, true);
    vec3 opacity = vec3(1.0f) - TransmittanceFromOpticalDepth(depth);
    // The artistic controls act on opacity, not on transmittance. A transmittance of 0.6 means
    // opacity 0.4; with saturation 1 and multiplier 0.5 the result is 1 - 0.2 = 0.8. A multiplier
    // of 0 switches the dimming off.
    vec3 result = vec3(1.0f) - Desaturate(opacity, sky.alphaSaturation.value) * sky.alphaMultiplier.value;
    // Fades the light in above the horizon instead of cutting it off: a cosine 0.00095 above the
    // limit gives half, 0.0019 or more gives all. prepare() passes false and so gets the hard
    // edge.
    if (estimatePenumbra) result *= std::clamp((cosTheta - cosHor) / 0.0019f, 0.0f, 1.0f);
    return result;
}

// Uses the volumes handed over at pass selection; both pointers must be set.
vec3 PhysicallyBasedSkyOrvel::PBSkyPrePass::EvaluateSunColorAttenuation(const vec3& positionPS,
                                                                        const vec3& sunDirection,
                                                                        bool estimatePenumbra) const {
    return EvaluateSunColorAttenuation(*pbrSky, *visualEnvironment, positionPS, sunDirection,
                                       estimatePenumbra);
}

// Writes the sky parameters in two places. Values set on m reach the lookup-table material through
// the copy in prepare(); values set on g reach the shaders as globals through ExecutePass().
// Moving a value from one to the other changes who can read it.
void PhysicallyBasedSkyOrvel::PBSkyPrePass::UpdateMaterialProperties(const engine::Light* mainLight,
                                                                     const engine::CameraFrame& frame,
                                                                     engine::Material& m) {
    const Ids& id = Ids::get();
    const PhysicallyBasedSky& sky = *pbrSky;
    engine::PropertySheet& g = m_Globals;
    vec3 P = frame.position;
    vec4 cr = visualEnvironment->GetPlanetCenterRadius(P);
    vec3 C(cr);
    float R = cr.w;
    float top = sky.GetMaximumAltitude();
    float Ha = sky.GetAirScaleHeight(), He = sky.GetAerosolScaleHeight();
    float g2 = sky.aerosolAnisotropy.value;
    // The ozone width is a divisor below, as are the maximum altitude and both scale heights, so
    // none of them may be zero.
    float ozMin = sky.GetOzoneLayerMinimumAltitude(), ozW = sky.GetOzoneLayerWidth();
    vec2 shift = ComputeExponentialInterpolationParams(sky.horizonZenithShift.value);

    m.setFloat(id.atmosphericDepth, top);
    g.setFloat(id.rcpAtmosphericDepth, 1.0f / top);
    g.setFloat(id.atmosphericRadius, R + top);
    g.setFloat(id.aerosolAnisotropy, g2);
    g.setFloat(id.aerosolPhasePartConstant, CornetteShanksPhasePartConstant(g2));
    g.setFloat(id.airDensityFalloff, 1.0f / Ha);
    g.setFloat(id.airScaleHeight, Ha);
    g.setFloat(id.aerosolDensityFalloff, 1.0f / He);
    g.setFloat(id.aerosolScaleHeight, He);
    g.setVector(id.airSeaLevelExtinction, v4(sky.GetAirExtinctionCoefficient()));
    g.setFloat(id.aerosolSeaLevelExtinction, sky.GetAerosolExtinctionCoefficient());
    m.setVector(id.airSeaLevelScattering, v4(sky.GetAirExtinctionCoefficient() * sky.GetAirAlbedo()));
    g.setFloat(id.intensityMultiplier, sky.GetIntensityFromSettings());
    g.setVector(id.aerosolSeaLevelScattering, v4(sky.GetAerosolScatteringCoefficient()));
    g.setFloat(id.colorSaturation, sky.colorSaturation.value);
    g.setVector(id.ozoneSeaLevelExtinction, v4(sky.GetOzoneExtinctionCoefficient()));
    // Scale and offset of a line that gives -1 at the bottom of the ozone layer and 1 at its top.
    // For a layer from 15000 to 35000 they are 0.0001 and -2.5: 15000 gives 1.5 - 2.5 = -1, and
    // 35000 gives 3.5 - 2.5 = 1.
    g.setVector(id.ozoneScaleOffset, vec4(2.0f / ozW, -1.0f - 2.0f * ozMin / ozW, 0, 0));
    g.setFloat(id.ozoneLayerStart, R + ozMin);
    g.setFloat(id.ozoneLayerEnd, R + ozMin + ozW);
    // The planet radius shares this vector with the ground tint, in w.
    m.setVector(id.groundAlbedoPlanetRadius, vec4(sky.groundTint.value.rgb(), R));
    g.setFloat(id.alphaSaturation, sky.alphaSaturation.value);
    g.setFloat(id.alphaMultiplier, sky.alphaMultiplier.value);
    g.setVector(id.horizonTint, v4(sky.horizonTint.value.rgb()));
    g.setFloat(id.horizonZenithShiftPower, shift.x);
    g.setVector(id.zenithTint, v4(sky.zenithTint.value.rgb()));
    g.setFloat(id.horizonZenithShiftScale, shift.y);

    // The camera over the planet, never below a metre of altitude.
    vec3 D = C - P;
    float dl = glm::length(D);
    // Points from the camera to the planet's centre. At the centre itself it is zero; up and h
    // then become zero too and the lift below has no effect.
    vec3 n = dl > 1e-5f ? D / dl : vec3(0.0f);
    vec3 up = -n;
    // C - R * n is the surface point under the camera, so this is the height above it. With the
    // centre at (0, -R, 0) and the camera at (0, 5, 0), n is (0, -1, 0), the surface point is the
    // origin and h is 5.
    float h = -glm::dot(n, P - (C - R * n));
    vec3 positionPS = P - C;
    // At h = -3 the position is lifted by 4, to one metre above the ground.
    if (h < 1.0f) positionPS += up * (1.0f - h);
    g.setVector(id.cameraPosPS, v4(positionPS));
    g.setVector(id.planetCenterRadius, cr);
    // Carries the unclamped height, which can be below one or negative, unlike the lifted position
    // above.
    g.setVector(id.planetUpAltitude, vec4(up, h));

    m.setKeyword(id.localSky,
                 visualEnvironment->renderingSpace.value == VisualEnvironment::RenderingSpace::World);
    // The flag goes out with the texture so the shader can tell that none is bound; the emission
    // textures below follow the same pattern.
    m.setInt(id.hasGroundAlbedoTexture, sky.groundColorTexture.value ? 1 : 0);
    m.setTexture(id.groundAlbedoTexture, sky.groundColorTexture.value);
    m.setInt(id.hasGroundEmissionTexture, sky.groundEmissionTexture.value ? 1 : 0);
    m.setTexture(id.groundEmissionTexture, sky.groundEmissionTexture.value);
    m.setFloat(id.groundEmissionMultiplier, sky.groundEmissionMultiplier.value);
    m.setInt(id.hasSpaceEmissionTexture, sky.spaceEmissionTexture.value ? 1 : 0);
    m.setTexture(id.spaceEmissionTexture, sky.spaceEmissionTexture.value);
    m.setFloat(id.spaceEmissionMultiplier, sky.spaceEmissionMultiplier.value);
    mat4 planet = eulerMatrix(sky.planetRotation.value);
    // Negating the first column mirrors the matrix along that axis, so it is no longer a pure
    // rotation. The space rotation is not mirrored.
    planet[0] = vec4(-vec3(planet[0]), planet[0].w);
    m.setMatrix(id.planetRotation, planet);
    m.setMatrix(id.spaceRotation, eulerMatrix(sky.spaceRotation.value));

    // The sky values above are needed with or without a light; what follows describes the light as
    // a celestial body and needs its transform.
    if (!mainLight) return;
    const engine::Transform& t = mainLight->transform();
    CelestialBodyData& b = celestialBodyData;
    b.color = mainLight->finalColour() * 3.1415927f;
    b.forward = t.forward();
    b.sunDirection = b.forward;
    b.distanceFromCamera = 1.5e11f;
    // The size, radius and flare values are separate constants, not computed from one another:
    // changing this one does not move the radius or the flare cosines with it.
    b.angularRadius = 0.004363323f;
    b.radius = 6.545025e8f;
    b.right = normalisedOrZero(t.right());
    b.up = normalisedOrZero(t.up());
    b.type = 0;
    b.earthshine = 0.01f;
    b.surfaceTextureScaleOffset = vec4(0.0f);
    // Depends on color, which already includes the factor applied above, so it must be set after
    // it.
    b.surfaceColor = b.flareColor = b.color * 0.02f * 16688.605f;
    b.flareCosInner = 0.99999046f;
    b.flareCosOuter = 0.999229f;
    b.flareSize = 0.034906585f;
    b.flareFalloff = 4.0f;

    m.setFloat(id.celestialLightCount, 1.0f);
    m.setFloat(id.celestialBodyCount, 1.0f);
    m.setFloat(id.celestialLightExposure, 1.0f);
    // Colour and direction go out as globals, while the remaining body values stay on the
    // material.
    g.setVector(id.bodyColor, v4(b.color));
    g.setVector(id.bodyForward, v4(b.forward));
    m.setFloat(id.bodyDistance, b.distanceFromCamera);
    m.setVector(id.bodyRight, v4(b.right));
    m.setFloat(id.bodyAngularRadius, b.angularRadius);
    m.setFloat(id.bodyRadius, b.radius);
    m.setVector(id.bodyUp, v4(b.up));
    m.setFloat(id.bodyType, float(b.type));
    m.setVector(id.bodySurfaceColor, v4(b.surfaceColor));
    m.setFloat(id.bodyEarthshine, b.earthshine);
    m.setVector(id.bodySurfaceTextureScaleOffset, b.surfaceTextureScaleOffset);
    m.setVector(id.bodySunDirection, v4(b.sunDirection));
    m.setFloat(id.bodyFlareCosInner, b.flareCosInner);
    m.setFloat(id.bodyFlareCosOuter, b.flareCosOuter);
    m.setFloat(id.bodyFlareSize, b.flareSize);
    m.setVector(id.bodyFlareColor, v4(b.flareColor));
    m.setFloat(id.bodyFlareFalloff, b.flareFalloff);
}

// Rebuilds the probe from scratch by evaluating the sky in each sample direction and adding the
// result as a small directional light. lightDirection is the way the light travels; RenderSky()
// gets the reverse. The opacity it returns is not used.
engine::SphericalHarmonicsL2 PhysicallyBasedSkyOrvel::PBSkyPrePass::UpdateAmbientProbe(
    engine::SphericalHarmonicsL2& probe, const vec3& lightDirection, const vec3& lightColor) const {
    probe.clear();
    vec3 L = -lightDirection;
    for (const vec3& v : fibonacciSamples()) {
        vec3 skyColor, skyOpacity;
        pbrSky->RenderSky(L, lightColor, v, skyColor, skyOpacity);
        // The weight is a constant and does not follow fibonacciSamplesCount, so changing the
        // number of samples changes the probe's brightness unless this changes too.
        probe.addDirectionalLight(v, skyColor, 0.19634955f);
    }
    return probe;
}

// Does the work shared by both paths and reports whether a main light was found. The order
// matters: the light colour feeds the probe, and the material must be filled before it is copied.
bool PhysicallyBasedSkyOrvel::PBSkyPrePass::prepare(engine::CameraFrame& frame) {
    engine::Light* light = GetMainLight(frame);
    if (light) {
        vec4 cr = visualEnvironment->GetPlanetCenterRadius(frame.position);
        vec3 positionPS = frame.position - vec3(cr);
        // The transform's forward is the way the light shines, so it is reversed to point at the
        // sun.
        vec3 sunDirection = -light->transform().forward();
        mainLightColor = EvaluateSunColorAttenuation(positionPS, sunDirection, false) * light->finalColour();
    }
    UpdateMaterialProperties(light, frame, *material);
    // Also makes the keywords match, so a keyword missing from the sky material is removed from
    // the lookup-table material.
    if (lutMaterial) copyMaterialProperties(*material, *lutMaterial);
    // Other ambient modes leave the environment's probe untouched.
    if (light && visualEnvironment->skyAmbientMode.value == VisualEnvironment::SkyAmbientMode::Dynamic) {
        UpdateAmbientProbe(ambientProbe, light->transform().forward(), mainLightColor);
        if (frame.environment) frame.environment->ambientProbe = ambientProbe;
        // This camera's lighting globals were set before the pass ran: renew the probe for it too.
        auto sh = (ambientProbe * (frame.environment ? frame.environment->ambientIntensity : 1.0f))
                      .shaderConstants();
        for (std::size_t i = 0; i < sh.size(); ++i)
            m_Ambient[i] = sh[i];
        // Joins the sheet, so it goes out with the other globals in ExecutePass().
        m_Globals.setVectorArray(engine::ShaderIds::get().ambientSh, m_Ambient);
    }
    m_Data.enableAtmosphericScattering = pbrSky->atmosphericScattering.value;
    m_Data.isReflectionCamera = frame.cameraType == engine::CameraType::Reflection;
    // A pointer to the pass's own sheet, not a copy: the pass must outlive the execution, and
    // whatever the sheet holds at that time is what gets pushed.
    m_Data.globals = &m_Globals;
    return light != nullptr;
}

// execute() relies on this having filled m_Data for the same camera.
void PhysicallyBasedSkyOrvel::PBSkyPrePass::setup(engine::RenderContext& context) {
    prepare(context.frame());
    m_Data.mainLightColor = mainLightColor;
}

void PhysicallyBasedSkyOrvel::PBSkyPrePass::execute(engine::RenderContext& context) {
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) { ExecutePass(m_Data, cmd); });
}

void PhysicallyBasedSkyOrvel::PBSkyPrePass::recordRenderGraph(engine::RenderGraph& graph,
                                                              engine::RenderGraphFrame& frame) {
    PassData* data = nullptr;
    auto builder = graph.addUnsafePass<PassData>("Setup Physically Based Sky", data);
    bool hasLight = prepare(frame.camera);
    *data = m_Data;
    // With no light, prepare() leaves mainLightColor as it was, so black is written here instead.
    data->mainLightColor = hasLight ? mainLightColor : vec3(0.0f);
    builder.allowGlobalStateModification(true);
    // Captures nothing: all it needs travels in PassData, whose globals pointer still leads back
    // to this pass.
    builder.setRenderFunc([](PassData& d, engine::RenderGraphContext& c) { ExecutePass(d, c.cmd); });
}

// Pushes the prepared sheet, then the values that depend on the camera. It reads only its
// arguments and the shared ids, which lets both paths use it.
void PhysicallyBasedSkyOrvel::PBSkyPrePass::ExecutePass(const PassData& data, engine::CommandList& cmd) {
    const Ids& id = Ids::get();
    if (data.globals)
        for (const auto& e : data.globals->entries())
            cmd.push(engine::cmd::SetGlobal{e.id, e.value});
    // Reflection cameras render the sky without the sun's disk.
    cmd.setGlobalFloat(id.disableSunDisk, data.isReflectionCamera ? 1.0f : 0.0f);
    // Replaces the main light's global colour with the one dimmed by the atmosphere.
    cmd.setGlobalVector(engine::ShaderIds::get().mainLightColour, vec4(data.mainLightColor, 0.0f));
    // This keyword, the next one and the scattering flag stay set until the clean-up pass turns
    // them off.
    cmd.enableKeyword(id.physicallyBasedSky);
    cmd.enableKeyword(id.skyNotBaking);
    cmd.setGlobalFloat(id.enableAtmosphericScattering, data.enableAtmosphericScattering ? 1.0f : 0.0f);
}

}  // namespace Korvath
