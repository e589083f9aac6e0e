// Material values of the lit shader and the vertex stage its passes share.
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform float _Metallic;
uniform float _Smoothness;
uniform float _ClearCoat;            // strength of a clear lacquer over the surface, 0..1
uniform float _ClearCoatSmoothness;  // the lacquer's own smoothness, 0..1
uniform vec4 _EmissionColor;
uniform sampler2D _BumpMap;
uniform vec4 _BaseMap_ST;  // xy scale, zw offset of the texture coordinates

#ifdef VERTEX
invariant gl_Position;  // as the depth pre-pass places it
out vec3 positionWS;
out vec3 normalWS;
out vec4 tangentWS;
out vec2 uv;
out vec4 vertexColour;
void litVertex() {
    mat4 m = objectToWorld();
    vec4 p = m * vec4(inPosition, 1.0);
    positionWS = p.xyz;
    normalWS = normalToWorld(inNormal);
    tangentWS = vec4(normalize(mat3(m) * inTangent.xyz), inTangent.w);
    vec4 st = _BaseMap_ST == vec4(0.0) ? vec4(1, 1, 0, 0) : _BaseMap_ST;
    uv = inUv * st.xy + st.zw;
    vertexColour = inColour;
    gl_Position = _ViewProjectionMatrix * p;
}
#else
in vec3 positionWS;
in vec3 normalWS;
in vec4 tangentWS;
in vec2 uv;
in vec4 vertexColour;

vec4 albedo() { return texture(_BaseMap, uv) * _BaseColor * vertexColour; }

vec3 surfaceNormal() {
    vec3 n = normalize(normalWS);
    if (!gl_FrontFacing) n = -n;
#ifdef _NORMALMAP
    vec3 t = normalize(tangentWS.xyz - n * dot(n, tangentWS.xyz));
    vec3 b = cross(n, t) * tangentWS.w;
    vec3 m = texture(_BumpMap, uv).xyz * 2.0 - 1.0;
    n = normalize(t * m.x + b * m.y + n * m.z);
#endif
    return n;
}
#endif
