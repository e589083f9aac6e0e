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

/// UTF-8 of one character, for putting an icon of the icon font (its private-use characters) in
/// a label's text.
std::string utf8(char32_t codepoint);
/// A label that draws one icon of the icon font, centred in the object's rectangle.
engine::UiText& icon(engine::Object& object, char32_t codepoint, float size, engine::Colour colour);
/// A square button that shows one icon; the name's object takes the clicks.
engine::Button& iconButton(engine::Transform& parent, const std::string& name, char32_t codepoint,
                           engine::vec2 anchor, engine::vec2 position, float side, engine::Colour colour);

/// Icons of the icon font that the screens use.
namespace icons {
inline constexpr char32_t close = 0xE5CD;
inline constexpr char32_t wifiOff = 0xE648;
inline constexpr char32_t refresh = 0xE5D5;
inline constexpr char32_t playArrow = 0xE037;
inline constexpr char32_t check = 0xE5CA;
inline constexpr char32_t info = 0xE88E;
inline constexpr char32_t trophy = 0xEA23;
inline constexpr char32_t timer = 0xE425;
inline constexpr char32_t gift = 0xE8F6;
inline constexpr char32_t car = 0xE531;
inline constexpr char32_t flag = 0xE153;
inline constexpr char32_t shield = 0xE9E0;
inline constexpr char32_t video = 0xE63A;
inline constexpr char32_t speed = 0xE9E4;
inline constexpr char32_t bug = 0xE868;
}  // namespace icons

}  // namespace platform::ui
