// Surface data and the screen-space ray march shared by the reflection passes. View space looks
// along -z; "depth" below is the positive distance along the view axis in metres.
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraBackDepthTexture;
uniform sampler2D _GBuffer1;  // specular colour rgb, smoothness
uniform sampler2D _GBuffer2;  // world normal * 0.5 + 0.5, smoothness
uniform mat4 _SsrProjection;  // view to clip, as the depth texture was drawn
uniform mat4 _SsrInverseProjection;
uniform mat4 _SsrWorldToView;
uniform mat4 _SsrViewToWorld;
uniform vec4 _SsrFrameParams;  // frame index, history valid, colour display-encoded

uniform float _StepSize;            // first stride in tens of depth-buffer pixels at full resolution
uniform float _StepSizeMultiplier;  // growth of the stride per step
uniform int _MaxStep;
uniform float _Intensity;
uniform float _MinSmoothness;
uniform float _FadeSmoothness;
uniform float _EdgeFade;   // fraction of half the screen over which hits near a border fade
uniform float _Thickness;  // metres of the constant slab near the camera
uniform float _DownSample;  // trace resolution / camera resolution

// Longest stride, as a fraction of the depth buffer's height (22 pixels at 720 lines): a ray that
// enters an object and leaves its silhouette within one stride misses it.
const float kMaxStrideOfHeight = 1.0 / 32.0;
const int kRefineSteps = 5;  // bisections of the last stride, to under a pixel

struct Surface {
    bool valid;
    float deviceDepth;
    vec3 positionVS;
    vec3 normalWS;
    vec3 normalVS;
    vec3 specular;
    float smoothness;
};

float eyeDepth(float deviceDepth) {
    // Inverts the projection's depth row: clip z = a * z + b, clip w = -z.
    float ndc = deviceDepth * 2.0 - 1.0;
    return _SsrProjection[3][2] / (ndc + _SsrProjection[2][2]);
}

