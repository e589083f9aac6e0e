/*
 * Flattens the canvases into one sorted list of graphics, then uses that list both to draw and to
 * find what lies under a pointer. collect walks the object trees and sorts; buildDrawList reads
 * the result forwards, raycastCollected backwards, so what is drawn last is hit first. Pointer
 * input becomes samples, and handleSample turns each into press, move, release and hover steps
 * that send events to handlers on the objects. State between frames lives in one PointerState per
 * active pointer. The collected items hold raw pointers, so each use starts with a new collect.
 */
#include "engine/ui/ui_system.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_rect_mask.h"
#include "engine/ui/ui_text.h"

#include <algorithm>

namespace engine {

UiSystem::UiSystem(World& world) : world_(world) {}

// With a null `input` the hook does nothing, and samples can be fed through processPointers
// instead.
void UiSystem::attach(const Input* input) {
    input_ = input;
    world_.addStageHook(FrameStage::Input, [this] {
        if (input_) processInput(*input_);
    });
    world_.addStageHook(FrameStage::Ui, [this] { buildDrawList(); });
}

// On a screen 720 high, window y 100 becomes 620, and 620 maps back to 100.
vec2 UiSystem::windowToScreen(vec2 window) const {
    return {window.x, static_cast<float>(world_.screen().height) - window.y};
}

vec2 UiSystem::screenToWindow(vec2 screen) const {
    return windowToScreen(screen);  // the flip is its own inverse
}

// ---- Draw order ----

void UiSystem::addRootCanvases(Scene& scene) {
    CanvasRegistry* registry = scene.findExtension<CanvasRegistry>();
    if (!registry) return;
    // Drop removed canvases, and hand over those whose object moved to the persistent scene so
    // they outlive this scene's registry.
    std::erase_if(registry->canvases, [&scene](const Ref<Canvas>& ref) {
        Canvas* c = ref.get();
        if (!c) return true;
        Scene& home = c->object().scene();
        if (&home == &scene) return false;
        home.extension<CanvasRegistry>().canvases.push_back(ref);
        return true;
    });
    for (const Ref<Canvas>& ref : registry->canvases) {
        Canvas* c = ref.get();
        // Other canvases are reached by walking down from a root; walk gives them a layer of their
        // own if they override sorting.
        if (c->isActiveAndEnabled() && c->isRoot())
            layers_.push_back({&c->object(), c->sortOrder, false, UiBox{}});
    }
}

void UiSystem::collect() {
    layers_.clear();
    items_.clear();
    addRootCanvases(world_.activeScene());
    addRootCanvases(world_.persistentScene());
    // Walking a layer may find nested layers; they join the list and are walked in turn.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Copied, not referenced: walk may append to layers_ and move its elements while this
        // layer is still in use.
        const Layer layer = layers_[i];
        walk(*layer.root, static_cast<int>(i), layer.clipped, layer.clip, true);
    }
    // Layers by sort order, ties in the order they were found; then items by layer and sequence.
    layerOrder_.resize(layers_.size());
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layerOrder_[i] = static_cast<int>(i);
    std::sort(layerOrder_.begin(), layerOrder_.end(), [&](int a, int b) {
        const int sa = layers_[static_cast<std::size_t>(a)].sortOrder;
        const int sb = layers_[static_cast<std::size_t>(b)].sortOrder;
        // std::sort does not keep equal elements in order, so the index decides ties.
        return sa != sb ? sa < sb : a < b;
    });
    // The inverse of layerOrder_, giving each layer its place in the drawing order. Sort orders
    // {2, 0, 1} give layerOrder_ {1, 2, 0} and layerPosition_ {2, 0, 1}: layer 0 is drawn last.
    layerPosition_.resize(layers_.size());
    for (std::size_t k = 0; k < layerOrder_.size(); ++k)
        layerPosition_[static_cast<std::size_t>(layerOrder_[k])] = static_cast<int>(k);
    std::sort(items_.begin(), items_.end(), [&](const DrawItem& a, const DrawItem& b) {
        const int pa = layerPosition_[static_cast<std::size_t>(a.layer)];
        const int pb = layerPosition_[static_cast<std::size_t>(b.layer)];
        return pa != pb ? pa < pb : a.sequence < b.sequence;
    });
}

