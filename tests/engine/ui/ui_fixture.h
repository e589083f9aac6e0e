#pragma once

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::testing {

/// A world with one 1280x720 screen and a root canvas at that reference size, so one canvas unit
/// is one pixel unless a test changes the screen.
class UiTest : public ::testing::Test {
  protected:
    UiTest() : ui(world) {
        setScreen(1280, 720);
        canvas = &world.activeScene().createObject("Canvas").addComponent<Canvas>();
    }

    void setScreen(int w, int h) {
        world.screen().width = w;
        world.screen().height = h;
    }
    Scene& scene() { return world.activeScene(); }
    Transform& root() { return canvas->object().transform(); }

    /// An object with a rect of `size` units whose bottom-left corner sits at `position` units
    /// from the parent's bottom-left corner.
    Object& widget(const std::string& name, vec2 position, vec2 size, Transform* parent = nullptr) {
        Object& o = scene().createObject(name, parent ? parent : &root());
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = vec2(0.0f);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    /// A widget with a plain image that takes pointers.
    Object& panel(const std::string& name, vec2 position, vec2 size, Transform* parent = nullptr) {
        Object& o = widget(name, position, size, parent);
        o.addComponent<UiImage>();
        return o;
    }

    // Pointer frames, positions in screen pixels (origin bottom-left).
    using Phase = PointerSample::Phase;
    void pointers(std::vector<PointerSample> samples) { ui.processPointers(samples); }
    /// Down in one frame, up in the next, at one place.
    void tap(vec2 at, int id = 1) {
        pointers({{id, at, Phase::Down}});
        pointers({{id, at, Phase::Up}});
    }

    World world;
    UiSystem ui;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
