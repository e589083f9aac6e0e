// How the sky's tables are laid out, and their lookups.
//   3D in-scattering (air, aerosol, multiple): x view zenith (ground half, then sky half, each
//   denser toward the horizon), y sun elevation blocks times view-sun cosine, z altitude.
//   Multi-scattering: x sun zenith cosine, y altitude. Sky view: x azimuth from the sun, y view
//   zenith (ground half, sky half). Ground irradiance: x sun zenith cosine at the ground.
uniform sampler3D _AirSingleScatteringTexture;
uniform sampler3D _AerosolSingleScatteringTexture;
uniform sampler3D _MultipleScatteringTexture;
uniform sampler2D _GroundIrradianceTexture;
uniform sampler2D _MultiScatteringLUT;
uniform sampler2D _SkyViewLUT;

#ifdef ATMOSPHERIC_SCATTERING_LOW_RES
const vec3 kTableSize = vec3(64.0, 512.0, 16.0);
#else
const vec3 kTableSize = vec3(128.0, 1024.0, 32.0);
#endif
const float kSunBlocks = 32.0;                 // sun elevations along y
const float kMinSunElevation = -0.4;           // radians; below it the sky is night
const float kSunElevationRange = 1.5707964 + 0.4;
const vec2 kSkyViewSize = vec2(256.0, 144.0);

// A coordinate in 0..1 onto texel centres of a table of n texels.
float toTexel(float u, float n) { return 0.5 / n + u * (1.0 - 1.0 / n); }
float fromTexel(float t, float n) { return (t - 0.5 / n) / (1.0 - 1.0 / n); }

// View zenith: u < 0.5 looks at the ground, u > 0.5 at the sky; both halves gather texels at the
// horizon (square root), and each half keeps to its own texels so the horizon never blends sky
// with ground.
float viewZenithToHalfCoord(float r, float mu, bool ground) {
    float cosHor = cosineOfHorizon(r);
    if (ground) return 0.5 * (1.0 - sqrt(saturate((cosHor - mu) / max(cosHor + 1.0, 1e-6))));
    return 0.5 * (1.0 + sqrt(saturate((mu - cosHor) / max(1.0 - cosHor, 1e-6))));
}
float halfCoordToViewZenith(float r, float u, out bool ground) {
    float cosHor = cosineOfHorizon(r);
    ground = u < 0.5;
    if (ground) {
        float s = 1.0 - 2.0 * u;
        return cosHor - s * s * (cosHor + 1.0);
    }
    float s = 2.0 * u - 1.0;
    return cosHor + s * s * (1.0 - cosHor);
}
float halfTexel(float u, float n, bool ground) {
    // Maps a half's 0..0.5 (or 0.5..1) onto the centres of its n/2 texels.
    float halfN = n * 0.5;
    float local = ground ? u * 2.0 : u * 2.0 - 1.0;
    local = toTexel(saturate(local), halfN);
    return ground ? local * 0.5 : 0.5 + local * 0.5;
}
float halfUntexel(float t, float n, out bool ground) {
    float halfN = n * 0.5;
    ground = t < 0.5;
    float local = ground ? t * 2.0 : t * 2.0 - 1.0;
    local = saturate(fromTexel(local, halfN));
    return ground ? local * 0.5 : 0.5 + local * 0.5;
}

float altitudeToCoord(float h) { return sqrt(saturate(h * _RcpAtmosphericDepth)); }
float coordToAltitude(float u) { return u * u * _AtmosphericDepth; }
float sunToCoord(float muS) { return saturate((asin(clamp(muS, -1.0, 1.0)) - kMinSunElevation) / kSunElevationRange); }
float coordToSun(float u) { return sin(kMinSunElevation + u * kSunElevationRange); }
float nuToCoord(float nu) { return 0.5 * (nu + 1.0); }

struct TableSample {
    vec3 air;       // single scattering by air, without its phase function
    vec3 aerosol;   // the same for aerosols
    vec3 multiple;  // multiple scattering, isotropic
};

// The three 3D tables at (r, mu, muS, nu), interpolating sun elevation between blocks by hand.
TableSample sampleTables(float r, float mu, float muS, float nu) {
    bool ground = rayHitsGround(r, mu);
    float x = halfTexel(viewZenithToHalfCoord(r, mu, ground), kTableSize.x, ground);
    float z = toTexel(altitudeToCoord(r - planetRadius()), kTableSize.z);
    float s = sunToCoord(muS) * (kSunBlocks - 1.0);
    float s0 = floor(s);
    float f = s - s0;
    float s1 = min(s0 + 1.0, kSunBlocks - 1.0);
    float blockTexels = kTableSize.y / kSunBlocks;
    float n = toTexel(nuToCoord(nu), blockTexels) * blockTexels;
    vec3 c0 = vec3(x, (s0 * blockTexels + n) / kTableSize.y, z);
    vec3 c1 = vec3(x, (s1 * blockTexels + n) / kTableSize.y, z);
    TableSample t;
    t.air = mix(texture(_AirSingleScatteringTexture, c0).rgb, texture(_AirSingleScatteringTexture, c1).rgb, f);
    t.aerosol = mix(texture(_AerosolSingleScatteringTexture, c0).rgb, texture(_AerosolSingleScatteringTexture, c1).rgb, f);
    t.multiple = mix(texture(_MultipleScatteringTexture, c0).rgb, texture(_MultipleScatteringTexture, c1).rgb, f);
    return t;
}

// Hillaire's multiple-scattering factor at an altitude for a sun zenith cosine.
vec3 multiScattering(float h, float muS) {
    vec2 uv = vec2(toTexel(0.5 * (muS + 1.0), 32.0), toTexel(altitudeToCoord(h), 32.0));
    return texture(_MultiScatteringLUT, uv).rgb;
}

vec3 groundIrradiance(float muS) {
    return texture(_GroundIrradianceTexture, vec2(toTexel(0.5 * (muS + 1.0), 256.0), 0.5)).rgb;
}

// Sky view: azimuth 0 toward the sun; the table is symmetric about the sun's vertical plane.
vec2 skyViewCoord(float r, float mu, float cosAzimuth) {
    bool ground = rayHitsGround(r, mu);
    float y = halfTexel(viewZenithToHalfCoord(r, mu, ground), kSkyViewSize.y, ground);
    float x = toTexel(acos(clamp(cosAzimuth, -1.0, 1.0)) / PI, kSkyViewSize.x);
    return vec2(x, y);
}
