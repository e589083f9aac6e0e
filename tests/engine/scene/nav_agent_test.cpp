/*
 * Steps a NavAgent towards a goal with long frames and checks where it stands after each, then
 * checks that an Animator stores named booleans and tells its listeners about changes. Neither
 * test needs more than a World and one object.
 */
#include "engine/scene/nav_agent.h"
#include "engine/scene/animator.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(NavAgent, WalksAtItsSpeedTurningOnlyAboutTheVerticalAndStopsOnTheGoal) {
    World world;
    Object& walker = world.activeScene().createObject("Walker");
    NavAgent& agent = walker.addComponent<NavAgent>();
    agent.speed = 2.0f;
    agent.setDestination(vec3(0.0f, 3.0f, 1.0f));  // above and ahead: the walker must not pitch

    world.frame(0.25f);
    // Speed 2 for 0.25 s gives 0.5 units, measured from the origin where the walker began.
    EXPECT_NEAR(glm::length(walker.transform().position()), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::dot(walker.transform().up(), vec3(0, 1, 0)), 1.0f, 1e-5f);

    agent.speed = 100.0f;  // a slowed or sped-up agent takes its new speed at once
    // Speed 100 could cover 25 units in this frame with fewer than 4 left, so the step has to be
    // cut to the remaining distance.
    world.frame(0.25f);
    EXPECT_NEAR(glm::distance(walker.transform().position(), vec3(0, 3, 1)), 0.0f, 1e-5f)
        << "lands exactly on the goal rather than overshooting";
    world.frame(0.25f);
    EXPECT_FALSE(agent.hasDestination());
}

TEST(Animator, NamedBooleansDefaultFalseAndNotifyOncePerChange) {
    World world;
    Animator& animator = world.activeScene().createObject("Flag").addComponent<Animator>();
    std::vector<std::string> heard;
    animator.addListener([&](std::string_view name, bool value) {
        heard.push_back(std::string(name) + "=" + (value ? "1" : "0"));
    });

    EXPECT_FALSE(animator.getBool("Run"));
    animator.setBool("Run", true);
    animator.setBool("Run", true);
    // The first write to a name is reported even when it matches the default false, hence "Wave=0"
    // in the list.
    animator.setBool("Wave", false);
    animator.setBool("Run", false);
    EXPECT_FALSE(animator.getBool("Run"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Run=1", "Wave=0", "Run=0"}));
}

}  // namespace
}  // namespace engine
