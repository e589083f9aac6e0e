// Full-screen triangle and the helpers the post passes share. The device draws three vertices with
// no attributes; _BlitScaleBias maps the 0..1 screen coordinates onto the source (xy scale, zw bias).
precision highp float;
precision highp int;

#ifdef VERTEX
uniform vec4 _BlitScaleBias;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p * _BlitScaleBias.xy + _BlitScaleBias.zw;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vUv;
layout(location = 0) out vec4 outColour;
uniform sampler2D _BlitTexture;

float luminance(vec3 c) {
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// Eye distance in metres from a 0..1 depth-buffer value of a perspective projection.
float linearEyeDepth(float d, vec2 nearFar) {
    float n = nearFar.x, f = nearFar.y;
    return n * f / (f - d * (f - n));
}

// World position of a screen point from its depth and the inverse view-projection.
vec3 worldFromDepth(vec2 uv, float d, mat4 inverseViewProjection) {
    vec4 p = inverseViewProjection * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

// Screen point (0..1) of a world position under a view-projection.
vec2 screenFromWorld(vec3 world, mat4 viewProjection) {
    vec4 c = viewProjection * vec4(world, 1.0);
    return c.xy / c.w * 0.5 + 0.5;
}
#endif
