#pragma once

#include "engine/gpu/material.h"

namespace engine {

/// Names of the post-processing shaders (files under shaders/post/).
namespace post_shaders {
inline constexpr const char* kTemporalAa = "Hidden/Post/TemporalAntiAliasing";
inline constexpr const char* kMotionBlur = "Hidden/Post/MotionBlur";
/// Passes: 0 circle of confusion, 1 gaussian gather, 2 bokeh gather, 3 composite.
inline constexpr const char* kDepthOfField = "Hidden/Post/DepthOfField";
inline constexpr const char* kUber = "Hidden/Post/Uber";
inline constexpr const char* kFxaa = "Hidden/Post/Fxaa";

/// Defines the shaders (idempotent).
void registerShaders();
/// A material of one of the shaders above (registering them first).
MaterialPtr createMaterial(const char* shaderName);
}  // namespace post_shaders

}  // namespace engine
