#include "content/tracks/race_screens.h"

#include "content/screens/screen_widgets.h"
#include "content/screens/settings_panel.h"
#include "content/screens/shared_row.h"
#include "content/sounds/sound_bank.h"
#include "content/tracks/minimap.h"
#include "engine/render/post_settings.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "frontend/keys/keys.h"
#include "frontend/load_settings.h"
#include "frontend/settings_menu.h"
#include "rendering/reflections/screen_space_reflection.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_theme.h"
#include "platform/ui_build.h"
#include "race/pause_menu.h"
#include "race/race_manager.h"
#include "race/rpm.h"
#include "race/start_counter.h"
#include "race/start_cutscene.h"
#include "race/start_finish_ui.h"
#include "race/wrong_way_warning.h"
#include "vehicle/input_system.h"
#include "vehicle/joystick.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

namespace content {

using namespace engine;
namespace ui = platform::ui;
using Korvath::Race_Manager;

namespace {

constexpr Colour kGold{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Colour kSilver{0.78f, 0.8f, 0.86f, 1.0f};
constexpr Colour kBronze{0.8f, 0.5f, 0.25f, 1.0f};
constexpr Colour kDanger{0.85f, 0.18f, 0.15f, 1.0f};
constexpr Colour kHealthy{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Colour kTouchRim{0.95f, 0.96f, 0.98f, 0.45f};

struct Screens {
    Object* root = nullptr;
    Object* hud = nullptr;
    Object* touch = nullptr;
    Object* settings = nullptr;  // the settings panel's shade
    Slider* healthBar = nullptr;
    UiImage* healthFill = nullptr;
};

UiText& text(Transform& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
             const std::string& value, float fontSize, Colour colour = UiTheme::text,
             TextAlign align = TextAlign::Centre, bool bold = false) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    return ui::label(o, value, fontSize, colour, align, bold);
}

/// A card in the panel colour.
Object& card(Transform& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size) {
    return screens::card(parent, name, anchor, position, size, UiTheme::panel);
}

template <typename T>
Button& action(Transform& parent, const std::string& name, const std::string& caption, vec2 anchor,
               vec2 position, vec2 size, Colour colour, T& target, void (T::*method)()) {
    Button& b = ui::button(parent, name, caption, anchor, position, size, colour);
    Ref<T> ref(&target);
    b.onClick.addListener([ref, method] {
        if (T* t = ref.get()) (t->*method)();
    });
    return b;
}

/// A pointer-down / pointer-up pair on a touch button.
Object& holdButton(Transform& parent, const std::string& name, const std::string& caption, vec2 anchor,
                   vec2 position, vec2 size, std::function<void()> down, std::function<void()> up) {
    // A light rim round the dark disc, so the control reads on dark tarmac as well as on sky.
    constexpr float kRim = 3.0f;
    Object& o = ui::fixed(parent, name, anchor, position, size);
    ui::panel(o, kTouchRim, size.x * 0.5f);
    Object& disc = ui::fixed(o.transform(), name + " Disc", {0.5f, 0.5f}, {0, 0}, size - vec2(2.0f * kRim));
    ui::panel(disc, UiTheme::panelRaised, size.x * 0.5f - kRim).raycastTarget = false;
    Object& label = ui::stretch(o.transform(), name + " Label");
    ui::label(label, caption, size.y * 0.36f, UiTheme::text, TextAlign::Centre, true);
    auto& trigger = o.addComponent<EventTrigger>();
    trigger.add(PointerEventType::PointerDown, [down](const PointerEvent&) { down(); });
    trigger.add(PointerEventType::PointerUp, [up](const PointerEvent&) { up(); });
    return o;
}

/// A horizontal bar: a track with a fill image whose amount the game sets.
UiImage& bar(Transform& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
             Colour colour) {
    Object& back = ui::fixed(parent, name, anchor, position, size);
    ui::panel(back, UiTheme::panelRaised, size.y * 0.5f);
    Object& fill = ui::stretch(back.transform(), name + " Fill");
    UiImage& image = ui::panel(fill, colour, size.y * 0.5f);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    return image;
}

/// A frame, top right below the buttons, that the minimap camera draws inside: a thin accent
/// border round the map, whose camera clears to the panel colour.
void buildMinimapFrame(Object& hud, Camera& camera) {
    constexpr float kBorder = 3.0f;
    // Right-aligned with the rev gauge, between the buttons and the nitro label.
    Object& frame = ui::fixed(hud.transform(), "Minimap", {1, 1}, {-130, -120}, {220, 194});
    const Colour edge{UiTheme::accent.r, UiTheme::accent.g, UiTheme::accent.b, 0.85f};
    const struct {
        const char* name;
        vec2 min, max, inset;
    } sides[] = {
        {"Minimap Top", {0, 1}, {1, 1}, {0, -kBorder}},
        {"Minimap Bottom", {0, 0}, {1, 0}, {0, kBorder}},
        {"Minimap Left", {0, 0}, {0, 1}, {kBorder, 0}},
        {"Minimap Right", {1, 0}, {1, 1}, {-kBorder, 0}},
    };
    for (const auto& side : sides) {
        Object& strip = ui::stretch(frame.transform(), side.name, side.min, side.max);
        auto* rect = strip.getComponent<UiRect>();
        // Grow the zero-width edge inward into a strip kBorder units thick.
        rect->sizeDelta = glm::abs(side.inset);
        rect->anchoredPosition = side.inset * 0.5f;
        ui::panel(strip, edge);
    }
    camera.clearFlags = CameraClearFlags::SolidColour;
    camera.backgroundColour = Colour(UiTheme::panel.r, UiTheme::panel.g, UiTheme::panel.b, 1.0f);
    auto& viewport = frame.addComponent<MinimapViewport>();
    viewport.camera = camera;
    viewport.frame = *frame.getComponent<UiRect>();
    viewport.inset = kBorder;
}

void buildHud(Screens& s, Race_Manager& race, const RaceScreensOptions& options) {
    Object& hud = ui::stretch(s.root->transform(), "Race HUD");
    s.hud = &hud;
    race.raceUI = hud;

    // Place, lap and time, top left.
    Object& info = card(hud.transform(), "Race Info", {0, 1}, {150, -70}, {270, 140});
    race.playerInfo = text(info.transform(), "Position Info", {0.5f, 1}, {0, -8}, {250, 44}, "Pos : 1 / 6",
                           34.0f, UiTheme::text, TextAlign::Left, true);
    race.lapInfo = text(info.transform(), "Lap Info", {0.5f, 1}, {0, -52}, {250, 32}, "Lap : 1 / 3", 24.0f,
                        UiTheme::textDim, TextAlign::Left);
    auto& timer = hud.addComponent<Korvath::Timer>();
    timer.timerLabel = text(info.transform(), "Timer", {0.5f, 0}, {0, 24}, {250, 30}, "00:00:00", 24.0f,
                            UiTheme::accent, TextAlign::Left, true);

    // The player's health, under the info card; the game-over panel reads the same bar.
    Object& health = ui::fixed(info.transform(), "Health Bar", {0.5f, 0}, {0, 10}, {250, 8});
    ui::panel(health, UiTheme::panelRaised, 4.0f);
    Object& healthFill = ui::stretch(health.transform(), "Health Fill");
    s.healthFill = &ui::panel(healthFill, kHealthy, 4.0f);
    s.healthBar = &health.addComponent<Slider>();
    s.healthBar->maxValue = 100.0f;
    s.healthBar->fillRect = healthFill.getComponent<UiRect>();
    s.healthBar->interactable = false;
    s.healthBar->setValueWithoutNotify(100.0f);
    text(info.transform(), "Health Caption", {0.5f, 0}, {0, 24}, {250, 30}, "HEALTH", 15.0f, UiTheme::textDim,
         TextAlign::Right);

    // Side standings, left, below the info card.
    // With touch controls the rows close up and the card moves up under the info card, so that it
    // ends above the steering arrows and the thumb stick.
    const float rowStep = options.touch ? 38.0f : 44.0f;
    const float standingsTop = options.touch ? 226.0f : 290.0f;
    Object& standings = card(hud.transform(), "Standings", {0, 1}, {120, -standingsTop},
                             {250, 62.0f + 5.0f * rowStep + 4.0f});
    race.positionUI = standings;
    for (int k = 0; k < 6; ++k) {
        UiText& row =
            text(standings.transform(), fmt::format("Standing {}", k + 1), {0.5f, 1},
                 {0, -26.0f - rowStep * float(k)}, {230, 36}, "", 20.0f, UiTheme::text, TextAlign::Left);
        row.wrap = false;  // a driver's full name stays on its row
        race.racerInfo.emplace_back(row);
    }

    // Rev gauge, speed and gear: bottom right, or bottom centre when the pedals take that corner.
    const float gaugeSide = options.touch ? 190.0f : 220.0f;
    Object& gauge =
        options.touch ? ui::fixed(hud.transform(), "Rev Gauge", {0.5f, 0}, {0, 8}, {gaugeSide, gaugeSide})
                      : ui::fixed(hud.transform(), "Rev Gauge", {1, 0}, {-130, 130}, {gaugeSide, gaugeSide});
    ui::panel(gauge, UiTheme::panel, gaugeSide * 0.5f);
    Object& dial = ui::stretch(gauge.transform(), "Rev Fill", {0.08f, 0.08f}, {0.92f, 0.92f});
    UiImage& fill = ui::panel(dial, UiTheme::accent, gaugeSide * 0.42f);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.sprite = discSprite();
    Object& inner = ui::stretch(gauge.transform(), "Rev Inner", {0.2f, 0.2f}, {0.8f, 0.8f});
    ui::panel(inner, UiTheme::panelRaised, gaugeSide * 0.3f);
    auto& rpm = gauge.addComponent<Korvath::RPM>();
    rpm.rpmSlider = fill;
    rpm.radialImage = fill;
    rpm.speed = text(gauge.transform(), "Speed", {0.5f, 0.5f}, {0, 10}, {150, 50}, "0 km",
                     options.touch ? 34.0f : 40.0f, UiTheme::text, TextAlign::Centre, true);
    rpm.gear =
        text(gauge.transform(), "Gear", {0.5f, 0.5f}, {0, -34}, {120, 30}, "N", 24.0f, UiTheme::accent);

    // Nitro tank bar above the gauge (whose top is at 350).
    auto* nitro = race.object().getComponentInChildren<Korvath::Nitro>(true);
    UiImage& nitroBar =
        bar(hud.transform(), "Nitro Bar", {1, 0}, {-130, 362}, {220, 18}, {0.3f, 0.7f, 1.0f, 1.0f});
    // The caption sits left of the bar, above it is the minimap; on a card, so that it reads on
    // a bright sky as well as on dark tarmac.
    const float captionWidth = options.touch ? 80.0f : 140.0f;
    Object& caption = card(hud.transform(), "Nitro Card", {1, 0}, {-358, 357}, {captionWidth, 28});
    text(caption.transform(), "Nitro Label", {0.5f, 0.5f}, {0, 0}, {captionWidth, 24},
         options.touch ? "NITRO" : "NITRO  [Shift]", 16.0f);
    if (nitro) {
        nitro->nitroSliderPC = nitroBar;
        nitro->nitroSliderMobile = nitroBar;
    }

    if (options.minimapCamera) buildMinimapFrame(hud, *options.minimapCamera);
    // Wrong-way warning, top centre below the banner advert's strip.
    Object& warning = ui::fixed(hud.transform(), "Wrong Way Warning", {0.5f, 1}, {0, -140}, {440, 96});
    ui::panel(warning, kDanger, UiTheme::cornerRadius).raycastTarget = false;
    text(warning.transform(), "Wrong Way Title", {0.5f, 0.5f}, {0, 14}, {420, 48}, "WRONG WAY", 42.0f,
         UiTheme::text, TextAlign::Centre, true)
        .raycastTarget = false;
    text(warning.transform(), "Wrong Way Hint", {0.5f, 0}, {0, 12}, {420, 24}, "Turn around", 18.0f,
         UiTheme::text)
        .raycastTarget = false;
    hud.addComponent<Korvath::WrongWay_Warning>().warning = warning;

    // Pause and camera buttons, top right.
    auto* input = race.object().getComponentInChildren<Korvath::InputSystem>(true);
    if (input) {
        action(hud.transform(), "Pause Button", "II", {1, 1}, {-50, -46}, {64, 64}, UiTheme::panelRaised,
               *input, &Korvath::InputSystem::Pause_Game);
        action(hud.transform(), "Camera Button", "CAM", {1, 1}, {-140, -46}, {96, 64}, UiTheme::panelRaised,
               *input, &Korvath::InputSystem::Switch_Camera);
    }
}

/// The thumb stick, bottom left in the arrows' place: a ring with a knob that follows the finger.
/// A full deflection takes the finger one ring width from the centre, so the centre stands that
/// far in from the screen's edge and a full left turn still lies on the screen.
void buildJoystick(Transform& parent, Korvath::InputSystem& input) {
    constexpr float kSide = 170.0f, kKnob = 76.0f, kRim = 3.0f;
    Object& o = ui::fixed(parent, "Joystick", {0, 0}, {kSide + 15.0f, 36.0f + kSide * 0.5f}, {kSide, kSide});
    // Centred on its pivot: the stick reads its position from the centre.
    o.getComponent<UiRect>()->pivot = {0.5f, 0.5f};
    UiImage& ring = ui::panel(o, kTouchRim, kSide * 0.5f);
    Object& base = ui::fixed(o.transform(), "Joystick Base", {0.5f, 0.5f}, {0, 0}, vec2(kSide - 2.0f * kRim));
    ui::panel(base, UiTheme::panelRaised, kSide * 0.5f - kRim).raycastTarget = false;
    Object& knob = ui::fixed(o.transform(), "Joystick Knob", {0.5f, 0.5f}, {0, 0}, {kKnob, kKnob});
    UiImage& knobImage = ui::panel(knob, UiTheme::text, kKnob * 0.5f);
    knobImage.raycastTarget = false;
    auto& stick = o.addComponent<Korvath::Joystick>();
    stick.background = ring;
    stick.handle = knobImage;
    input.joystick = o;
}

/// Steering bottom left (arrows or thumb stick, as the saved scheme says; tilt shows neither),
/// pedals, hand brake and nitro bottom right under the thumbs; the rev gauge gives up that corner
/// for the bottom centre when these show.
void buildTouchControls(Screens& s, Race_Manager& race) {
    Object& touch = ui::stretch(s.root->transform(), "Mobile Controls");
    s.touch = &touch;
    race.mobileControls = touch;
    auto* input = race.object().getComponentInChildren<Korvath::InputSystem>(true);
    auto* nitro = race.object().getComponentInChildren<Korvath::Nitro>(true);
    if (!input) return;
    Ref<Korvath::InputSystem> in(input);
    Object& arrows = ui::stretch(touch.transform(), "Arrow Keys");
    input->arrowKeys = arrows;
    holdButton(
        arrows.transform(), "Steer Left", "<", {0, 0}, {40, 40}, {120, 120},
        [in] {
            if (auto* i = in.get()) i->Steer(false);
        },
        [in] {
            if (auto* i = in.get()) i->SteerRelease();
        });
    holdButton(
        arrows.transform(), "Steer Right", ">", {0, 0}, {180, 40}, {120, 120},
        [in] {
            if (auto* i = in.get()) i->Steer(true);
        },
        [in] {
            if (auto* i = in.get()) i->SteerRelease();
        });
    buildJoystick(touch.transform(), *input);
    holdButton(
        touch.transform(), "Throttle", "GO", {1, 0}, {-40, 40}, {140, 140},
        [in] {
            if (auto* i = in.get()) i->Throttle();
        },
        [in] {
            if (auto* i = in.get()) i->ThrottleRelease();
        });
    holdButton(
        touch.transform(), "Brake", "BRK", {1, 0}, {-200, 40}, {110, 110},
        [in] {
            if (auto* i = in.get()) i->Brake(true);
        },
        [in] {
            if (auto* i = in.get()) i->Brake(false);
        });
    holdButton(
        touch.transform(), "Hand Brake", "HB", {1, 0}, {-200, 180}, {100, 100},
        [in] {
            if (auto* i = in.get()) i->Hand_Brake(true);
        },
        [in] {
            if (auto* i = in.get()) i->Hand_Brake(false);
        });
    if (nitro) {
        Ref<Korvath::Nitro> n(nitro);
        holdButton(
            touch.transform(), "Nitro Button", "N2O", {1, 0}, {-55, 210}, {110, 110},
            [n] {
                if (auto* x = n.get()) x->Apply_Nitro();
            },
            [n] {
                if (auto* x = n.get()) x->Release_Nitro();
            });
    }
}

/// How the saved touch scheme steers, for the start panel.
std::string touchHint(Scene& scene) {
    const auto* prefs = scene.world().service<Preferences>();
    const int scheme = prefs ? prefs->getInt(Korvath::Keys::ControlType) : 0;
    const char* steer = scheme == 1   ? "Steer with the stick"
                        : scheme == 2 ? "Tilt to steer"
                                      : "Steer with the arrows";
    return fmt::format("{}, GO to drive, N2O for nitro", steer);
}

void buildStartPanel(Screens& s, Race_Manager& race, const RaceScreensOptions& options) {
    Object& panel = ui::stretch(s.root->transform(), "Start Panel");
    race.startUI = panel;
    Object& box = card(panel.transform(), "Start Card", {0.5f, 0.5f}, {0, -40}, {560, 330});
    text(box.transform(), "Start Title", {0.5f, 1}, {0, -40}, {520, 50}, options.trackTitle, 40.0f,
         UiTheme::accent, TextAlign::Centre, true);
    auto& coins = panel.addComponent<Korvath::Start_Finish_UI>();
    coins.totalScores = text(box.transform(), "Total Coins", {0.5f, 1}, {0, -92}, {520, 32},
                             "Total Coins : 0", 24.0f, UiTheme::text);
    const std::string keys = options.touch ? touchHint(s.root->scene())
                                           : "Arrows drive  -  Space hand brake  -  Shift nitro  -  C camera";
    text(box.transform(), "Start Keys", {0.5f, 0.5f}, {0, 12}, {520, 60}, keys, 18.0f, UiTheme::textDim);
    Button& start = action(box.transform(), "Start Button", "START RACE", {0.5f, 0}, {0, 64}, {300, 72},
                           UiTheme::accent, race, &Race_Manager::StartRace_Button);
    coins.startButton = start.object();
    // The key starts the countdown in every race, also while a fly-by runs on behind the panel.
    race.startKey = Key::F;
    text(box.transform(), "Start Key Hint", {0.5f, 0}, {0, 26}, {300, 28}, "or press F", 17.0f,
         UiTheme::textDim);
}

void buildCountdown(Screens& s, Race_Manager& race, const RaceScreensOptions& options) {
    Object& countdown = ui::stretch(s.root->transform(), "Countdown");
    auto& counter = countdown.addComponent<Korvath::Start_Counter>();
    auto& beep = countdown.addComponent<AudioSource>();
    beep.playOnAwake = false;
    beep.volume = 0.7f;  // over the idling engines, under the limiter
    if (options.sounds) beep.clip = options.sounds->clips().countdownBeep;
    for (const char* step : {"3", "2", "1"}) {
        Object& o = ui::fixed(countdown.transform(), std::string("Counter ") + step, {0.5f, 0.5f}, {0, 80},
                              {260, 260});
        ui::panel(o, UiTheme::panel, 130.0f);
        Object& label = ui::stretch(o.transform(), std::string("Counter Label ") + step);
        ui::label(label, step, 170.0f, UiTheme::accent, TextAlign::Centre, true);
        o.setActive(false);
        counter.counters.emplace_back(o);
    }
    (void)race;
}

void buildFlyByBanner(Screens& s, Race_Manager& race) {
    auto* flyBy = race.object().getComponentInChildren<Korvath::Start_Cutscene>(true);
    if (!flyBy) return;
    Object& banner = ui::fixed(s.root->transform(), "Track Banner", {0.5f, 0}, {0, 110}, {720, 130});
    ui::panel(banner, UiTheme::panel, UiTheme::cornerRadius);
    flyBy->banner = banner;
    flyBy->trackName = text(banner.transform(), "Track Name", {0.5f, 1}, {0, -14}, {680, 56}, "", 46.0f,
                            UiTheme::accent, TextAlign::Centre, true);
    flyBy->detailInfo =
        text(banner.transform(), "Driver Info", {0.5f, 0}, {0, 18}, {680, 32}, "", 24.0f, UiTheme::text);
    Button& skip = action(s.root->transform(), "Skip Button", "SKIP  >>", {1, 0}, {-40, 40}, {200, 64},
                          UiTheme::panelRaised, *flyBy, &Korvath::Start_Cutscene::Skip_Cutscene);
    flyBy->skipButton = skip.object();
    // Offered once the fly-by has run for its skip delay, not on the scene's first frame.
    skip.object().setActive(false);
}

void buildPauseMenu(Screens& s, Race_Manager& race) {
    auto* pause = race.object().getComponentInChildren<Korvath::Pause_Menu>(true);
    if (!pause) return;
    Object& menu = ui::stretch(s.root->transform(), "Pause Menu");
    ui::panel(menu, {0, 0, 0, 0.55f});
    Object& box = card(menu.transform(), "Pause Card", {0.5f, 0.5f}, {0, 0}, {420, 460});
    text(box.transform(), "Pause Title", {0.5f, 1}, {0, -44}, {380, 56}, "PAUSED", 44.0f, UiTheme::accent,
         TextAlign::Centre, true);
    action(box.transform(), "Resume Button", "RESUME", {0.5f, 1}, {0, -130}, {300, 64}, UiTheme::accent,
           *pause, &Korvath::Pause_Menu::Resume);
    action(box.transform(), "Restart Button", "RESTART", {0.5f, 1}, {0, -210}, {300, 64},
           UiTheme::panelRaised, *pause, &Korvath::Pause_Menu::Restart);
    Button& settings = ui::button(box.transform(), "Pause Settings Button", "SETTINGS", {0.5f, 1}, {0, -290},
                                  {300, 64}, UiTheme::panelRaised);
    settings.onClick.addListener([panel = Ref<Object>(*s.settings)] {
        if (Object* p = panel.get()) p->setActive(true);
    });
    action(box.transform(), "Exit Button", "EXIT", {0.5f, 1}, {0, -370}, {300, 64}, UiTheme::panelRaised,
           *pause, &Korvath::Pause_Menu::Exit);
    pause->Loading = text(menu.transform(), "Pause Loading", {0.5f, 0}, {0, 60}, {400, 40}, "", 28.0f);
    pause->pauseMenu = menu;
    pause->raceUI = *s.hud;
    pause->mobileControls = *s.touch;
    menu.setActive(false);
}

/// The settings applier with the race's music and post-effect volume, the settings panel on a
/// canvas above the race's (the pause menu opens it) and the frame-rate counter.
void buildSettings(Screens& s, Scene& scene, const RaceScreensOptions& options) {
    Object& host = scene.createObject("Race Settings");
    auto& music = host.addComponent<AudioSource>();
    music.loop = true;
    if (options.sounds) music.clip = options.sounds->clips().raceMusic;
    auto& applier = host.addComponent<Korvath::Load_Settings>();
    applier.music = music;
    applier.trees = options.trees;

    // The post effects the settings switch; the reflections' own switch is on the atmosphere.
    auto& volume = scene.createObject("Post Volume", &host.transform()).addComponent<Volume>();
    volume.profile = std::make_shared<VolumeProfile>();
    volume.profile->add<MotionBlur>(true).intensity.overrideWith(0.3f);
    // As a new install has them, also for a race run without saved settings: blur on, focus off.
    auto& dof = volume.profile->add<DepthOfField>(true);
    dof.active = false;
    dof.mode.overrideWith(DepthOfFieldMode::Gaussian);
    dof.gaussianStart.overrideWith(60.0f);
    dof.gaussianEnd.overrideWith(400.0f);

    Object& canvas = screens::screenCanvas(scene, "Race Settings Canvas", 20);
    screens::SettingsPanel panel = screens::buildSettingsPanel(canvas.transform());
    screens::bindSettingsMenu(canvas, panel);
    panel.close->onClick.addListener([shade = Ref<Object>(*panel.shade)] {
        if (Object* p = shade.get()) p->setActive(false);
    });
    s.settings = panel.shade;
    // The top left corner, beside the place card and clear of the standings under it.
    screens::buildFrameRateCounter(canvas, canvas.transform(), 16.0f);
}

void buildGameOver(Screens& s, Race_Manager& race) {
    auto* over = race.object().getComponentInChildren<Korvath::GameOver>(true);
    if (!over) return;
    race.gameoverMenu = over;
    Object& menu = ui::stretch(s.root->transform(), "Game Over Menu");
    ui::panel(menu, {0.15f, 0, 0, 0.6f});
    Object& box = card(menu.transform(), "Game Over Card", {0.5f, 0.5f}, {0, 0}, {520, 440});
    text(box.transform(), "Game Over Title", {0.5f, 1}, {0, -44}, {480, 56}, "WRECKED", 46.0f, kDanger,
         TextAlign::Centre, true);
    text(box.transform(), "Game Over Reason", {0.5f, 1}, {0, -110}, {480, 28},
         "Your car is too damaged to go on", 20.0f, UiTheme::textDim);
    over->healthBar = *s.healthBar;
    over->fillArea = *s.healthFill;
    // The advert offer and the free continue take turns in one row, and share it after a
    // continue has been used once.
    Object& offer = ui::fixed(box.transform(), "Continue Offer", {0.5f, 1}, {0, -210}, {400, 64});
    offer.addComponent<SharedRow>().width = 400.0f;
    Button& watch = action(offer.transform(), "Watch Ad Button", "WATCH AD", {0.5f, 0.5f}, {0, 0}, {400, 64},
                           UiTheme::accent, *over, &Korvath::GameOver::Watch_Ad);
    over->watchAD = watch.object();
    Button& resume = action(offer.transform(), "Continue Button", "CONTINUE", {0.5f, 0.5f}, {0, 0}, {400, 64},
                            UiTheme::accent, *over, &Korvath::GameOver::Resume);
    over->resume = resume.object();
    resume.object().setActive(false);
    action(box.transform(), "Retry Button", "RETRY", {0.5f, 1}, {-105, -300}, {190, 64}, UiTheme::panelRaised,
           *over, &Korvath::GameOver::Retry);
    action(box.transform(), "Game Over Exit Button", "EXIT", {0.5f, 1}, {105, -300}, {190, 64},
           UiTheme::panelRaised, *over, &Korvath::GameOver::Exit);
    over->Loading = text(menu.transform(), "Game Over Loading", {0.5f, 0}, {0, 60}, {400, 40}, "", 28.0f);
    over->gameOverMenu = menu;
    over->mobileControls = *s.touch;
    over->raceUI.emplace_back(*s.hud);
    menu.setActive(false);
}

Object& medal(Transform& parent, const std::string& name, const std::string& caption, Colour colour) {
    Object& o = ui::fixed(parent, name, {0.5f, 1}, {0, -120}, {110, 110});
    ui::panel(o, colour, 55.0f);
    Object& label = ui::stretch(o.transform(), name + " Label");
    ui::label(label, caption, 40.0f, {0.1f, 0.1f, 0.12f, 1.0f}, TextAlign::Centre, true);
    o.setActive(false);
    return o;
}

void buildResults(Screens& s, Race_Manager& race) {
    auto& results = s.root->addComponent<Korvath::Start_Finish_UI>();
    Object& menu = ui::stretch(s.root->transform(), "Finish Menu");
    ui::panel(menu, {0, 0, 0, 0.45f});
    Object& box = card(menu.transform(), "Results Card", {0.5f, 0.5f}, {0, 0}, {560, 600});
    text(box.transform(), "Results Title", {0.5f, 1}, {0, -40}, {520, 50}, "RACE FINISHED", 40.0f,
         UiTheme::accent, TextAlign::Centre, true);
    // The second place's medal is silver and the third's bronze, whatever the fields are called.
    results.goldIcon = medal(box.transform(), "Gold Medal", "1st", kGold);
    results.bronzeIcon = medal(box.transform(), "Second Medal", "2nd", kSilver);
    results.silverIcon = medal(box.transform(), "Third Medal", "3rd", kBronze);
    results.noAward = medal(box.transform(), "No Medal", "-", UiTheme::panelRaised);
    for (int k = 0; k < 6; ++k) {
        const float y = -205.0f - 40.0f * float(k);
        UiText& place =
            text(box.transform(), fmt::format("Result Place {}", k + 1), {0.5f, 1}, {-200, y}, {80, 34},
                 fmt::format("{}", k + 1), 24.0f, UiTheme::accent, TextAlign::Centre, true);
        UiText& name = text(box.transform(), fmt::format("Result Name {}", k + 1), {0.5f, 1}, {40, y},
                            {380, 34}, "", 24.0f, UiTheme::text, TextAlign::Left);
        results.positions.emplace_back(place);
        results.driversName.emplace_back(name);
    }
    results.totalScores = text(box.transform(), "Result Coins", {0.5f, 0}, {0, 120}, {520, 32}, "", 24.0f,
                               kGold, TextAlign::Centre, true);
    auto* pause = race.object().getComponentInChildren<Korvath::Pause_Menu>(true);
    if (pause) {
        action(box.transform(), "Next Button", "CONTINUE", {0.5f, 0}, {-120, 56}, {220, 64}, UiTheme::accent,
               *pause, &Korvath::Pause_Menu::Exit);
        action(box.transform(), "Race Again Button", "RACE AGAIN", {0.5f, 0}, {120, 56}, {220, 64},
               UiTheme::panelRaised, *pause, &Korvath::Pause_Menu::Restart);
    }
    results.finishRaceMenu = menu;
    results.raceUI = *s.hud;
    if (auto* panel = race.startUI.get())
        if (auto* start = panel->getComponent<Korvath::Start_Finish_UI>())
            results.startButton = start->startButton;
    race.raceFinishUI = menu;
    menu.setActive(false);
}

}  // namespace

void buildRaceScreens(Scene& scene, Race_Manager& race, const RaceScreensOptions& options) {
    Screens s;
    s.root = &scene.createObject("Race Canvas");
    s.root->addComponent<UiRect>();
    s.root->addComponent<Canvas>().sortOrder = 10;
    buildHud(s, race, options);
    buildTouchControls(s, race);
    buildStartPanel(s, race, options);
    buildCountdown(s, race, options);
    buildFlyByBanner(s, race);
    buildSettings(s, scene, options);
    buildPauseMenu(s, race);
    buildGameOver(s, race);
    buildResults(s, race);
    (void)options.cameraCount;
}

}  // namespace content
