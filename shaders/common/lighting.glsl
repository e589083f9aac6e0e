// Lighting shared by the lit passes: ambient harmonics, environment, sun with shadows and cookie,
// additional lights, fog. Units: linear radiance; the sun's colour already holds its intensity.
uniform vec4 _AmbientSH[9];
uniform samplerCube _GlossyEnvironmentCubeMap;
uniform vec4 _GlossyEnvironmentParams;  // intensity, mip count
uniform vec4 _MainLightPosition;        // direction toward the light
uniform vec4 _MainLightColor;
uniform sampler2D _MainLightCookieTexture;
uniform mat4 _MainLightWorldToLight;
uniform sampler2DShadow _MainLightShadowmapTexture;
uniform mat4 _MainLightWorldToShadow[2];  // world to each cascade's part of the map
uniform vec4 _MainLightShadowCascades[2]; // xyz centre, w radius of each cascade's sphere, metres
uniform vec4 _MainLightShadowParams;      // strength, 1 soft, fade start metres, cascade count
uniform int _AdditionalLightsCount;
uniform vec4 _AdditionalLightsPosition[8];
uniform vec4 _AdditionalLightsColor[8];
uniform vec4 _AdditionalLightsSpotDir[8];
uniform vec4 _FogColor;
uniform vec4 _FogParams;  // density, start, end

// Order-2 harmonics with the cosine lobe folded in on the processor side.
vec3 ambientSH(vec3 n) {
    vec3 r = _AmbientSH[0].rgb;
    r += _AmbientSH[1].rgb * n.y + _AmbientSH[2].rgb * n.z + _AmbientSH[3].rgb * n.x;
    r += _AmbientSH[4].rgb * (n.x * n.y) + _AmbientSH[5].rgb * (n.y * n.z);
    r += _AmbientSH[6].rgb * (3.0 * n.z * n.z - 1.0);
    r += _AmbientSH[7].rgb * (n.x * n.z) + _AmbientSH[8].rgb * (n.x * n.x - n.y * n.y);
    return max(r, vec3(0.0));
}

// The sun's shadow: up to two cascades side by side in one map, each fitted to a sphere around a
// slice of the view. A point takes the first cascade whose sphere holds it with a margin of the
// filter's reach, so filter taps never cross into the neighbouring cascade.
float shadowCompare(vec3 c, vec2 texel) {
#ifdef _SHADOWS_SOFT
    // A smooth tent about six texels wide: what 5 x 5 bilinear comparisons one texel apart give,
    // whose weights along an axis are 1 - f, 1, 1, 1, 1, f over six texels (f the point's
    // fraction of a texel). Each neighbouring pair of texels is one bilinear comparison placed to
    // weigh the two as that, so 3 x 3 taps give the same result (Castano 2013, "Shadow Mapping
    // Summary, Part 1").
    vec2 p = c.xy / texel - 0.5;
    vec2 base = floor(p);
    vec2 f = p - base;
    vec2 w0 = 2.0 - f, w2 = 1.0 + f;  // the middle pair weighs 2
    vec2 o0 = base - 2.0 + 1.0 / w0, o1 = base + 0.5, o2 = base + 2.0 + f / w2;
    vec3 wx = vec3(w0.x, 2.0, w2.x), wy = vec3(w0.y, 2.0, w2.y);
    vec3 ox = vec3(o0.x, o1.x, o2.x) + 0.5, oy = vec3(o0.y, o1.y, o2.y) + 0.5;
    float lit = 0.0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            lit += wx[x] * wy[y] *
                   texture(_MainLightShadowmapTexture, vec3(vec2(ox[x], oy[y]) * texel, c.z));
    return lit / 25.0;
#else
    return texture(_MainLightShadowmapTexture, c);
#endif
}

float mainLightShadow(vec3 positionWS, vec3 normalWS) {
#ifdef _MAIN_LIGHT_SHADOWS
    int count = int(_MainLightShadowParams.w);
    float resolution = float(textureSize(_MainLightShadowmapTexture, 0).y);
    int cascade = -1;
    for (int i = 0; i < 2; ++i) {
        if (i >= count) break;
        vec4 sphere = _MainLightShadowCascades[i];
        float margin = sphere.w * 8.0 / resolution;  // four texels of the cascade
        vec3 d = positionWS - sphere.xyz;
        if (dot(d, d) < (sphere.w - margin) * (sphere.w - margin)) {
            cascade = i;
            break;
        }
    }
    if (cascade < 0) return 1.0;
    float texelMetres = 2.0 * _MainLightShadowCascades[cascade].w / resolution;
    vec4 s = _MainLightWorldToShadow[cascade] * vec4(positionWS + normalWS * texelMetres, 1.0);
    vec3 c = s.xyz / s.w;
    if (c.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(_MainLightShadowmapTexture, 0));
    float lit = shadowCompare(c, texel);
    float fade = saturate((length(positionWS - _WorldSpaceCameraPos) - _MainLightShadowParams.z) * 0.1);
    return mix(1.0, mix(1.0, lit, _MainLightShadowParams.x), 1.0 - fade);
#else
    return 1.0;
#endif
}

