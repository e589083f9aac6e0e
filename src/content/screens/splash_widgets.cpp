/*
 * Animates the splash, loading, connection and advert countdown visuals by polling each frame. The
 * widgets hold references to what they draw and skip the work when one is empty, so they can be
 * added before they are wired up. Bars change width through their right anchor, and movement and
 * pulses use unscaled time, so a paused or slowed game does not stop them.
 */
#include "content/screens/splash_widgets.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "services/splash_menu_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Korvath {

using namespace engine;

void SplashBackdrop::update() {
    const UiRect* area = object().getComponent<UiRect>();
    if (!area) return;
    const float width = area->size().x;
    const float dt = world().time().unscaledDeltaTime;
    for (Streak& s : streaks) {
        UiRect* r = s.rect.get();
        if (!r) continue;
        r->anchoredPosition.x += s.speed * dt;
        // Starts again one full streak length left of the edge, so it slides into view instead of
        // popping up.
        if (r->anchoredPosition.x > width) r->anchoredPosition.x = -r->sizeDelta.x;
    }
}

void LoadingBar::update() {
    SplashMenuManager* g = gate.get();
    UiRect* f = fill.get();
    if (!g || !f) return;
    f->anchorMax.x = std::clamp(g->loadingProgress(), 0.0f, 1.0f);
}

void ConnectionStatus::update() {
    if (UiText* s = spinner.get()) {
        // Pulses quickly while a probe is out, slowly while waiting for the next.
        const bool busy = !gate || gate->probing();
        const double rate = busy ? 6.0 : 2.0;  // radians per second
        s->colour.a = 0.55f + 0.45f * static_cast<float>(std::sin(world().time().unscaledTime * rate));
    }
    UiText* text = label.get();
    if (!text) return;
    if (!gate) {
        // The values below zero are markers: -3 for this fixed text, -1 for probing, and the
        // initial -2, which matches neither and so forces the first write.
        if (shown_ != -3) text->text = "Trying again every few seconds";
        shown_ = -3;
        return;
    }
    // Rounding up means 2.3 seconds reads as 3, and the text is rebuilt only when the whole number
    // changes. The later minimum of 1 keeps "0 s" off the screen.
    const int state = gate->probing() ? -1 : static_cast<int>(std::ceil(gate->secondsToNextProbe()));
    if (state == shown_) return;
    shown_ = state;
    if (state < 0)
        text->text = "Checking your connection\xE2\x80\xA6";
    else
        text->text = "No answer. Trying again in " + std::to_string(std::max(state, 1)) + " s";
}

void CountdownBar::onEnable() {
    startedAt_ = world().time().unscaledTime;
    if (UiRect* f = fill.get()) f->anchorMax.x = 1.0f;
}

void CountdownBar::update() {
    if (UiRect* f = fill.get()) {
        // With 0.6 seconds in total, 0.15 elapsed gives t = 0.25 and a bar at 0.75. A length of
        // zero or less counts as finished, which avoids the division.
        const double t = seconds > 0.0 ? (world().time().unscaledTime - startedAt_) / seconds : 1.0;
        f->anchorMax.x = static_cast<float>(1.0 - std::clamp(t, 0.0, 1.0));
    }
}

}  // namespace Korvath
