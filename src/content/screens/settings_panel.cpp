/*
 * Builds the settings modal and connects it to the game's settings menu. The row helpers put
 * titled dropdowns and sliders in a left-hand column, toggles fill a right-hand one, and
 * buildSettingsPanel returns a plain struct of pointers to the widgets. bindSettingsMenu takes
 * that struct afterwards, copies the widgets into the menu's fields and routes their change events
 * to the menu's methods. The frame-rate counter is built separately and shares no state with the
 * panel.
 */
#include "content/screens/settings_panel.h"

#include "content/screens/screen_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "frontend/settings_menu.h"
#include "platform/ui_build.h"

namespace content::screens {

using namespace engine;
namespace ui = platform::ui;

namespace {

// Also the row height. The rows and switches below are spaced 66 units apart, which leaves a gap
// of 10 between neighbours, so a change here has to be matched in those offsets.
constexpr float kButton = 56.0f;  // canvas units, above the 48-unit touch target

// Makes an empty row with its title at the left. y is the offset from the column's top edge and
// grows more negative further down.
Object& settingRow(Transform& column, const std::string& name, const std::string& title, float y) {
    Object& row = ui::fixed(column, name + " Row", {0.0f, 1.0f}, {0.0f, y}, {440.0f, kButton});
    UiText& label = text(row.transform(), name + " Title", title, {0.0f, 0.5f}, {0.0f, 0.0f}, {170.0f, 40.0f},
                         20.0f, UiTheme::textDim);
    label.align = TextAlign::Left;
    return row;
}

/// The dropdown carries its own title, so hiding the dropdown hides the whole row.
Dropdown& settingDropdown(Transform& column, const std::string& name, const std::string& title, float y,
                          const std::vector<std::string>& options) {
    Dropdown& d = dropdown(column, name, options, {0.0f, 1.0f}, {180.0f, y}, {260.0f, kButton});
    // The title is a child of the dropdown, which itself starts 180 units into the column. The
    // offset of -180 takes the title back to the column's left edge, in line with the slider
    // titles.
    UiText& label = text(d.object().transform(), name + " Title", title, {0.0f, 0.5f}, {-180.0f, 0.0f},
                         {170.0f, 40.0f}, 20.0f, UiTheme::textDim);
    label.align = TextAlign::Left;
    return d;
}

// Builds the row, then a right-aligned spot for the number, then the slider beside it. valueOut is
// written without a check, so it must point to a real pointer. The text starts empty and is left
// for the settings menu to fill.
Slider& settingSlider(Transform& column, const std::string& name, const std::string& title, float y, float lo,
                      float hi, UiText** valueOut) {
    Object& row = settingRow(column, name, title, y);
    *valueOut = &text(row.transform(), name + " Value", "", {1.0f, 0.5f}, {0.0f, 0.0f}, {60.0f, 40.0f}, 20.0f,
                      UiTheme::text, true);
    // The widths add up to the row: 180 for the title, 194 for the slider and 66 for the value
    // with its gap make 440. The slider therefore starts at the same x as the dropdowns.
    return slider(row.transform(), name, {1.0f, 0.5f}, {-66.0f, 0.0f}, {194.0f, kButton}, lo, hi);
}

}  // namespace

SettingsPanel buildSettingsPanel(Transform& root) {
    SettingsPanel s;
    Object* c = nullptr;
    Object& shade = modal(root, "Settings", {920.0f, 600.0f}, "Settings", &c);
    s.shade = &shade;
    s.close = &button(c->transform(), "Settings Close", icon::Close, "", {1.0f, 1.0f}, {-12.0f, -12.0f},
                      {52.0f, 52.0f}, UiTheme::panelRaised);
    Object& left = ui::stretch(c->transform(), "Settings Controls", {0.0f, 0.0f}, {0.5f, 1.0f});
    // The column spans half of the 920-unit modal, so 460 - 20 gives the 440 units that a row
    // needs. Taking 90 off the height and moving the centre down by 45 leaves all 90 free at the
    // top, clear of the modal's title and close button.
    left.getComponent<UiRect>()->sizeDelta = vec2(-20.0f, -90.0f);
    left.getComponent<UiRect>()->anchoredPosition = vec2(12.0f, -45.0f);
    Transform& l = left.transform();
    const std::vector<std::string> offOn{"Off", "On"};
    s.controlType =
        &settingDropdown(l, "Control Type", "Touch steering", 0.0f, {"Arrows", "Joystick", "Tilt"});
    s.tilt = &settingSlider(l, "Tilt Sensitivity", "Tilt sensitivity", -66.0f, 10.0f, 200.0f, &s.tiltValue);
    // The tilt range of 10 to 200 moves in whole steps, while music keeps its fractional range of
    // 0 to 1.
    s.tilt->wholeNumbers = true;
    s.music = &settingSlider(l, "Music Volume", "Music", -132.0f, 0.0f, 1.0f, &s.musicValue);
    s.quality =
        &settingDropdown(l, "Quality", "Graphics", -198.0f, {"Lowest", "Low", "Medium", "High", "Ultra"});
    s.motionBlur = &settingDropdown(l, "Motion Blur", "Motion blur", -264.0f, offOn);
    s.depthOfField = &settingDropdown(l, "Depth Of Field", "Depth of field", -330.0f, offOn);
    s.ssr = &settingDropdown(l, "Reflections", "Reflections", -396.0f, offOn);

    Object& right = ui::stretch(c->transform(), "Settings Switches", {0.5f, 0.0f}, {1.0f, 1.0f});
    // 460 - 40 leaves 420 units, enough for the switches of 400.
    right.getComponent<UiRect>()->sizeDelta = vec2(-40.0f, -90.0f);
    right.getComponent<UiRect>()->anchoredPosition = vec2(0.0f, -45.0f);
    Transform& r = right.transform();
    const vec2 size{400.0f, kButton};
    s.badges = &toggle(r, "Place Badges", "Place badges over cars", {0.5f, 1.0f}, {0.0f, 0.0f}, size);
    s.sideStandings =
        &toggle(r, "Side Standings", "Standings beside the track", {0.5f, 1.0f}, {0.0f, -66.0f}, size);
    s.trees = &toggle(r, "Trees", "Trees (next track)", {0.5f, 1.0f}, {0.0f, -132.0f}, size);
    s.fps = &toggle(r, "FPS Counter", "Frame-rate counter", {0.5f, 1.0f}, {0.0f, -198.0f}, size);
    // Hidden as the last step, so the caller gets a complete panel and decides when to show it
    // through shade.
    shade.setActive(false);
    return s;
}

// Reads the widget pointers without checks, so pass a struct that buildSettingsPanel has filled.
// The fields are set before the listeners are added, so a handler that runs finds its widgets in
// place.
Korvath::SettingsMenu& bindSettingsMenu(Object& host, const SettingsPanel& s) {
    auto& menu = host.addComponent<Korvath::SettingsMenu>();
    menu.AccelSensibility = *s.tilt;
    menu.AccelSensibilityInfo = *s.tiltValue;
    menu.musicVolume = *s.music;
    menu.musicVolumeInfo = *s.musicValue;
    menu.controlType = *s.controlType;
    menu.renderTrees = *s.trees;
    menu.localPosition = *s.badges;
    menu.SidePosition = *s.sideStandings;
    menu.fpsCounter = *s.fps;
    menu.QualityLevel = *s.quality;
    menu.MotionBlur = *s.motionBlur;
    menu.DepthOfField = *s.depthOfField;
    menu.SSR = *s.ssr;
    Ref<Korvath::SettingsMenu> m = menu;
    // Wraps a menu method that takes no arguments as a listener for an event of whatever
    // signature, dropping the event's value. The reference is captured by value, so the listener
    // outlives this function, and it does nothing once the menu is gone.
    const auto handler = [m](void (Korvath::SettingsMenu::*h)()) {
        return [m, h](auto&&...) {
            if (m) (m.get()->*h)();
        };
    };
    using Menu = Korvath::SettingsMenu;
    s.tilt->onValueChanged.addListener(handler(&Menu::Accelometer_Sensibility));
    s.music->onValueChanged.addListener(handler(&Menu::Music_Volume));
    s.controlType->onValueChanged.addListener(handler(&Menu::Set_ControlType));
    s.quality->onValueChanged.addListener(handler(&Menu::Select_QualityLevel));
    s.motionBlur->onValueChanged.addListener(handler(&Menu::Set_MotionBlur));
    s.depthOfField->onValueChanged.addListener(handler(&Menu::Set_DepthOfField));
    s.ssr->onValueChanged.addListener(handler(&Menu::Set_SSR));
    s.badges->onValueChanged.addListener(handler(&Menu::Toggle_LocalPosition));
    s.sideStandings->onValueChanged.addListener(handler(&Menu::Toggle_SidePosition));
    s.trees->onValueChanged.addListener(handler(&Menu::Toggle_RenderTrees));
    s.fps->onValueChanged.addListener(handler(&Menu::Toggle_FPSCounter));
    return menu;
}

// top is given as a positive distance and negated for the canvas, where y grows upwards: 20 places
// the card at y = -20.
Korvath::FPSCounter& buildFrameRateCounter(Object& host, Transform& root, float top) {
    Object& panel = card(root, "FPS Panel", {0.0f, 1.0f}, {16.0f, -top}, {130.0f, 36.0f}, UiTheme::panel);
    // The card is display only, so presses go through it to whatever lies beneath.
    panel.getComponent<UiImage>()->raycastTarget = false;
    auto& counter = host.addComponent<Korvath::FPSCounter>();
    counter.text = text(panel.transform(), "FPS Text", "", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 30.0f}, 19.0f,
                        UiTheme::text);
    // The counter sits on host, apart from the card it controls, and so needs references to both
    // the text and the card.
    counter.panel = panel;
    return counter;
}

}  // namespace content::screens