vec3 mainLightCookie(vec3 positionWS) {
#ifdef _LIGHT_COOKIES
    vec2 uvCookie = (_MainLightWorldToLight * vec4(positionWS, 1.0)).xy;
    return texture(_MainLightCookieTexture, uvCookie).rgb;
#else
    return vec3(1.0);
#endif
}

// GGX distribution times Smith-correlated visibility, times n.l: one specular lobe of unit
// Fresnel (Karis 2013, "Real Shading in Unreal Engine 4").
float specularLobe(float roughness, float nl, float nv, float nh) {
    float a = max(roughness * roughness, 0.002);
    float a2 = a * a;
    float d = a2 / (PI * pow(nh * nh * (a2 - 1.0) + 1.0, 2.0));
    float gv = nl * sqrt(nv * nv * (1.0 - a2) + a2);
    float gl = nv * sqrt(nl * nl * (1.0 - a2) + a2);
    return d * 0.5 / max(gv + gl, 1e-5) * nl;
}

vec3 brdf(vec3 diffuse, vec3 f0, float roughness, vec3 n, vec3 v, vec3 l) {
    vec3 h = normalize(v + l);
    float nl = saturate(dot(n, l));
    float nv = max(dot(n, v), 1e-4);
    float vh = saturate(dot(v, h));
    vec3 f = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
    return diffuse / PI * nl + specularLobe(roughness, nl, nv, saturate(dot(n, h))) * f;
}

// A clear lacquer over the surface (car paint): a second, dielectric specular lobe whose Fresnel
// share is taken from the layer beneath (Kelemen and Szirmay-Kalos 2001). `coat` is the coat's
// strength 0..1; the result is the coat's reflection of a light of unit colour.
vec3 clearCoat(float coat, float coatRoughness, vec3 n, vec3 v, vec3 l) {
    vec3 h = normalize(v + l);
    float nl = saturate(dot(n, l));
    float nv = max(dot(n, v), 1e-4);
    float fc = coat * (0.04 + 0.96 * pow(1.0 - saturate(dot(v, h)), 5.0));
    return vec3(specularLobe(coatRoughness, nl, nv, saturate(dot(n, h))) * fc);
}

// The coat's share of the view's reflection, by Fresnel at the viewing angle.
float clearCoatViewFresnel(float coat, vec3 n, vec3 v) {
    return coat * (0.04 + 0.96 * pow(1.0 - saturate(dot(n, v)), 5.0));
}

// Environment reflection scaled by an analytic fit of the split-sum lookup (Karis 2014,
// "Physically Based Shading on Mobile").
vec3 environmentSpecular(vec3 f0, float roughness, vec3 n, vec3 v) {
    vec3 r = reflect(-v, n);
    float mip = roughness * (_GlossyEnvironmentParams.y - 1.0);
    vec3 env = textureLod(_GlossyEnvironmentCubeMap, r, mip).rgb * _GlossyEnvironmentParams.x;
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 q = roughness * c0 + c1;
    float a004 = min(q.x * q.x, exp2(-9.28 * max(dot(n, v), 0.0))) * q.x + q.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + q.zw;
    return env * (f0 * ab.x + ab.y);
}

vec3 additionalLights(vec3 diffuse, vec3 f0, float roughness, vec3 n, vec3 v, vec3 p) {
    vec3 sum = vec3(0.0);
#ifdef _ADDITIONAL_LIGHTS
    for (int i = 0; i < 8; ++i) {
        if (i >= _AdditionalLightsCount) break;
        vec3 toLight = _AdditionalLightsPosition[i].xyz - p;
        float d2 = max(dot(toLight, toLight), 1e-4);
        vec3 l = toLight * inversesqrt(d2);
        // Inverse square with a smooth window to zero at the range.
        float f = d2 * _AdditionalLightsPosition[i].w;
        float window = saturate(1.0 - f * f);
        float atten = window * window / d2;
        vec4 spot = _AdditionalLightsSpotDir[i];
        if (spot.w > -1.5) {
            float cd = dot(-l, spot.xyz);
            atten *= saturate((cd - spot.w) / max(1.0 - spot.w, 1e-3) * 4.0);
        }
        sum += brdf(diffuse, f0, roughness, n, v, l) * _AdditionalLightsColor[i].rgb * atten;
    }
#endif
    return sum;
}

vec3 applyFog(vec3 colour, vec3 positionWS) {
    float dist = length(positionWS - _WorldSpaceCameraPos);
    float f = 1.0;  // fraction of the surface left
#if defined(FOG_LINEAR)
    f = saturate((_FogParams.z - dist) / max(_FogParams.z - _FogParams.y, 1e-4));
#elif defined(FOG_EXP)
    f = exp(-_FogParams.x * dist);
#elif defined(FOG_EXP2)
    float e = _FogParams.x * dist;
    f = exp(-e * e);
#endif
    return mix(_FogColor.rgb, colour, f);
}
