#version 300 es
#pragma keywords ATMOSPHERIC_SCATTERING_LOW_RES
// Irradiance from the sky on the ground for each sun zenith cosine, from the in-scattering
// tables just drawn (the sun itself is added where the ground is drawn).
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/atmosphere.glsl"
#include "sky/sky_tables.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    float muS = fromTexel(gl_FragCoord.x / 256.0, 256.0) * 2.0 - 1.0;
    float r = planetRadius() + 1.0;
    vec3 sun = vec3(sqrt(saturate(1.0 - muS * muS)), muS, 0.0);
    vec3 sum = vec3(0.0);
    const int rings = 8, sectors = 16;
    for (int i = 0; i < rings; ++i) {
        // Rings of equal solid angle over the upper hemisphere.
        float mu = 1.0 - (float(i) + 0.5) / float(rings);
        float sinV = sqrt(saturate(1.0 - mu * mu));
        for (int j = 0; j < sectors; ++j) {
            float phi = PI * (float(j) + 0.5) / float(sectors);
            vec3 v = vec3(sinV * cos(phi), mu, sinV * sin(phi));
            float nu = dot(v, sun);
            TableSample t = sampleTables(r, mu, muS, nu);
            sum += (t.air * airPhase(nu) + t.aerosol * aerosolPhase(nu) + t.multiple) * mu;
        }
    }
    // Half the hemisphere by symmetry: 2 pi steradians over rings x sectors samples.
    outColour = vec4(sum * (2.0 * PI / float(rings * sectors)), 1.0);
}
#endif
