#version 300 es
// Writes the clouds into the scene depth: the nearer of the scene and the cloud where the
// cloud is more opaque than not.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/view_ray.glsl"
uniform sampler2D _BlitTexture;  // copy of the scene depth
uniform sampler2D _VolumetricCloudsLightingTexture;
uniform sampler2D _VolumetricCloudsDepthTexture;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    float scene = texture(_BlitTexture, uv).r;
    float depth = scene;
    if (texture(_VolumetricCloudsLightingTexture, uv).a < 0.5) {
        vec3 dir = worldRay(uv);
        float distance = texture(_VolumetricCloudsDepthTexture, uv).r;
        vec4 clip = _ViewProjectionMatrix * vec4(_WorldSpaceCameraPos + dir * distance, 1.0);
        depth = min(scene, saturate(clip.z / clip.w * 0.5 + 0.5));
    }
    gl_FragDepth = depth;
    outColour = vec4(depth);
}
#endif
