/*
 * Checks which objects and components the lookups return, and in what order, as things are
 * disabled, deactivated, tagged, made persistent or destroyed. Lookups start from a scene, from
 * the world, or from one object and its relatives. Destruction is deferred: a destroyed item is
 * still found until world.frame() ends, so the tests run a frame before expecting it gone.
 */
#include "journal.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class Vehicle : public Component {};
class Car : public Vehicle {};
class Truck : public Vehicle {};
class Other : public Component {};

TEST(Find, ByTypeSeesDisabledComponentsOnActiveObjectsOnly) {
    World world;
    Scene& scene = world.activeScene();
    Car& car = scene.createObject("Car").addComponent<Car>();
    Truck& truck = scene.createObject("Truck").addComponent<Truck>();
    // Created after the truck yet listed before it in the search by base type, because results are
    // grouped by concrete type first.
    Car& parked = scene.createObject("Parked").addComponent<Car>();
    Object& garage = scene.createObject("Garage");
    Car& hidden = scene.createObject("Hidden", &garage.transform()).addComponent<Car>();
    scene.createObject("Other").addComponent<Other>();

    parked.setEnabled(false);
    // Hidden is active itself, but an inactive parent takes it out of the searches. A disabled
    // component such as parked stays in them.
    garage.setActive(false);
    EXPECT_EQ(scene.find<Car>(), &car);
    EXPECT_EQ(scene.findAll<Car>(), (std::vector<Car*>{&car, &parked}));
    EXPECT_EQ(scene.findAll<Vehicle>(), (std::vector<Vehicle*>{&car, &parked, &truck}))
        << "by base type, in creation order within each concrete type";
    EXPECT_EQ(scene.find<Truck>(), &truck);

    garage.setActive(true);
    EXPECT_EQ(scene.findAll<Car>().size(), 3u);
    EXPECT_EQ(scene.findAll<Car>().back(), &hidden);

    scene.destroy(car.object());
    EXPECT_EQ(scene.find<Car>(), &car) << "still there until the frame ends";
    // After this frame the car reference is dead, so the checks below no longer use it.
    world.frame(0.02f);
    EXPECT_EQ(scene.find<Car>(), &parked);
    EXPECT_EQ(world.find<Truck>(), &truck);
}

TEST(Find, PersistentObjectsAreFoundAfterTheActiveScene) {
    World world;
    Car& service = world.activeScene().createObject("Service").addComponent<Car>();
    // The object leaves the active scene's own lookups and is then reached through the world.
    world.activeScene().makePersistent(service.object());
    EXPECT_EQ(world.activeScene().find<Car>(), nullptr);
    EXPECT_EQ(world.find<Car>(), &service);
    // Created after the service but returned first, since the world looks in the active scene
    // before the persistent objects.
    Car& local = world.activeScene().createObject("Local").addComponent<Car>();
    EXPECT_EQ(world.find<Car>(), &local);
    EXPECT_EQ(world.findAll<Car>(), (std::vector<Car*>{&local, &service}));
}

TEST(Find, ByTagAndByName) {
    World world;
    Scene& scene = world.activeScene();
    Object& player = scene.createObject("Player");
    Object& rival = scene.createObject("Rival");
    Object& body = scene.createObject("Body", &rival.transform());
    player.setTag("Car");
    rival.setTag("Car");
    EXPECT_EQ(scene.findWithTag("Car"), &player);
    EXPECT_EQ(scene.findAllWithTag("Car").size(), 2u);
    // An object has one tag at a time, so the new tag also removes the player from the "Car"
    // results.
    player.setTag("Player");
    EXPECT_EQ(world.findWithTag("Car"), &rival);
    EXPECT_EQ(world.findWithTag("Player"), &player);
    // Deactivating the rival hides its child too, so the search by name misses Body as well.
    rival.setActive(false);
    EXPECT_EQ(scene.findWithTag("Car"), nullptr);
    EXPECT_EQ(scene.findObject("Body"), nullptr);
    rival.setActive(true);
    EXPECT_EQ(scene.findObject("Body"), &body);
    EXPECT_EQ(rival.transform().find("Body"), &body.transform());
    // Destroying the parent takes the child with it at the end of the frame.
    scene.destroy(rival);
    world.frame(0.02f);
    EXPECT_EQ(scene.findWithTag("Car"), nullptr);
    EXPECT_EQ(scene.findObject("Body"), nullptr);
}

TEST(Find, ComponentsInChildrenAndParents) {
    World world;
    Scene& scene = world.activeScene();
    Object& root = scene.createObject("Root");
    Object& wheel = scene.createObject("Wheel", &root.transform());
    Object& spare = scene.createObject("Spare", &root.transform());
    Truck& t1 = wheel.addComponent<Truck>();
    Truck& t2 = spare.addComponent<Truck>();
    spare.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Vehicle>(), &t1);
    EXPECT_EQ(root.getComponentsInChildren<Truck>().size(), 1u);
    // Passing true includes components on inactive objects, here the spare's.
    EXPECT_EQ(root.getComponentsInChildren<Truck>(true), (std::vector<Truck*>{&t1, &t2}));
    Car& car = root.addComponent<Car>();
    EXPECT_EQ(wheel.getComponentInParent<Car>(), &car);
    EXPECT_EQ(t1.getComponent<Truck>(), &t1);
}

TEST(Find, ComponentLookupsFollowTheObjectsComponents) {
    World world;
    Scene& scene = world.activeScene();
    Object& o = scene.createObject("Car");
    // This miss comes first on purpose: a remembered null answer must not survive the addComponent
    // that follows.
    EXPECT_EQ(o.getComponent<Vehicle>(), nullptr);
    Truck& truck = o.addComponent<Truck>();
    EXPECT_EQ(o.getComponent<Vehicle>(), &truck) << "an earlier miss is forgotten once a component is added";
    EXPECT_EQ(o.getComponent<Car>(), nullptr);
    Car& car = o.addComponent<Car>();
    EXPECT_EQ(o.getComponent<Car>(), &car);
    EXPECT_EQ(o.getComponent<Vehicle>(), &truck) << "the first in order";

    // Destroys only the component; the object lives on, and once the frame ends the base type
    // lookup moves to the car, next in order.
    scene.destroy(truck);
    EXPECT_EQ(o.getComponent<Vehicle>(), &truck) << "still there until the frame ends";
    world.frame(0.02f);
    EXPECT_EQ(o.getComponent<Vehicle>(), &car);
    EXPECT_EQ(o.getComponent<Truck>(), nullptr);
    EXPECT_EQ(o.getComponent<Other>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
