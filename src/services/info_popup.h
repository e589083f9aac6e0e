#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <string>

namespace engine {
class UiText;
class Button;
}  // namespace engine

/// The process-wide message popup: a heading, a message and a close button.
class InfoPopup : public engine::Component {
  public:
    engine::Ref<engine::Object> infoPopup;
    engine::Ref<engine::UiText> headingText;
    engine::Ref<engine::UiText> infoText;
    engine::Ref<engine::Button> closeButton;

    static InfoPopup* Instance();

    /// Fills both texts (the heading may carry colour markup) and opens the panel.
    void ShowInfo(const std::string& heading, const std::string& info);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void close();
};
