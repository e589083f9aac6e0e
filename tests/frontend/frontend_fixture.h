/*
 * Sets up a small game world for the frontend tests, with preferences kept in a scratch folder and
 * log lines above or below Info collected as text. A test fills the scene through build, steps it
 * with frames, then reads the saved keys, the popup or the collected lines. The popup exists
 * before the test adds its own objects.
 */
#pragma once

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/ui_text.h"
#include "services/info_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend_test {

/// A world with saved settings in a fresh folder, keyboard input and the message popup.
class FrontendWorld {
  public:
    FrontendWorld() : prefs(folder.path()) {
        world.provide(&prefs);
        world.provide(&input);
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) warnings.emplace_back(line);
        });
        world.build([&] {
            engine::Object& o = world.activeScene().createObject("Popup");
            popup = &o.addComponent<InfoPopup>();
            popup->headingText = o.addComponent<engine::UiText>();
            engine::Object& body = world.activeScene().createObject("Popup Text");
            popup->infoText = body.addComponent<engine::UiText>();
            popup->infoPopup = o;
            return 0;
        });
    }
    // The sink captures this, so it must be cleared here; a line logged later would otherwise
    // write into a destroyed vector.
    ~FrontendWorld() { engine::Log::setSink({}); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Input begins its frame before the world runs, both with the same 0.02 s step.
            input.beginFrame(0.02f);
            world.frame(0.02f);
        }
    }
    /// Builds objects as one batch, so they hear awake together as a scene's objects do.
    template <typename F>
    decltype(auto) build(F&& f) {
        return world.build(std::forward<F>(f));
    }
    engine::Scene& scene() { return world.activeScene(); }
    bool warned(std::string_view text) const {
        for (const auto& w : warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    }
    std::string popupHeading() const { return popup->headingText->text; }

    // Declared before prefs because members initialise in this order and prefs is constructed from
    // folder.path().
    engine::ScratchFolder folder{"korvath-frontend"};
    engine::World world;
    engine::Preferences prefs;
    engine::Input input;
    InfoPopup* popup = nullptr;
    std::vector<std::string> warnings;
};

}  // namespace frontend_test