vec3 viewPositionAt(vec2 uv, float deviceDepth) {
    vec4 p = _SsrInverseProjection * vec4(uv * 2.0 - 1.0, deviceDepth * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

Surface surfaceAt(vec2 uv) {
    Surface s;
    s.deviceDepth = textureLod(_CameraDepthTexture, uv, 0.0).r;
    vec4 g1 = textureLod(_GBuffer1, uv, 0.0);
    vec4 g2 = textureLod(_GBuffer2, uv, 0.0);
    s.specular = g1.rgb;
    s.smoothness = g2.a;
    s.normalWS = normalize(g2.xyz * 2.0 - 1.0);
    s.normalVS = normalize(mat3(_SsrWorldToView) * s.normalWS);
    s.positionVS = viewPositionAt(uv, s.deviceDepth);
    // Sky, and opaque surfaces without a G-buffer pass (their specular stays cleared), reflect
    // nothing.
    s.valid = s.deviceDepth < 1.0 && dot(s.specular, s.specular) > 0.0;
    return s;
}

// 0 below the minimum smoothness, rising to 1 at the fade smoothness.
float smoothnessFade(float smoothness) {
    if (smoothness < _MinSmoothness) return 0.0;
    return saturate((smoothness - _MinSmoothness) / max(_FadeSmoothness - _MinSmoothness, 1e-4));
}

float edgeFade(vec2 uv) {
    if (_EdgeFade <= 0.0) return 1.0;
    vec2 border = min(uv, 1.0 - uv);
    return saturate(min(border.x, border.y) / (_EdgeFade * 0.5));
}

// Where the slab of scene behind a pixel ends, as a depth.
float slabEnd(ivec2 pixel, float sceneDepth) {
#ifdef _BACKFACE_ENABLED
    float back = texelFetch(_CameraBackDepthTexture, pixel, 0).r;
    if (back < 1.0) {
        float backDepth = eyeDepth(back);
        if (backDepth > sceneDepth) return backDepth;
    }
#endif
    // Far surfaces cover more depth per pixel, so the constant slab widens with distance.
    return sceneDepth + _Thickness * (1.0 + sceneDepth * 0.05);
}

// Interleaved gradient noise (Jimenez 2014, "Next Generation Post Processing in Call of Duty:
// Advanced Warfare"), 0..1, offset per frame.
float gradientNoise(vec2 pixel, float frame) {
    pixel += frame * 5.588238;
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

struct RayHit {
    bool found;
    vec2 uv;
    float fade;  // 1 for a hit well inside the march, falling to 0 at its last steps
};

// Screen-space ray march after McGuire and Mara 2014, "Efficient GPU Screen-Space Ray Tracing":
// the view-space segment is projected once and walked in depth-buffer pixels, with the
// homogeneous coordinates (q = p / w, k = 1 / w) interpolated linearly along the screen, which
// is exact under perspective, so a step costs one depth fetch. A step hits when the ray's depth
// interval since the previous step overlaps the slab behind the scene's surface at that pixel.
// Our strides grow from _StepSize x 10 pixels by _StepSizeMultiplier up to a cap, and the last
// stride is bisected, so the quality's step count buys distance rather than precision.
RayHit traceRay(vec3 origin, vec3 direction, float jitter) {
    RayHit hit;
    hit.found = false;
    hit.uv = vec2(0.0);
    hit.fade = 0.0;
    vec2 size = vec2(textureSize(_CameraDepthTexture, 0));
    // Keep the segment in front of the near plane: the projection is undefined behind the eye.
    float nearPlane = _SsrProjection[3][2] / (_SsrProjection[2][2] - 1.0);  // positive metres
    float rayLength = 1000.0;
    if (direction.z > 0.0) rayLength = min(rayLength, (-nearPlane * 1.01 - origin.z) / direction.z);
    if (rayLength <= 0.0) return hit;
    vec3 end = origin + direction * rayLength;

    vec4 h0 = _SsrProjection * vec4(origin, 1.0);
    vec4 h1 = _SsrProjection * vec4(end, 1.0);
    float k0 = 1.0 / h0.w, k1 = 1.0 / h1.w;
    vec3 q0 = origin * k0, q1 = end * k1;
    vec2 p0 = (h0.xy * k0 * 0.5 + 0.5) * size;
    vec2 p1 = (h1.xy * k1 * 0.5 + 0.5) * size;

    // Clip the far end to the screen so no steps are spent outside it.
    vec2 dir2 = p1 - p0;
    float tScreen = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        if (dir2[axis] > 1e-6) tScreen = min(tScreen, (size[axis] - 0.5 - p0[axis]) / dir2[axis]);
        if (dir2[axis] < -1e-6) tScreen = min(tScreen, (0.5 - p0[axis]) / dir2[axis]);
    }
    tScreen = max(tScreen, 0.0);
    p1 = mix(p0, p1, tScreen);
    q1 = mix(q0, q1, tScreen);
    k1 = mix(k0, k1, tScreen);

    vec2 delta = p1 - p0;
    float pixels = max(abs(delta.x), abs(delta.y));
    if (pixels < 1.0) return hit;
    // Derivatives per pixel along the major axis.
    vec2 dp = delta / pixels;
    vec3 dq = (q1 - q0) / pixels;
    float dk = (k1 - k0) / pixels;

    float maxStride = max(2.0, size.y * kMaxStrideOfHeight);
    float stride = clamp(_StepSize * 10.0 / max(_DownSample, 0.25), 1.0, maxStride);
    // The jitter moves every sample back by a share of its own stride, so rays of neighbouring
    // pixels sample out of phase all along the march, not only at its short first strides.
    // The first keeps at least half a stride from the origin, whose own depth, at a glancing
    // angle, would read as a hit.
    float along = stride;  // the unjittered sample, in pixels from the origin
    float t = along - stride * 0.5 * jitter;
    float previousT = 0.0;
    float previousDepth = -origin.z;
    for (int i = 0; i < _MaxStep; ++i) {
        // The last sample lands on the screen's border itself, so a ray that meets a surface
        // between its last stride and the border is not lost to a gap along the edge.
        if (t > pixels) {
            if (previousT >= pixels) break;
            t = pixels;
        }
        vec2 p = p0 + dp * t;
        float rayDepth = -(q0.z + dq.z * t) / (k0 + dk * t);
        ivec2 pixel = ivec2(p);
        float d = texelFetch(_CameraDepthTexture, pixel, 0).r;
        float sceneDepth = eyeDepth(d);
        float rayNear = min(previousDepth, rayDepth);
        float rayFar = max(previousDepth, rayDepth);
        if (d < 1.0 && rayFar >= sceneDepth && rayNear <= slabEnd(pixel, sceneDepth)) {
            // Bisect to the first point behind the surface.
            float lo = previousT, hi = t;
            float hiScene = sceneDepth, hiRay = rayDepth;
            for (int r = 0; r < kRefineSteps; ++r) {
                float mid = 0.5 * (lo + hi);
                vec2 pm = p0 + dp * mid;
                float md = -(q0.z + dq.z * mid) / (k0 + dk * mid);
                float sd = eyeDepth(texelFetch(_CameraDepthTexture, ivec2(pm), 0).r);
                if (md >= sd) {
                    hi = mid;
                    hiScene = sd;
                    hiRay = md;
                } else {
                    lo = mid;
                }
            }
            // A long stride can span a slab it never enters, as a ray grazing under a body
            // does; the point found must itself lie within the slab, or the march goes on.
            if (hiRay <= slabEnd(ivec2(p0 + dp * hi), hiScene)) {
                hit.found = true;
                hit.uv = (p0 + dp * hi) / size;
                // Progress through the march, continuous within the last stride: a fade on the
                // step index alone would fall in one flat band per step.
                float within = saturate((hi - previousT) / max(t - previousT, 1e-4));
                float progress = (float(i) + within) / float(_MaxStep);
                hit.fade = 1.0 - smoothstep(0.75, 1.0, progress);
                return hit;
            }
        }
        previousT = t;
        previousDepth = rayDepth;
        stride = min(stride * _StepSizeMultiplier, maxStride);
        along += stride;
        t = along - stride * jitter;
    }
    return hit;
}

// Rays toward the camera mostly leave the screen behind the viewer; fade them out.
float facingFade(vec3 directionVS) {
    return 1.0 - smoothstep(0.4, 0.9, directionVS.z);
}

// The split-sum scale of the specular lobe for a roughness (Karis 2014, "Physically Based
// Shading on Mobile"), the same fit the lit shaders weight their environment with.
vec3 specularLobeWeight(vec3 f0, float roughness, float nv) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

// What the lit shaders already added from the environment along the mirror direction; the
// traced reflection replaces it where the trace is confident. Nothing is known of it once the
// colour is display-encoded.
vec3 environmentAlong(vec3 reflectedWS, float roughness) {
    if (_SsrFrameParams.z > 0.5 || _GlossyEnvironmentParams.x <= 0.0) return vec3(0.0);
    float mip = roughness * (_GlossyEnvironmentParams.y - 1.0);
    return textureLod(_GlossyEnvironmentCubeMap, reflectedWS, mip).rgb * _GlossyEnvironmentParams.x;
}
