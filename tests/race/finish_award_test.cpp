// The finish pays the place's coins and keeps the best place; a balance near the top of a saved
// int stops there instead of wrapping negative.
#include "race/start_finish_ui.h"
#include "race_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvath::testing {
namespace {

TEST(FinishAward, PaysThePlaceAndSaturatesTheBalance) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int balance, position, expected;
    };
    for (const Case c : {Case{100, 0, 3100}, Case{100, 1, 2100}, Case{100, 2, 1100}, Case{100, 3, 100},
                         Case{kTop - 10, 0, kTop}, Case{kTop, 2, kTop}}) {
        TempPreferences prefs;
        engine::World world;
        world.provide(prefs.get());
        prefs->setInt(Keys::TotalScores, c.balance);
        auto& finish = world.build([&]() -> Start_Finish_UI& {
            return world.activeScene().createObject("Finish").addComponent<Start_Finish_UI>();
        });
        finish.Update_Award(c.position, 0);
        EXPECT_EQ(prefs->getInt(Keys::TotalScores), c.expected) << c.balance << " at place " << c.position;
    }
}

}  // namespace
}  // namespace Korvath::testing
