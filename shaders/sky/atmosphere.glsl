// The atmosphere of the planet: densities, optical depths and phase functions. Positions are
// relative to the planet's centre (metres); r is a distance from the centre, mu a cosine to the
// local zenith. Working in (r, mu) keeps planet-sized values out of differences of large vectors.
uniform float _AtmosphericDepth;      // m, top of the atmosphere above the ground
uniform float _RcpAtmosphericDepth;
uniform float _AtmosphericRadius;     // m from the centre
uniform float _AerosolAnisotropy;
uniform float _AerosolPhasePartConstant;
uniform float _AirDensityFalloff;     // 1 / scale height
uniform float _AirScaleHeight;
uniform float _AerosolDensityFalloff;
uniform float _AerosolScaleHeight;
uniform vec4 _AirSeaLevelExtinction;  // per metre
uniform float _AerosolSeaLevelExtinction;
uniform vec4 _AirSeaLevelScattering;
uniform vec4 _AerosolSeaLevelScattering;
uniform vec4 _OzoneSeaLevelExtinction;
uniform vec4 _OzoneScaleOffset;       // tent of ozone: 1 - |x * h + y|
uniform float _OzoneLayerStart;       // m from the centre
uniform float _OzoneLayerEnd;
uniform vec4 _GroundAlbedo_PlanetRadius;
uniform float _IntensityMultiplier;
uniform vec4 _PBRSkyCameraPosPS;      // camera relative to the planet centre, lifted to 1 m
uniform vec4 _PlanetCenterRadius;
uniform vec4 _PlanetUpAltitude;
uniform vec4 _CelestialBody_Color;    // the sun's irradiance, linear
uniform vec4 _CelestialBody_Forward;  // the way its light travels

// The brightest radiance the sky draws: what half-float and packed-float targets still hold.
const float kMaxSkyRadiance = 65000.0;

float planetRadius() { return _GroundAlbedo_PlanetRadius.w; }
float atmosphereRadius() { return planetRadius() + _AtmosphericDepth; }
vec3 sunDirection() { return -normalize(_CelestialBody_Forward.xyz + vec3(0.0, 1e-20, 0.0)); }
vec3 sunIrradiance() { return _CelestialBody_Color.rgb; }

float airDensity(float h) { return exp(-max(h, 0.0) * _AirDensityFalloff); }
float aerosolDensity(float h) { return exp(-max(h, 0.0) * _AerosolDensityFalloff); }
float ozoneDensity(float h) { return saturate(1.0 - abs(h * _OzoneScaleOffset.x + _OzoneScaleOffset.y)); }

vec3 extinctionAt(float h) {
    return _AirSeaLevelExtinction.rgb * airDensity(h) + vec3(_AerosolSeaLevelExtinction) * aerosolDensity(h) +
           _OzoneSeaLevelExtinction.rgb * ozoneDensity(h);
}
vec3 scatteringAt(float h) {
    return _AirSeaLevelScattering.rgb * airDensity(h) + _AerosolSeaLevelScattering.rgb * aerosolDensity(h);
}

float airPhase(float nu) { return 0.059683103 * (1.0 + nu * nu); }
// Cornette-Shanks, with nu the cosine between the view ray and the direction to the light.
float aerosolPhase(float nu) {
    float g = _AerosolAnisotropy;
    float d = max(1.0 + g * g - 2.0 * g * nu, 1.1920929e-7);
    return _AerosolPhasePartConstant * (1.0 + nu * nu) * pow(d, -1.5);
}

// Height above the ground after a distance t along a ray that starts at (r, mu).
float heightAfter(float r, float mu, float t) {
    return sqrt(max(r * r + t * (2.0 * r * mu + t), 0.0)) - planetRadius();
}
float cosineAfter(float r, float mu, float t) {
    return (r * mu + t) / max(sqrt(max(r * r + t * (2.0 * r * mu + t), 0.0)), 1.0);
}

// Distance to a sphere of radius rho along a ray from (r, mu): the far hit; negative when none.
float distanceToSphereFar(float r, float mu, float rho) {
    float d = r * r * (mu * mu - 1.0) + rho * rho;
    return d < 0.0 ? -1.0 : -r * mu + sqrt(d);
}
float distanceToSphereNear(float r, float mu, float rho) {
    float d = r * r * (mu * mu - 1.0) + rho * rho;
    return d < 0.0 ? -1.0 : -r * mu - sqrt(d);
}
bool rayHitsGround(float r, float mu) {
    float R = planetRadius();
    return mu < 0.0 && r * r * (mu * mu - 1.0) + R * R >= 0.0;
}
float cosineOfHorizon(float r) {
    float R = planetRadius();
    return -sqrt(saturate(1.0 - (R / r) * (R / r)));
}

