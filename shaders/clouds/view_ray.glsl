// The world direction through a point of the screen (0..1), from the inverse view-projection.
vec3 worldRay(vec2 uv01) {
    vec4 far = _InvViewProjectionMatrix * vec4(uv01 * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _InvViewProjectionMatrix * vec4(uv01 * 2.0 - 1.0, -1.0, 1.0);
    return normalize(far.xyz / far.w - nearP.xyz / nearP.w);
}
