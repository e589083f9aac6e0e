#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <string>

namespace Korvath {

/// Button helper: load a scene at once behind a loading panel, or quit.
class MainMenu : public engine::Component {
  public:
    engine::Ref<engine::Object> Loading;

    void LoadLevel(const std::string& name);
    void Exit();
};

/// Button helper of the control chooser: store the control scheme, close a panel, load a scene.
class ControllSelection : public engine::Component {
  public:
    /// Stored as given, unchecked.
    void SelectControl(int id);
    void SetFalse(engine::Object& target) { target.setActive(false); }
    void LoadLevel(const std::string& levelName);
};

}  // namespace Korvath
