#pragma once

#include "engine/core/colour.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Dropdown;
class Scene;
class Slider;
class Toggle;
class UiText;
}  // namespace engine

namespace content::screens {

using engine::vec2;

// Icons of the Material icon font, by their private-use code points.
namespace icon {
inline constexpr const char* Settings = "\uE8B8";
inline constexpr const char* Close = "\uE5CD";
inline constexpr const char* Lock = "\uE897";
inline constexpr const char* Left = "\uE5CB";
inline constexpr const char* Right = "\uE5CC";
inline constexpr const char* Coin = "\uE263";
inline constexpr const char* Power = "\uE8AC";
inline constexpr const char* Play = "\uE037";
inline constexpr const char* Video = "\uE04B";
inline constexpr const char* Back = "\uE5C4";
inline constexpr const char* Brush = "\uE3AE";
inline constexpr const char* Gamepad = "\uE30F";
inline constexpr const char* Cart = "\uE8CC";
inline constexpr const char* Terrain = "\uE564";
inline constexpr const char* Check = "\uE5CA";
}  // namespace icon

/// A screen-covering canvas laid out in units of a 1280 x 720 screen, scaled by height.
engine::Object& screenCanvas(engine::Scene& scene, const std::string& name, int sortOrder);

/// A dark translucent panel with rounded corners.
engine::Object& card(engine::Transform& parent, const std::string& name, vec2 anchor, vec2 position,
                     vec2 size, engine::Colour colour);
engine::UiText& text(engine::Transform& parent, const std::string& name, const std::string& value,
                     vec2 anchor, vec2 position, vec2 size, float fontSize, engine::Colour colour,
                     bool bold = false);
/// A rounded button: an icon (may be empty) and a caption (may be empty), both centred together.
engine::Button& button(engine::Transform& parent, const std::string& name, const std::string& iconText,
                       const std::string& caption, vec2 anchor, vec2 position, vec2 size,
                       engine::Colour colour);
engine::Slider& slider(engine::Transform& parent, const std::string& name, vec2 anchor, vec2 position,
                       vec2 size, float minValue, float maxValue);
engine::Toggle& toggle(engine::Transform& parent, const std::string& name, const std::string& caption,
                       vec2 anchor, vec2 position, vec2 size);
engine::Dropdown& dropdown(engine::Transform& parent, const std::string& name,
                           const std::vector<std::string>& options, vec2 anchor, vec2 position, vec2 size);
/// A full-screen shade that catches pointers, with a centred card; returns the shade.
engine::Object& modal(engine::Transform& parent, const std::string& name, vec2 cardSize,
                      const std::string& heading, engine::Object** cardOut = nullptr);

/// A round medal: a disc of `colour` with a lighter rim and a star; `empty` draws only a faint ring.
std::shared_ptr<engine::Sprite> medalSprite(engine::Colour colour, bool empty);

/// A closed track outline drawn as a line through points given in 0..1 of the widget's rectangle.
class TrackOutline : public engine::UiGraphic {
  public:
    TrackOutline() { raycastTarget = false; }
    std::vector<vec2> points;
    float width = 4.0f;  // canvas units

    void populate(engine::UiDrawList& list, const engine::UiDrawContext& context) override;
};

}  // namespace content::screens
