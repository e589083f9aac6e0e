#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// One face of one mip of a pre-filtered reflection cube: the source cube convolved with the GGX
// lobe of the mip's roughness, taking the view along the normal (Karis 2013, "Real Shading in
// Unreal Engine 4"). The importance samples and the source mip each reads (Krivanek and Colbert
// 2008, "Real-time Shading with Filtered Importance Sampling") depend on the roughness alone, so
// they come worked out; a pixel turns them into its own frame and reads.
uniform samplerCube _SourceCube;
uniform mat4 _FaceInvViewProjection;  // clip space of the face to world directions
uniform vec4 _FilterSamples[48];      // half vector around +z (xyz), source mip (w)
uniform int _FilterSampleCount;       // 0: the mirror mip, a copy of the source

#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;

const int kMaxSamples = 48;

void main() {
    vec4 far = _FaceInvViewProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _FaceInvViewProjection * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 n = normalize(far.xyz / far.w - nearP.xyz / nearP.w);
    if (_FilterSampleCount <= 0) {
        outColour = vec4(textureLod(_SourceCube, n, 0.0).rgb, 1.0);
        return;
    }
    vec3 up = abs(n.y) < 0.999 ? vec3(0, 1, 0) : vec3(1, 0, 0);
    vec3 tx = normalize(cross(up, n));
    vec3 ty = cross(n, tx);
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < kMaxSamples; ++i) {
        if (i >= _FilterSampleCount) break;
        vec4 s = _FilterSamples[i];
        vec3 h = tx * s.x + ty * s.y + n * s.z;
        vec3 l = 2.0 * s.z * h - n;          // the view reflected about h; n.h = s.z
        float nl = 2.0 * s.z * s.z - 1.0;    // above the horizon by construction
        sum += textureLod(_SourceCube, l, s.w).rgb * nl;
        weight += nl;
    }
    outColour = vec4(sum / max(weight, 1e-4), 1.0);
}
#endif
