#include "engine/ui/dropdown.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

#include <fmt/format.h>

namespace engine {

namespace {

constexpr float kListPadding = 4.0f;  // canvas units around and between items

/// A canvas below the root that draws on its own, at `order`.
void addPopupCanvas(Object& o, int order) {
    Canvas& c = o.addComponent<Canvas>();
    c.overrideSorting = true;
    c.sortOrder = order;
}

}  // namespace

void Dropdown::awake() {
    Selectable::awake();
    refreshShownValue();
}

void Dropdown::onDisable() {
    hide();
    Selectable::onDisable();
}

void Dropdown::setValue(int index) {
    set(index, true);
}

void Dropdown::setValueWithoutNotify(int index) {
    set(index, false);
}

void Dropdown::set(int index, bool notify) {
    index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    const bool changed = index != value_;
    value_ = index;
    refreshShownValue();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Dropdown::refreshShownValue() {
    if (UiText* caption = captionText.get())
        caption->text =
            value_ < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value_)].text : "";
}

void Dropdown::onPointer(PointerEventType type, const PointerEvent&) {
    if (type == PointerEventType::PointerClick && !isExpanded()) show();
}

void Dropdown::show() {
    if (isExpanded() || options.empty()) return;
    Canvas* own = object().getComponentInParent<Canvas>();
    UiRect* rect = object().getComponent<UiRect>();
    if (!own || !rect) {
        logError("Dropdown {} needs a UiRect and a canvas above it", object().name());
        return;
    }
    Canvas& root = own->rootCanvas();
    Transform& rootTransform = root.object().transform();
    Scene& scene = object().scene();
    const Screen& screen = scene.world().screen();
    const vec2 half(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f);
    const float scale = root.scaleFactor();

    // Behind the list, covering the screen: a press outside the list closes it.
    Object& blocker = scene.createObject(object().name() + " Blocker", &rootTransform);
    addPopupCanvas(blocker, kListSortOrder - 1);
    blocker.addComponent<UiRect>().stretchToParent();
    blocker.addComponent<UiImage>().colour = Colour::clear();
    Ref<Dropdown> self(this);
    blocker.addComponent<Button>().onClick.addListener([self] {
        if (Dropdown* d = self.get()) d->hide();
    });
    blocker_ = blocker;

    // The list opens below the control, or above it when there is no room below.
    const UiBox at = rect->screenRect();
    const float height =
        static_cast<float>(options.size()) * itemHeight + kListPadding * (options.size() + 1.0f);
    const bool below = at.min.y - height * scale >= 0.0f;
    Object& list = scene.createObject(object().name() + " List", &rootTransform);
    addPopupCanvas(list, kListSortOrder);
    UiRect& lr = list.addComponent<UiRect>();
    lr.anchorMin = lr.anchorMax = vec2(0.5f);
    lr.pivot = below ? vec2(0.0f, 1.0f) : vec2(0.0f, 0.0f);
    lr.anchoredPosition = ((below ? at.min : vec2(at.min.x, at.max.y)) - half) / scale;
    lr.sizeDelta = vec2(at.width() / scale, height);
    UiImage& panel = list.addComponent<UiImage>();
    panel.colour = listColour;
    panel.cornerRadius = UiTheme::cornerRadius;
    list_ = list;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        buildItem(list, i);
}

void Dropdown::buildItem(Object& list, int index) {
    const DropdownOption& option = options[static_cast<std::size_t>(index)];
    Object& item =
        list.scene().createObject(fmt::format("Item {}: {}", index, option.text), &list.transform());
    UiRect& r = item.addComponent<UiRect>();
    r.anchorMin = vec2(0.0f, 1.0f);
    r.anchorMax = vec2(1.0f, 1.0f);
    r.pivot = vec2(0.5f, 1.0f);
    r.anchoredPosition = vec2(0.0f, -kListPadding - static_cast<float>(index) * (itemHeight + kListPadding));
    r.sizeDelta = vec2(-2.0f * kListPadding, itemHeight);
    UiImage& background = item.addComponent<UiImage>();
    background.colour = index == value_ ? selectedItemColour : itemColour;
    background.cornerRadius = UiTheme::cornerRadius * 0.6f;
    Ref<Dropdown> self(this);
    item.addComponent<Button>().onClick.addListener([self, index] {
        if (Dropdown* d = self.get()) {
            d->setValue(index);
            d->hide();
        }
    });

    Object& label = list.scene().createObject("Text", &item.transform());
    label.addComponent<UiRect>().stretchToParent(12.0f);
    UiText& text = label.addComponent<UiText>();
    text.text = option.text;
    text.fontSize = fontSize;
    text.colour = textColour;
    text.wrap = false;
    text.richText = false;
}

void Dropdown::hide() {
    for (Ref<Object>* r : {&list_, &blocker_}) {
        if (Object* o = r->get()) {
            o->setActive(false);  // gone from drawing and pointers at once; removed at frame end
            o->scene().destroy(*o);
        }
        r->reset();
    }
}

}  // namespace engine
