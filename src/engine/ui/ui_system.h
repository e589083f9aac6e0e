#pragma once

#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_graphic.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Scene;
class Input;
class Object;

/// A pointer as the UI reads it in one frame. Positions are screen pixels, origin bottom-left.
struct PointerSample {
    enum class Phase : std::uint8_t {
        Hover,   ///< present but not pressed (the mouse)
        Down,    ///< pressed this frame
        Held,    ///< still pressed
        Up,      ///< lifted this frame
        Cancel,  ///< taken away by the system: no click
    };
    int id = 0;
    vec2 position{0.0f};
    Phase phase = Phase::Hover;
};

/// A widget as scripts see it: drawn this frame and at least partly on screen.
struct WidgetInfo {
    std::string name;
    Object* object = nullptr;
    UiBox screenRect;        ///< pixels, origin bottom-left
    vec2 windowPoint{0.0f};  ///< its centre in window pixels (origin top-left), where a tap lands
    std::string text;        ///< its label's text without markup, if it has one
};

/// Lays out, hit-tests and draws every canvas of the world, and carries pointers to widgets.
///
/// Pointers are independent: each finger (and the mouse) has its own hovered widget, press
/// target and drag, so one finger can hold a pedal while another steers. The topmost graphic with
/// raycastTarget under a pointer takes it, in draw order: canvases by sort order, then objects
/// depth first in their hierarchy, children over parents.
class UiSystem {
  public:
    explicit UiSystem(World& world);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Hooks pointer handling to the world's input stage (reading `input`, when given) and draw
    /// list building to its UI stage. The system must outlive the world's frames.
    void attach(const Input* input);

    /// Turns this frame's touches and mouse into pointer samples and processes them.
    void processInput(const Input& input);
    /// Processes one frame of pointers; a pointer missing from `samples` is cancelled.
    void processPointers(std::span<const PointerSample> samples);

    /// Builds this frame's draw list.
    void buildDrawList();
    const UiDrawList& drawList() const { return drawList_; }

    /// The topmost raycast target under a screen point (origin bottom-left), or null.
    Object* raycast(vec2 screenPoint);

    /// Widgets drawn this frame that are at least partly on screen, in draw order.
    std::vector<WidgetInfo> visibleWidgets();
    /// The topmost visible widget with this object name.
    std::optional<WidgetInfo> findWidget(std::string_view name);
    /// Whether a tap at the widget's centre reaches it or its children rather than something
    /// drawn over it.
    bool reachable(const WidgetInfo& widget);

    vec2 windowToScreen(vec2 window) const;
    vec2 screenToWindow(vec2 screen) const;

  private:
    struct DrawItem {
        UiGraphic* graphic;
        UiDrawContext context;
        int layer;
        int sequence;
    };
    struct Layer {
        Object* root;
        int sortOrder;
        bool clipped;
        UiBox clip;
    };
    struct PointerState {
        int id = 0;
        bool seen = false;
        bool down = false;
        bool dragging = false;
        vec2 position{0.0f};
        vec2 pressPosition{0.0f};
        Ref<Object> hovered;
        Ref<Object> press;
        Ref<Object> click;
        Ref<Object> drag;
    };

    /// Gathers every drawn graphic in draw order. Run before each use: the items point at live
    /// components only until the frame's removals.
    void collect();
    Object* raycastCollected(vec2 screenPoint) const;
    void walk(Object& object, int layer, bool clipped, UiBox clip, bool layerRoot);
    void addRootCanvases(Scene& scene);

    PointerState& pointer(int id);
    void handleSample(PointerState& p, const PointerSample& sample);
    void press(PointerState& p, Object* hit, const PointerEvent& event);
    void move(PointerState& p, PointerEvent& event);
    void release(PointerState& p, Object* hit, bool cancelled, PointerEvent& event);
    void hover(PointerState& p, Object* target, const PointerEvent& event);
    PointerEvent eventFor(const PointerState& p, vec2 delta, Object* hit) const;

    static Object* findHandler(Object* from, PointerEventType type);
    static void send(Object* target, PointerEventType type, const PointerEvent& event);

    World& world_;
    const Input* input_ = nullptr;
    std::vector<Layer> layers_;
    std::vector<int> layerOrder_;
    std::vector<int> layerPosition_;
    std::vector<DrawItem> items_;
    std::vector<PointerState> pointers_;
    std::vector<PointerSample> samples_;
    std::vector<Object*> chainOld_, chainNew_;
    UiDrawList drawList_;
};

}  // namespace engine
