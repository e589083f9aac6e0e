/*
 * Turns a finishing place into a stored best place, one visible medal icon and a coin payment.
 */
#include "race/start_finish_ui.h"

#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/coins.h"
#include "frontend/keys/keys.h"
#include "race/required.h"

#include <array>

namespace Korvath {

void Start_Finish_UI::Update_Award(int position, int level_ID) {
    auto* prefs = world().service<engine::Preferences>();
    const std::string bestKey = Keys::awardLevel(level_ID);
    if (prefs && position < prefs->getInt(bestKey)) prefs->setInt(bestKey, position);
    // Places count from zero, so 0 is first and 3 is fourth; outside that range the icons and the
    // balance stay as they are.
    if (position < 0 || position > 3) return;

    // Icons and coins are both indexed by place, so the two arrays must keep the same order.
    const std::array<engine::Ref<engine::Object>*, 4> icons{&goldIcon, &bronzeIcon, &silverIcon, &noAward};
    for (std::size_t i = 0; i < icons.size(); ++i)
        setActiveIfSet(*icons[i], static_cast<int>(i) == position);
    const std::array<int, 4> coins{goldAward, bronzeAward, silverAward, 0};
    // Saturating, so a prize on a balance near the top cannot wrap it negative.
    if (prefs && coins[static_cast<std::size_t>(position)] > 0)
        prefs->setInt(Keys::TotalScores,
                      addCoins(prefs->getInt(Keys::TotalScores), coins[static_cast<std::size_t>(position)]));
}

}  // namespace Korvath
