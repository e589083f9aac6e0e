/*
 * Turns a press or drag into a value, and the value into anchors for the fill and handle. Changes
 * go through set, which stores the value and moves the visuals before it notifies, so listeners
 * see the slider already updated.
 */
#include "engine/ui/slider.h"

#include "engine/scene/object.h"

namespace engine {

void Slider::awake() {
    Selectable::awake();
    set(value_, false);
    updateVisuals();
}

float Slider::valueFor(float t) const {
    float v = lerpUnclamped(minValue, maxValue, clamp01(t));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    return inverseLerp(minValue, maxValue, value_);
}

void Slider::set(float v, bool notify) {
    // std::clamp needs ordered bounds, and minValue may be the larger one for a slider that counts
    // down.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

UiRect* Slider::track() const {
    if (UiRect* h = handleRect.get())
        if (UiRect* p = h->parentRect()) return p;
    if (UiRect* f = fillRect.get())
        if (UiRect* p = f->parentRect()) return p;
    return object().getComponent<UiRect>();
}

void Slider::onPointer(PointerEventType type, const PointerEvent& event) {
    if (type != PointerEventType::PointerDown && type != PointerEventType::Drag) return;
    UiRect* t = track();
    vec2 local;
    if (!t || !t->screenPointToLocalPoint(event.position, local)) return;
    const UiBox r = t->rect();
    const int axis = vertical() ? 1 : 0;
    const float span = r.max[axis] - r.min[axis];
    if (span <= 0.0f) return;
    // On a track from 20 to 220, a pointer at 70 gives 50 / 200 = 0.25, or 0.75 when reversed.
    // Past the ends this leaves 0..1, and valueFor clamps it.
    float along = (local[axis] - r.min[axis]) / span;
    if (reversed()) along = 1.0f - along;
    setValue(valueFor(along));
}

// At t = 0.25 the fill's anchors span 0..0.25 along the axis, or 0.75..1 when reversed.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    if (UiRect* f = fillRect.get()) {
        f->anchorMin = vec2(0.0f);
        f->anchorMax = vec2(1.0f);
        if (reversed())
            f->anchorMin[axis] = 1.0f - t;
        else
            f->anchorMax[axis] = t;
    }
    if (UiRect* h = handleRect.get()) {
        h->anchorMin = vec2(0.0f);
        h->anchorMax = vec2(1.0f);
        h->anchorMin[axis] = h->anchorMax[axis] = reversed() ? 1.0f - t : t;
    }
}

}  // namespace engine
