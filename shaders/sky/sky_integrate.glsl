// Single and multiple scattering along one ray, integrated segment by segment with the segment's
// transmittance taken exactly (Hillaire 2020, "A scalable and production ready sky and atmosphere
// rendering technique"), light from a unit sun irradiance.

struct RayScattering {
    vec3 air;            // in-scattered by air, phase function left out
    vec3 aerosol;        // by aerosols, phase left out
    vec3 multiple;       // multiple scattering (isotropic), from the multi-scattering table
    vec3 transmittance;  // along the whole ray
};

// View along (sqrt(1 - mu^2), mu, 0) from (0, r, 0); the sun in the plane that makes nu with it.
vec3 sunInFrame(float mu, float muS, float nu) {
    float sinV = sqrt(saturate(1.0 - mu * mu));
    float x = sinV > 1e-4 ? (nu - mu * muS) / sinV : 0.0;
    float maxX = sqrt(saturate(1.0 - muS * muS));
    x = clamp(x, -maxX, maxX);
    return vec3(x, muS, sqrt(max(1.0 - x * x - muS * muS, 0.0)));
}

// Integrates from (r, mu) over [0, tMax] in `steps` segments, denser near the start when
// `quadratic`. `withMultiple` reads the multi-scattering table.
RayScattering integrateRay(float r, float mu, vec3 sun, float tMax, int steps, bool quadratic, bool withMultiple) {
    RayScattering s;
    s.air = vec3(0.0);
    s.aerosol = vec3(0.0);
    s.multiple = vec3(0.0);
    s.transmittance = vec3(1.0);
    vec3 view = vec3(sqrt(saturate(1.0 - mu * mu)), mu, 0.0);
    float tPrev = 0.0;
    float n = float(steps);
    for (int i = 0; i < steps; ++i) {
        float u = (float(i) + 1.0) / n;
        float t1 = (quadratic ? u * u : u) * tMax;
        float dt = t1 - tPrev;
        float t = tPrev + 0.5 * dt;
        tPrev = t1;
        vec3 p = vec3(view.x * t, r + view.y * t, 0.0);
        float rs = length(p);
        float h = rs - planetRadius();
        float muS = dot(p, sun) / rs;
        vec3 sigmaE = max(extinctionAt(h), vec3(1e-30));
        vec3 segment = exp(-sigmaE * dt);
        vec3 weight = s.transmittance * (1.0 - segment) / sigmaE;
        vec3 lit = sunTransmittance(rs, muS);
        s.air += weight * lit * _AirSeaLevelScattering.rgb * airDensity(h);
        s.aerosol += weight * lit * _AerosolSeaLevelScattering.rgb * aerosolDensity(h);
        if (withMultiple) s.multiple += weight * scatteringAt(h) * multiScattering(h, muS);
        s.transmittance *= segment;
    }
    return s;
}

// Length of a ray from (r, mu) through the atmosphere, to the ground when it meets it.
float rayLength(float r, float mu, out bool ground) {
    ground = rayHitsGround(r, mu);
    if (ground) return max(distanceToSphereNear(r, mu, planetRadius()), 0.0);
    return max(distanceToSphereFar(r, mu, atmosphereRadius()), 0.0);
}
