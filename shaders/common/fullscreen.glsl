// A triangle that covers the viewport, from gl_VertexID alone. uv spans 0..1 over the target and
// reads the source through _BlitScaleBias.
uniform vec4 _BlitScaleBias;
#ifdef VERTEX
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p * _BlitScaleBias.xy + _BlitScaleBias.zw;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // at the far plane, for skyboxes
}
#else
in vec2 uv;
#endif
