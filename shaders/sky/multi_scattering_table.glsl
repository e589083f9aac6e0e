#version 300 es
// Hillaire's multiple-scattering factor: second-order light and the transfer of one more bounce
// gathered over the sphere at each altitude and sun angle; Psi = L2 / (1 - f).
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/atmosphere.glsl"
#include "sky/sky_tables.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    float muS = fromTexel(gl_FragCoord.x / 32.0, 32.0) * 2.0 - 1.0;
    float h = coordToAltitude(fromTexel(gl_FragCoord.y / 32.0, 32.0));
    float r = planetRadius() + max(h, 1.0);
    vec3 sun = vec3(sqrt(saturate(1.0 - muS * muS)), muS, 0.0);
    vec3 albedo = _GroundAlbedo_PlanetRadius.rgb;
    vec3 secondOrder = vec3(0.0), transfer = vec3(0.0);
    const int rings = 8, sectors = 8, steps = 20;
    for (int i = 0; i < rings; ++i) {
        float mu = 1.0 - 2.0 * (float(i) + 0.5) / float(rings);
        float sinV = sqrt(saturate(1.0 - mu * mu));
        for (int j = 0; j < sectors; ++j) {
            float phi = 2.0 * PI * (float(j) + 0.5) / float(sectors);
            vec3 view = vec3(sinV * cos(phi), mu, sinV * sin(phi));
            bool ground = rayHitsGround(r, mu);
            float tMax = ground ? max(distanceToSphereNear(r, mu, planetRadius()), 0.0)
                                : max(distanceToSphereFar(r, mu, atmosphereRadius()), 0.0);
            vec3 T = vec3(1.0), L = vec3(0.0), f = vec3(0.0);
            float dt = tMax / float(steps);
            for (int k = 0; k < steps; ++k) {
                float t = (float(k) + 0.5) * dt;
                vec3 p = vec3(0.0, r, 0.0) + view * t;
                float rs = length(p);
                float hs = rs - planetRadius();
                vec3 sigmaE = max(extinctionAt(hs), vec3(1e-30));
                vec3 sigmaS = scatteringAt(hs);
                vec3 segment = exp(-sigmaE * dt);
                vec3 w = T * (1.0 - segment) / sigmaE;
                L += w * sigmaS * sunTransmittance(rs, dot(p, sun) / rs) * (1.0 / (4.0 * PI));
                f += w * sigmaS;
                T *= segment;
            }
            if (ground) {
                vec3 pg = vec3(0.0, r, 0.0) + view * tMax;
                float muG = dot(normalize(pg), sun);
                L += T * sunTransmittance(planetRadius(), muG) * saturate(muG) * albedo / PI;
            }
            secondOrder += L;
            transfer += f * (1.0 / (4.0 * PI));
        }
    }
    // Each direction stands for 4 pi / 64 steradians of an isotropic phase of 1 / (4 pi).
    float n = float(rings * sectors);
    secondOrder /= n;
    transfer = transfer * (4.0 * PI) / n;
    outColour = vec4(secondOrder / max(1.0 - transfer, vec3(1e-3)), 1.0);
}
#endif
