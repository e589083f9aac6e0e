// Depth of field, shared by its passes: circle of confusion into alpha, a separable gaussian or a
// disc-shaped (bokeh) gather, and the composite of the sharp and the blurred image.
#include "post/fullscreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _DofSourceTexture;  // the sharp colour, composite only
uniform sampler2D _DofBlurTexture;    // the blurred colour with the circle of confusion, composite only
uniform vec4 _DofParams;   // gaussian: start, end (metres); bokeh: focus distance, lens coefficient
uniform vec4 _DofParams2;  // x largest radius in pixels, y near clip, z far clip
uniform vec4 _DofDirection;  // xy texel step of a gaussian pass

// 0..1: how blurred a pixel at this eye distance is, as a fraction of the largest radius.
float circleOfConfusion(float z) {
#ifdef DOF_BOKEH
    // Thin lens: the blur disc's diameter on the sensor grows with |z - focus| / z; the lens
    // coefficient folds aperture, focal length and sensor size into pixels.
    float focus = _DofParams.x;
    return clamp(_DofParams.y * abs(z - focus) / max(z, 1e-3) / _DofParams2.x, 0.0, 1.0);
#else
    return smoothstep(_DofParams.x, _DofParams.y, z);
#endif
}
#endif
