// Vertex inputs at the locations the device binds (see gpu_mesh.h).
#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec2 inUv;
layout(location = 4) in vec2 inUv2;
layout(location = 5) in vec4 inColour;
layout(location = 8) in mat4 inInstanceMatrix;

// Object to world of this vertex: the instance's matrix when instanced.
mat4 objectToWorld() {
#ifdef INSTANCING_ON
    return inInstanceMatrix;
#else
    return _ObjectToWorld;
#endif
}
vec3 normalToWorld(vec3 n) {
#ifdef INSTANCING_ON
    return normalize(mat3(inInstanceMatrix) * n);  // uniform scale assumed for scenery
#else
    return normalize(transpose(mat3(_WorldToObject)) * n);
#endif
}
#endif