// Visits an object before its children, so children get higher sequence numbers and are drawn over
// it. An inactive object hides its whole subtree. `clip` is passed by value, so a mask narrows it
// for this branch and leaves siblings alone.
void UiSystem::walk(Object& object, int layer, bool clipped, UiBox clip, bool layerRoot) {
    if (!object.activeSelf()) return;
    // A layer's root must skip this test. Otherwise it would queue itself again on each walk and
    // the loop in collect would never end.
    if (!layerRoot) {
        const Canvas* nested = object.getComponent<Canvas>();
        if (nested && nested->enabled() && nested->overrideSorting) {
            // The layer takes the current clip along, so it escapes its parent's sorting but not
            // the masks above it.
            layers_.push_back({&object, nested->sortOrder, clipped, clip});
            return;
        }
    }
    // An object without a rectangle draws nothing itself, but its children are still walked.
    const UiRect* rect = object.getComponent<UiRect>();
    if (rect) {
        const UiRectMask* mask = object.getComponent<UiRectMask>();
        if (mask && mask->enabled()) {
            const UiBox r = rect->screenRect();
            // Nested masks keep their overlap: x 0 to 100 with x 50 to 200 leaves 50 to 100. This
            // happens before the graphics are gathered, so a mask also clips those on its own
            // object.
            clip = clipped ? clip.intersect(r) : r;
            clipped = true;
        }
        bool placed = false;
        UiRect::Placement placement;
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<UiGraphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            // Worked out at the first enabled graphic and shared by the others on the object, so
            // plain containers skip the cost.
            if (!placed) {
                placement = rect->placement();
                placed = true;
            }
            // The length of the transformed x axis gives the pixels per unit whatever the
            // rotation: a scale of 2 turned by 90 degrees gives the column (0, 2, 0), still length
            // 2.
            UiDrawContext context{placement.toScreen, placement.rect,
                                  glm::length(vec3(placement.toScreen[0])), clipped, clip};
            items_.push_back({graphic, context, layer, static_cast<int>(items_.size())});
        }
    }
    for (Transform* child : object.transform().children())
        walk(child->object(), layer, clipped, clip, false);
}

void UiSystem::buildDrawList() {
    collect();
    drawList_.clear();
    for (const DrawItem& item : items_) {
        drawList_.setClip(item.context.clipped, item.context.clip);
        item.graphic->populate(drawList_, item.context);
    }
}

// ---- Hit testing ----

Object* UiSystem::raycast(vec2 screenPoint) {
    collect();
    return raycastCollected(screenPoint);
}

Object* UiSystem::raycastCollected(vec2 screenPoint) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const UiGraphic& g = *it->graphic;
        if (!g.raycastTarget || !g.isActiveAndEnabled()) continue;
        // The part of a widget that a mask hides takes no hits, so the pointer falls through to
        // what is drawn there.
        if (it->context.clipped && !it->context.clip.contains(screenPoint)) continue;
        const UiRect* rect = g.rect();
        if (rect && rect->containsScreenPoint(screenPoint)) return &g.object();
    }
    return nullptr;
}

// ---- Dispatch ----

Object* UiSystem::findHandler(Object* from, PointerEventType type) {
    const unsigned bit = pointerEventBit(type);
    // Climbs from the hit object to the nearest one with an active handler that wants this event,
    // so an icon without handlers passes a press up to its button. A null `from` yields null.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        Object& o = t->object();
        for (const auto& component : o.components()) {
            auto* handler = dynamic_cast<PointerHandler*>(component.get());
            if (handler && component->isActiveAndEnabled() && (handler->pointerEventMask() & bit)) return &o;
        }
    }
    return nullptr;
}

// Delivers to the target's own components and does not climb; callers pick the target with
// findHandler first.
void UiSystem::send(Object* target, PointerEventType type, const PointerEvent& event) {
    if (!target) return;
    const unsigned bit = pointerEventBit(type);
    // By index and re-checked each time: a handler may add components or switch this one off.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* component = target->components()[i].get();
        auto* handler = dynamic_cast<PointerHandler*>(component);
        if (handler && component->isActiveAndEnabled() && (handler->pointerEventMask() & bit))
            handler->onPointerEvent(type, event);
    }
}

// Finds the state for this id or adds one. The reference points into pointers_ and holds until
// another state is added, so each sample is handled fully before the next lookup.
UiSystem::PointerState& UiSystem::pointer(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return p;
    PointerState& p = pointers_.emplace_back();
    p.id = id;
    return p;
}

PointerEvent UiSystem::eventFor(const PointerState& p, vec2 delta, Object* hit) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.pressTarget = p.press;
    e.currentTarget = hit;
    return e;
}

