#pragma once

#include "engine/core/colour.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

#include <string>

namespace platform::ui {

/// An object whose rectangle spans the fractions min..max of its parent's (0,0 bottom-left).
engine::Object& stretch(engine::Transform& parent, const std::string& name, engine::vec2 min = {0, 0},
                        engine::vec2 max = {1, 1});
/// An object of fixed size (canvas units) whose pivot sits at `anchor` of the parent, moved by
/// `position` units.
engine::Object& fixed(engine::Transform& parent, const std::string& name, engine::vec2 anchor,
                      engine::vec2 position, engine::vec2 size);
engine::UiImage& panel(engine::Object& object, engine::Colour colour, float cornerRadius = 0.0f);
engine::UiText& label(engine::Object& object, const std::string& text, float fontSize, engine::Colour colour,
                      engine::TextAlign align = engine::TextAlign::Centre, bool bold = false);
/// A rounded button with a centred label, its click not yet wired.
engine::Button& button(engine::Transform& parent, const std::string& name, const std::string& text,
                       engine::vec2 anchor, engine::vec2 position, engine::vec2 size, engine::Colour colour);

}  // namespace platform::ui
