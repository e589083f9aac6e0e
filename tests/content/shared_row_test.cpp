/*
 * Hides and shows two buttons in a 400-wide row and checks, after a frame has run each time, that
 * the shown ones fill the width, a lone button sitting at 0 and a pair on either side of it.
 */
#include "content/screens/shared_row.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

namespace {

using engine::Object;
using engine::UiRect;

TEST(SharedRow, OneShownButtonTakesTheRowAndSeveralShareItApart) {
    engine::World world;
    Object& row = world.activeScene().createObject("Row");
    row.addComponent<UiRect>();
    auto& layout = row.addComponent<content::SharedRow>();
    layout.width = 400.0f;
    layout.spacing = 20.0f;
    const auto button = [&](const char* name) -> UiRect& {
        return world.activeScene().createObject(name, &row.transform()).addComponent<UiRect>();
    };
    UiRect& watch = button("Watch");
    UiRect& resume = button("Resume");

    resume.object().setActive(false);
    world.frame(0.02f);
    EXPECT_FLOAT_EQ(watch.anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(watch.sizeDelta.x, 400.0f);

    resume.object().setActive(true);
    world.frame(0.02f);
    // Two buttons share what the gap leaves: (400 - 20) / 2 = 190 each, with centres (190 + 20) /
    // 2 = 105 either side of the middle.
    EXPECT_FLOAT_EQ(watch.sizeDelta.x, 190.0f);
    EXPECT_FLOAT_EQ(resume.sizeDelta.x, 190.0f);
    EXPECT_FLOAT_EQ(watch.anchoredPosition.x, -105.0f);
    EXPECT_FLOAT_EQ(resume.anchoredPosition.x, 105.0f);

    // Hiding the first child this time shows that the result does not depend on which one remains.
    watch.object().setActive(false);
    world.frame(0.02f);
    EXPECT_FLOAT_EQ(resume.anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(resume.sizeDelta.x, 400.0f);
}

}  // namespace