void UiSystem::processInput(const Input& input) {
    samples_.clear();
    for (const Touch& t : input.touches()) {
        // Held is the default for a touch whose phase is none of the three tested below.
        PointerSample s{t.fingerId, windowToScreen(t.position), PointerSample::Phase::Held};
        if (t.phase == TouchPhase::Began)
            s.phase = PointerSample::Phase::Down;
        else if (t.phase == TouchPhase::Ended)
            s.phase = PointerSample::Phase::Up;
        else if (t.phase == TouchPhase::Cancelled)
            s.phase = PointerSample::Phase::Cancel;
        samples_.push_back(s);
    }
    if (!input.mouseIsFinger()) {
        // The mouse is one more pointer, present all the time so it can hover.
        PointerSample s{Input::kMouseFingerId, windowToScreen(input.mousePosition()),
                        PointerSample::Phase::Hover};
        // Down is tested first. If a press and a lift are both reported in one frame, the sample
        // is Down; the next frame's Hover then finds the pointer still down and releases it, so
        // the click is not lost.
        if (input.getMouseButtonDown(MouseButton::Left))
            s.phase = PointerSample::Phase::Down;
        else if (input.getMouseButtonUp(MouseButton::Left))
            s.phase = PointerSample::Phase::Up;
        else if (input.getMouseButton(MouseButton::Left))
            s.phase = PointerSample::Phase::Held;
        samples_.push_back(s);
    }
    processPointers(samples_);
}

void UiSystem::processPointers(std::span<const PointerSample> samples) {
    for (PointerState& p : pointers_)
        p.seen = false;
    for (const PointerSample& s : samples) {
        PointerState& p = pointer(s.id);
        // A new state starts at the sample's position. A finger landing at (300, 200) thus has a
        // delta of zero, not a jump from the origin.
        const bool fresh = !p.seen && !p.down && !p.hovered;
        if (fresh) p.position = s.position;
        p.seen = true;
        handleSample(p, s);
    }
    // Pointers that vanished without lifting are cancelled.
    for (PointerState& p : pointers_) {
        if (p.seen) continue;
        PointerEvent e = eventFor(p, vec2(0.0f), nullptr);
        if (p.down) release(p, nullptr, true, e);
        hover(p, nullptr, e);
    }
    // A pointer that is neither pressed nor over anything has no state worth keeping; its next
    // sample starts afresh.
    std::erase_if(pointers_, [](const PointerState& p) { return !p.seen || (!p.down && !p.hovered); });
}

void UiSystem::handleSample(PointerState& p, const PointerSample& s) {
    using Phase = PointerSample::Phase;
    // Taken before the stored position is overwritten, while the event below needs the new
    // position.
    const vec2 delta = s.position - p.position;
    p.position = s.position;
    collect();  // an earlier pointer's handler may have opened or closed something
    Object* hit = raycastCollected(s.position);
    PointerEvent e = eventFor(p, delta, hit);
    switch (s.phase) {
        case Phase::Down:
            // A second Down without a lift between ends the earlier press first, so its handlers
            // still get their PointerUp.
            if (p.down) release(p, hit, false, e);
            // Hover comes before the press, so a widget gets PointerEnter before PointerDown.
            hover(p, hit, e);
            press(p, hit, e);
            break;
        case Phase::Held:
            hover(p, hit, e);
            if (p.down)
                move(p, e);
            else
                press(p, hit, e);  // a finger we never saw land
            break;
        case Phase::Up:
        case Phase::Cancel:
        case Phase::Hover: {
            const bool lifting = p.down;
            // The last movement is delivered before the release, so a drag gets its final delta
            // ahead of EndDrag.
            if (lifting) move(p, e);
            if (s.phase != Phase::Hover || lifting) release(p, hit, s.phase == Phase::Cancel, e);
            // A touch hovers only while it is down; the mouse hovers all the time.
            const bool stays = s.phase == Phase::Hover || p.id == Input::kMouseFingerId;
            hover(p, stays ? hit : nullptr, e);
            break;
        }
    }
}

// Fixes the receivers for the whole press. They can differ: pressing a button in a scrolling list
// may give the click to the button and the drag to the list.
void UiSystem::press(PointerState& p, Object* hit, const PointerEvent& event) {
    p.down = true;
    p.dragging = false;
    p.pressPosition = p.position;
    Object* down = findHandler(hit, PointerEventType::PointerDown);
    Object* click = findHandler(hit, PointerEventType::PointerClick);
    Object* drag = findHandler(hit, PointerEventType::Drag);
    if (!drag) drag = findHandler(hit, PointerEventType::BeginDrag);
    // An object that handles clicks but not PointerDown becomes the press target too, so it still
    // gets PointerUp.
    p.press = down ? down : click;
    p.click = click;
    p.drag = drag;
    // The incoming event was filled before this press was stored, so a copy carries the new
    // position and target.
    PointerEvent e = event;
    e.pressPosition = p.pressPosition;
    e.pressTarget = p.press;
    send(down, PointerEventType::PointerDown, e);
}

