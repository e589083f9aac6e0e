/*
 * Keeps the state of keys, mouse, touches and accelerometer for the frame loop. beginFrame()
 * settles the previous frame and clears its press and release marks; events that arrive afterwards
 * update the state, and readers then query it. Axes are computed on demand from the held keys.
 * Touches live in a packed array whose slots are shared with frameStart_ and pendingEnd_, so the
 * three must stay in step. The left mouse button can also drive a touch through the same path as
 * real fingers.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

namespace engine {
namespace {

struct AxisKeys {
    Key negative, positive, altNegative, altPositive;
};
// Rows follow the order of Axis, because getAxisRaw() uses the axis as the index.
constexpr std::array<AxisKeys, static_cast<std::size_t>(Axis::Count)> kAxisKeys{{
    {Key::Left, Key::Right, Key::A, Key::D},
    {Key::Down, Key::Up, Key::S, Key::W},
}};

/// One frame of axis response: toward the held direction at the sensitivity, back to rest at the
/// gravity, and straight through 0 when the held direction is opposite to the current value.
float advanceAxis(float value, float raw, float dt) {
    if (raw == 0.0f) return moveTowards(value, 0.0f, Input::kAxisGravity * dt);
    if (value * raw < 0.0f) value = 0.0f;
    return moveTowards(value, raw, Input::kAxisSensitivity * dt);
}

bool isEnd(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

std::optional<Axis> axisFromName(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    return std::nullopt;
}

void Input::beginFrame(float dt) {
    // Must run before frameDt_ changes: getAxis() here yields the value the ending frame finished
    // on, which becomes the base for the next one.
    for (std::size_t a = 0; a < kAxes; ++a)
        axisBase_[a] = getAxis(static_cast<Axis>(a));
    // A negative step would move the axes away from their targets.
    frameDt_ = std::max(dt, 0.0f);
    pressed_.reset();
    released_.reset();
    mousePressed_.reset();
    mouseReleased_.reset();
    retireTouches();
}

void Input::keyEvent(Key key, bool down) {
    std::size_t i = index(key);
    // A repeated report of the same state is dropped, so key repeat does not mark a held key as
    // pressed again. A press and release within one frame leaves both marks set and the key up.
    if (key == Key::Unknown || i >= kKeys || held_[i] == down) return;
    held_[i] = down;
    (down ? pressed_ : released_)[i] = true;
}

void Input::mouseMove(vec2 position) {
    mousePosition_ = position;
    if (mouseIsFinger_ && getMouseButton(MouseButton::Left))
        touchEvent(kMouseFingerId, position, TouchPhase::Moved);
}

void Input::mouseButton(MouseButton button, bool down) {
    std::size_t i = index(button);
    if (i >= kButtons || mouseHeld_[i] == down) return;
    mouseHeld_[i] = down;
    (down ? mousePressed_ : mouseReleased_)[i] = true;
    // Button events carry no position, so the finger lands at the last one mouseMove() stored.
    if (mouseIsFinger_ && button == MouseButton::Left)
        touchEvent(kMouseFingerId, mousePosition_, down ? TouchPhase::Began : TouchPhase::Ended);
}

void Input::setMouseIsFinger(bool on) {
    if (on == mouseIsFinger_) return;
    bool held = getMouseButton(MouseButton::Left);
    // A switch while the button is held starts or cancels the finger so touches stay paired.
    if (held && !on) touchEvent(kMouseFingerId, mousePosition_, TouchPhase::Cancelled);
    mouseIsFinger_ = on;
    if (held && on) touchEvent(kMouseFingerId, mousePosition_, TouchPhase::Began);
}

void Input::touchEvent(int fingerId, vec2 position, TouchPhase phase) {
    if (phase == TouchPhase::Began) {
        beginTouch(fingerId, position);
        return;
    }
    Touch* t = findTouchMutable(fingerId);
    // Moves and ends for a finger that never began are ignored. Stationary is not accepted from
    // callers, since retireTouches() assigns it.
    if (t == nullptr || isEnd(t->phase) || phase == TouchPhase::Stationary) return;
    auto i = static_cast<std::size_t>(t - touches_.data());
    if (pendingEnd_[i]) return;  // Already lifted; only its end is still to be reported.
    if (isEnd(phase)) {
        endTouch(*t, position, phase);
        return;
    }
    t->position = position;
    // Measured from the frame's start rather than the last event: moves from x 10 to 12 and then
    // 15 in one frame give 5.
    t->deltaPosition = position - frameStart_[i];
    // A new touch that also moves keeps Began for the whole frame, so readers do not miss it.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::setAccelerometer(vec3 acceleration) {
    acceleration_ = acceleration;
}

// The pointer refers to a slot that beginFrame() may reuse for another finger, so it should not be
// kept across frames.
const Touch* Input::findTouch(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId)
            return &touches_[static_cast<std::size_t>(i)];
    return nullptr;
}

Touch* Input::findTouchMutable(int fingerId) {
    return const_cast<Touch*>(findTouch(fingerId));
}

void Input::beginTouch(int fingerId, vec2 position) {
    Touch* t = findTouchMutable(fingerId);
    if (t == nullptr) {
        if (touchCount_ == kMaxTouches) return;  // More fingers than any screen reports.
        t = &touches_[static_cast<std::size_t>(touchCount_++)];
    }
    std::size_t i = static_cast<std::size_t>(t - touches_.data());
    *t = Touch{fingerId, position, vec2(0.0f), TouchPhase::Began};
    frameStart_[i] = position;
    // A slot past touchCount_ can still hold an old pending end, because retireTouches() clears
    // the slot it copies to, not the one it copies from. Left set, it would make touchEvent()
    // ignore the new finger's moves and its end.
    pendingEnd_[i].reset();
}

void Input::endTouch(Touch& t, vec2 position, TouchPhase phase) {
    std::size_t i = static_cast<std::size_t>(&t - touches_.data());
    t.position = position;
    t.deltaPosition = position - frameStart_[i];
    // A tap shorter than a frame still shows its Began to the readers of this frame.
    if (t.phase == TouchPhase::Began)
        pendingEnd_[i] = phase;
    else
        t.phase = phase;
}

// Drops touches whose end has been visible for a frame and packs the rest downwards in order. The
// write index never passes the read index, so no unread touch is overwritten.
void Input::retireTouches() {
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        auto from = static_cast<std::size_t>(i);
        if (isEnd(touches_[from].phase)) continue;
        auto to = static_cast<std::size_t>(kept++);
        touches_[to] = touches_[from];
        pendingEnd_[to] = pendingEnd_[from];
        Touch& t = touches_[to];
        t.deltaPosition = vec2(0.0f);
        frameStart_[to] = t.position;
        // Delivers an end held back by endTouch(): a quick tap reads Began in one frame, Ended in
        // the next, and is gone in the one after.
        t.phase = pendingEnd_[to].value_or(TouchPhase::Stationary);
        pendingEnd_[to].reset();
    }
    touchCount_ = kept;
}

float Input::getAxisRaw(Axis axis) const {
    std::size_t a = index(axis);
    if (a >= kAxes) return 0.0f;
    const AxisKeys& k = kAxisKeys[a];
    float positive = getKey(k.positive) || getKey(k.altPositive) ? 1.0f : 0.0f;
    float negative = getKey(k.negative) || getKey(k.altNegative) ? 1.0f : 0.0f;
    // Opposite keys cancel out: Left with D gives 1 - 1 = 0, while Left with A still gives -1.
    return positive - negative;
}

// Always steps from the frame's base value and stores nothing, so repeated calls do not add up,
// and a key event that arrives mid-frame shows at once.
float Input::getAxis(Axis axis) const {
    std::size_t a = index(axis);
    if (a >= kAxes) return 0.0f;
    return advanceAxis(axisBase_[a], getAxisRaw(axis), frameDt_);
}

std::optional<Axis> Input::lookUp(std::string_view name) const {
    std::optional<Axis> axis = axisFromName(name);
    // One flag covers all names: after the first unknown name is logged, later ones read as 0
    // silently, which keeps a per-frame query from flooding the log.
    if (!axis && !unknownAxisLogged_) {
        unknownAxisLogged_ = true;
        logError("input: no axis named '{}'", name);
    }
    return axis;
}

float Input::getAxis(std::string_view name) const {
    std::optional<Axis> axis = lookUp(name);
    return axis ? getAxis(*axis) : 0.0f;
}

float Input::getAxisRaw(std::string_view name) const {
    std::optional<Axis> axis = lookUp(name);
    return axis ? getAxisRaw(*axis) : 0.0f;
}

}  // namespace engine
