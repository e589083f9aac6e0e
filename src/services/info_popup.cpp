#include "services/info_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/singleton.h"

InfoPopup* InfoPopup::Instance() {
    return ServiceSingleton<InfoPopup>::get();
}

void InfoPopup::awake() {
    ServiceSingleton<InfoPopup>::claim(*this);
}

void InfoPopup::ShowInfo(const std::string& heading, const std::string& info) {
    if (auto* t = headingText.get()) t->text = heading;
    if (auto* t = infoText.get()) t->text = info;
    if (auto* panel = infoPopup.get()) panel->setActive(true);
}

void InfoPopup::onEnable() {
    engine::Ref<InfoPopup> self = *this;
    if (auto* button = closeButton.get())
        button->onClick.addListener([self] {
            if (self) self->close();
        });
}

void InfoPopup::onDisable() {
    if (auto* button = closeButton.get()) button->onClick.removeAllListeners();
}

void InfoPopup::close() {
    if (auto* panel = infoPopup.get()) panel->setActive(false);
}
