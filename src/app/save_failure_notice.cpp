#include "app/save_failure_notice.h"

#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "services/info_popup.h"

namespace app {

SaveFailureNotice::SaveFailureNotice(engine::Preferences& prefs, engine::World& world) : prefs_(prefs) {
    prefs_.onSaveFailed = [this](const std::string&) { pending_ = true; };
    world.addStageHook(engine::FrameStage::Input, [this] { showWhenPossible(); });
}

SaveFailureNotice::~SaveFailureNotice() {
    // The store outlives this notice and flushes once more when it goes.
    prefs_.onSaveFailed = nullptr;
}

void SaveFailureNotice::showWhenPossible() {
    if (!pending_) return;
    InfoPopup* popup = InfoPopup::Instance();
    if (!popup) return;  // not made yet: the splash makes it in its first frame
    popup->ShowInfo(heading, text);
    pending_ = false;
}

}  // namespace app