// Chapman grazing-incidence function for an exponential layer (Schüler 2012), z = r / H.
float chapmanUpper(float z, float c) {
    return 0.5 * c + 0.761643 * (1.0 + 2.0 * z - c * c * z) / (c * z + sqrt(z * (1.47721 + 0.273828 * c * c * z)));
}
float chapmanHorizontal(float z) { return 0.626657 * (inversesqrt(z) + 2.0 * sqrt(z)); }
// Column of one exponential layer from (r, mu) to infinity, in scale heights.
float layerColumn(float r, float mu, float H) {
    float z = r / H;
    float Z = planetRadius() / H;
    float ch = chapmanUpper(z, abs(mu)) * exp(Z - z);
    if (mu < 0.0) {
        float z0 = z * sqrt(saturate(1.0 - mu * mu));
        ch = 2.0 * chapmanHorizontal(z0) * exp(Z - z0) - ch;
    }
    return ch * H;
}

// Ozone column along a ray, by two-point Gauss-Legendre over the part inside the layer.
float ozoneColumn(float r, float mu, float tMax) {
    float tOut = distanceToSphereFar(r, mu, _OzoneLayerEnd);
    if (tOut <= 0.0) return 0.0;
    float tInNear = distanceToSphereNear(r, mu, _OzoneLayerStart);
    float tInFar = distanceToSphereFar(r, mu, _OzoneLayerStart);
    float a = max(distanceToSphereNear(r, mu, _OzoneLayerEnd), 0.0);
    float b = min(tOut, tMax);
    float sum = 0.0;
    // Below the layer's bottom the ray leaves the inner sphere at tInFar; a ray that dips into it
    // spends [tInNear, tInFar] below. Integrate [a, b] minus that gap, two Gauss points a piece.
    vec2 pieces[2];
    pieces[0] = vec2(a, b);
    pieces[1] = vec2(0.0);
    if (tInFar > 0.0) {
        if (tInNear > a) {
            pieces[0] = vec2(a, min(tInNear, b));
            pieces[1] = vec2(max(tInFar, a), b);
        } else {
            pieces[0] = vec2(max(tInFar, a), b);
        }
    }
    for (int i = 0; i < 2; ++i) {
        float p = pieces[i].x, q = pieces[i].y;
        if (q <= p) continue;
        float m = 0.5 * (p + q), hw = 0.5 * (q - p) * 0.57735027;
        sum += 0.5 * (q - p) * (ozoneDensity(heightAfter(r, mu, m - hw)) + ozoneDensity(heightAfter(r, mu, m + hw)));
    }
    return sum;
}

// Optical depth from (r, mu) to space, or to the ground when the ray meets it.
vec3 opticalDepthToSpace(float r, float mu) {
    vec3 air = _AirSeaLevelExtinction.rgb * layerColumn(r, mu, _AirScaleHeight);
    vec3 aer = vec3(_AerosolSeaLevelExtinction) * layerColumn(r, mu, _AerosolScaleHeight);
    return air + aer + _OzoneSeaLevelExtinction.rgb * ozoneColumn(r, mu, 1e30);
}

// Transmittance towards the sun from (r, muS); zero once the planet hides it, with a soft edge
// the size of the sun's disc so twilight does not step.
vec3 sunTransmittance(float r, float muS) {
    float cosHor = cosineOfHorizon(r);
    float visible = smoothstep(cosHor - 0.0044, cosHor + 0.0044, muS);
    if (visible <= 0.0) return vec3(0.0);
    return exp(-opticalDepthToSpace(r, max(muS, cosHor + 1e-4))) * visible;
}

// Transmittance along a ray from (r, mu) over a distance t (not crossing the ground).
vec3 transmittanceOver(float r, float mu, float t) {
    float r1 = max(sqrt(max(r * r + t * (2.0 * r * mu + t), 0.0)), planetRadius());
    float mu1 = clamp((r * mu + t) / r1, -1.0, 1.0);
    // Difference of two columns to space, both taken looking away from the ground for stability.
    vec3 a, b;
    if (mu >= 0.0) {
        a = opticalDepthToSpace(r, mu);
        b = opticalDepthToSpace(r1, mu1);
    } else {
        a = opticalDepthToSpace(r1, -mu1);
        b = opticalDepthToSpace(r, -mu);
    }
    return exp(-max(a - b, vec3(0.0)));
}
