#version 300 es
#pragma keywords _MAIN_LIGHT_SHADOWS _SHADOWS_SOFT _LIGHT_COOKIES _ADDITIONAL_LIGHTS FOG_LINEAR FOG_EXP FOG_EXP2
#pragma keywords _NORMALMAP _EMISSION INSTANCING_ON _RECEIVE_SHADOWS_OFF
#include "common/core.glsl"
#include "common/attributes.glsl"
#include "common/lighting.glsl"
#include "lit/surface.glsl"

#ifdef VERTEX
void main() { litVertex(); }
#else
layout(location = 0) out vec4 outColour;
void main() {
    vec4 base = albedo();
    vec3 n = surfaceNormal();
    vec3 v = normalize(_WorldSpaceCameraPos - positionWS);
    float metallic = saturate(_Metallic);
    float roughness = 1.0 - saturate(_Smoothness);
    vec3 diffuse = base.rgb * (1.0 - metallic);
    vec3 f0 = mix(vec3(0.04), base.rgb, metallic);

    vec3 l = normalize(_MainLightPosition.xyz);
    float shadow = 1.0;
#ifndef _RECEIVE_SHADOWS_OFF
    shadow = mainLightShadow(positionWS, n);
#endif
    vec3 sun = _MainLightColor.rgb * shadow * mainLightCookie(positionWS);
    vec3 colour = brdf(diffuse, f0, roughness, n, v, l) * sun;
    colour += additionalLights(diffuse, f0, roughness, n, v, positionWS);
    colour += ambientSH(n) * diffuse;
    colour += environmentSpecular(f0, roughness, n, v);
    float coat = saturate(_ClearCoat);
    if (coat > 0.0) {
        // The base sees what the coat lets through; the coat mirrors the sun and the sky.
        float coatRoughness = 1.0 - saturate(_ClearCoatSmoothness);
        colour *= 1.0 - clearCoatViewFresnel(coat, n, v);
        colour += clearCoat(coat, coatRoughness, n, v, l) * sun;
        colour += environmentSpecular(vec3(0.04), coatRoughness, n, v) * coat;
    }
#ifdef _EMISSION
    colour += _EmissionColor.rgb;
#endif
    colour = applyFog(colour, positionWS);
    outColour = vec4(colour, base.a);
}
#endif