// Drags go to the object chosen at the press, even after the pointer has left it. There is no
// threshold: the first nonzero delta sends BeginDrag and then Drag with that same delta.
void UiSystem::move(PointerState& p, PointerEvent& event) {
    Object* drag = p.drag.get();
    if (!drag || event.delta == vec2(0.0f)) return;
    if (!p.dragging) {
        p.dragging = true;
        event.dragging = true;
        send(drag, PointerEventType::BeginDrag, event);
    }
    send(drag, PointerEventType::Drag, event);
}

// Sends PointerUp, then PointerClick, then EndDrag, and clears the press afterwards.
void UiSystem::release(PointerState& p, Object* hit, bool cancelled, PointerEvent& event) {
    event.dragging = p.dragging;
    send(p.press.get(), PointerEventType::PointerUp, event);
    Object* click = p.click.get();
    // A click needs the lift to resolve to the same handler as the press, so sliding from a
    // button's icon to its label still counts. Having dragged does not rule it out; event.dragging
    // tells the handler.
    if (!cancelled && click && findHandler(hit, PointerEventType::PointerClick) == click)
        send(click, PointerEventType::PointerClick, event);
    if (p.dragging) send(p.drag.get(), PointerEventType::EndDrag, event);
    p.down = false;
    p.dragging = false;
    p.press.reset();
    p.click.reset();
    p.drag.reset();
}

void UiSystem::hover(PointerState& p, Object* target, const PointerEvent& event) {
    Object* old = p.hovered.get();
    if (old == target) return;
    // Exit what is no longer under the pointer and enter what newly is, leaving shared ancestors.
    chainOld_.clear();
    chainNew_.clear();
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent())
        chainOld_.push_back(&t->object());
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chainNew_.push_back(&t->object());
    // Both chains run from the object up to its root, so shared ancestors sit at the back. Moving
    // from list/row1/icon to list/row2 drops list, leaving icon and row1 to exit and row2 to
    // enter.
    while (!chainOld_.empty() && !chainNew_.empty() && chainOld_.back() == chainNew_.back()) {
        chainOld_.pop_back();
        chainNew_.pop_back();
    }
    p.hovered = target;
    for (Object* o : chainOld_)
        send(o, PointerEventType::PointerExit, event);
    // Reversed so that parents are entered before children; exits above run from the innermost
    // outwards.
    for (auto it = chainNew_.rbegin(); it != chainNew_.rend(); ++it)
        send(*it, PointerEventType::PointerEnter, event);
}

// ---- Widgets for scripts ----

std::vector<WidgetInfo> UiSystem::visibleWidgets() {
    collect();
    std::vector<WidgetInfo> out;
    const UiBox screen{vec2(0.0f), vec2(static_cast<float>(world_.screen().width),
                                        static_cast<float>(world_.screen().height))};
    for (const DrawItem& item : items_) {
        Object& o = item.graphic->object();
        if (!item.graphic->isActiveAndEnabled()) continue;
        // An object with several graphics is listed once, at the place of its first.
        if (std::any_of(out.begin(), out.end(), [&](const WidgetInfo& w) { return w.object == &o; }))
            continue;
        const UiRect* rect = item.graphic->rect();
        if (!rect) continue;
        UiBox r = rect->screenRect();
        // Cutting by the mask also moves the tap point into the visible part: a row from y 0 to
        // 100 cut to 60 to 100 is tapped at y 80.
        if (item.context.clipped) r = r.intersect(item.context.clip);
        if (r.intersect(screen).empty()) continue;
        WidgetInfo w;
        w.name = o.name();
        w.object = &o;
        w.screenRect = r;
        w.windowPoint = screenToWindow(r.centre());
        if (const UiText* text = o.getComponent<UiText>()) w.text = text->plainText();
        out.push_back(std::move(w));
    }
    return out;
}

std::optional<WidgetInfo> UiSystem::findWidget(std::string_view name) {
    std::optional<WidgetInfo> found;
    // The list is in draw order, so the last match overwrites earlier ones and the topmost wins.
    for (WidgetInfo& w : visibleWidgets())
        if (w.name == name) found = std::move(w);
    return found;
}

// Collects again, so it judges the scene as it is now, but at the centre stored in `widget`. The
// object pointer is compared and not followed.
bool UiSystem::reachable(const WidgetInfo& widget) {
    Object* hit = raycast(widget.screenRect.centre());
    // Walk up from what is hit: a tap on a button's icon still reaches the button.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->object() == widget.object) return true;
    return false;
}

}  // namespace engine
