/*
 * Describes the blend, depth, cull and colour-mask state of a draw as plain comparable values. An
 * override pairs each replaceable part with a flag, and apply lays the flagged parts over a copy
 * of the pass's state. The colour mask has no override.
 */
#pragma once

#include <cstdint>

namespace engine {

enum class BlendFactor {
    Zero,
    One,
    SrcColour,
    OneMinusSrcColour,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColour,
    OneMinusDstColour,
    DstAlpha,
    OneMinusDstAlpha,
};
enum class CompareFunc { Never, Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual, Always };
enum class CullMode { Off, Back, Front };

// Colour and alpha have separate factor pairs. Equality compares the factors even when blending is
// disabled, so two disabled states can still differ.
struct BlendState {
    bool enabled = false;
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::Zero;
    BlendFactor srcAlpha = BlendFactor::One;
    BlendFactor dstAlpha = BlendFactor::Zero;
    bool operator==(const BlendState&) const = default;

    static BlendState opaque() { return {}; }
    // The alpha pair builds up coverage under additive blending: source alpha 0.5 over target
    // alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Using SrcAlpha there would square the source's
    // alpha.
    static BlendState alpha() {
        return {true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
                BlendFactor::OneMinusSrcAlpha};
    }
    // For colours already multiplied by their alpha, so the source is not scaled again.
    static BlendState premultiplied() {
        return {true, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
                BlendFactor::OneMinusSrcAlpha};
    }
    static BlendState additive() {
        // Zero and One for alpha leave the target's alpha as it was while the colours add up.
        return {true, BlendFactor::One, BlendFactor::One, BlendFactor::Zero, BlendFactor::One};
    }
};

/// Fixed-function state of one draw. Shader passes declare theirs; materials and renderer lists
/// may override parts of it.
struct RenderState {
    BlendState blend;
    bool depthWrite = true;
    // Equal depth passes, so a later draw of the same geometry is not rejected.
    CompareFunc depthTest = CompareFunc::LessEqual;
    CullMode cull = CullMode::Back;
    std::uint8_t colourMask = 0xF;  // bits r, g, b, a
    bool operator==(const RenderState&) const = default;
};

/// Parts of a render state to replace; unset fields keep the pass's value.
struct RenderStateOverride {
    bool overrideBlend = false;
    BlendState blend;
    bool overrideDepthWrite = false;
    bool depthWrite = true;
    bool overrideDepthTest = false;
    CompareFunc depthTest = CompareFunc::LessEqual;
    bool overrideCull = false;
    CullMode cull = CullMode::Back;
    bool operator==(const RenderStateOverride&) const = default;

    bool any() const { return overrideBlend || overrideDepthWrite || overrideDepthTest || overrideCull; }
    // Takes the state by value, leaving the caller's unchanged. The flags decide: a depthWrite of
    // false without overrideDepthWrite has no effect.
    RenderState apply(RenderState state) const {
        if (overrideBlend) state.blend = blend;
        if (overrideDepthWrite) state.depthWrite = depthWrite;
        if (overrideDepthTest) state.depthTest = depthTest;
        if (overrideCull) state.cull = cull;
        return state;
    }
};

}  // namespace engine
