// Each player car on the first level's grid, seen from straight behind, the rear quarter, the side
// and the front quarter, stock and dressed in its biggest parts. With KORVATH_SHOT_DIR set the
// pictures are written there as PNG files for a person to look at.
#include "look_view.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"
#include "race/smooth_follow2.h"

#include <filesystem>

namespace content::test {
namespace {

using engine::vec3;

struct View {
    const char* name;
    vec3 eye;  // camera position in the car's frame (metres right, up, forward)
    vec3 at;   // where it looks, in the car's frame
};

constexpr View kBehind{"behind", {0.0f, 1.05f, -5.6f}, {0.0f, 0.6f, 0.0f}};
constexpr View kViews[] = {kBehind,
                           {"rear_quarter", {-3.0f, 1.25f, -4.3f}, {0.0f, 0.55f, -0.3f}},
                           {"side", {-5.6f, 0.95f, 0.0f}, {0.0f, 0.6f, 0.0f}},
                           {"front_quarter", {-3.0f, 1.15f, 4.4f}, {0.0f, 0.55f, 0.3f}}};

/// The car's customisation as saved choices: stock, or the biggest wing, the roof rack, the wide
/// body and the dish rims.
struct Dress {
    const char* name;
    int spoiler, roof, skirts, rims;
};
constexpr Dress kStock{"stock", 1, 0, 0, 0};
constexpr Dress kDressed{"dressed", 3, 2, 2, 2};

/// Level 0's race with one car on pole in white paint, past the fly-by, under a camera the test
/// places.
class GridView {
  public:
    GridView(int carNumber, const Dress& dress)
        : prefsDir_(std::filesystem::temp_directory_path() / "korvath-car-looks"), prefs_(prefsDir_) {
        if (!view.ready()) return;
        prefs_.deleteAll();
        prefs_.setInt(Korvath::Keys::CarId, carNumber);
        prefs_.setInt(Korvath::Keys::QualityLevel, kNewInstallQualityLevel);
        prefs_.setInt(Korvath::Keys::carColor(carNumber), 2);
        prefs_.setInt(Korvath::Keys::carSpoiler(carNumber), dress.spoiler);
        prefs_.setInt(Korvath::Keys::carRoof(carNumber), dress.roof);
        prefs_.setInt(Korvath::Keys::carItem(carNumber, "Skirts"), dress.skirts);
        prefs_.setInt(Korvath::Keys::carRing(carNumber), dress.rims);
        view.world->provide(&prefs_);
        view.world->provide(&input_);
        view.startRace(0);
        view.frames(60);
        car = view.world->findWithTag("Player");
        if (!car) return;
        view.world->find<Korvath::SmoothFollow2>()->setEnabled(false);
        rig_ = view.world->activeScene().findObject("Camera Rig");
    }

    bool ready() const { return car && rig_; }

    std::vector<std::uint8_t> shot(const View& v, const std::string& name) {
        const engine::Transform& t = car->transform();
        const vec3 eye = t.transformPoint(v.eye);
        rig_->transform().setPositionAndRotation(
            eye, engine::lookRotation(glm::normalize(t.transformPoint(v.at) - eye)));
        rig_->transform().find("Main Camera")->setLocalPosition(vec3(0));
        rig_->transform().find("Main Camera")->setLocalRotation(engine::quat(1, 0, 0, 0));
        view.frames(2);
        view.shoot(name);
        return view.picture();
    }

    LookView view{{960, 540}};
    engine::Object* car = nullptr;

  private:
    std::filesystem::path prefsDir_;
    engine::Preferences prefs_;
    engine::Input input_;
    engine::Object* rig_ = nullptr;
};

/// Pixels of the car's tail lamps in the left and right half of a picture: strongly red where
/// the picture without the car is not.
std::pair<int, int> redLampPixels(const std::vector<std::uint8_t>& withCar,
                                  const std::vector<std::uint8_t>& without, int width) {
    auto red = [](const std::uint8_t* p) { return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; };
    std::pair<int, int> count{0, 0};
    for (std::size_t i = 0; i < withCar.size(); i += 4) {
        if (!red(&withCar[i]) || red(&without[i])) continue;
        const int x = static_cast<int>(i / 4) % width;
        (x < width / 2 ? count.first : count.second) += 1;
    }
    return count;
}

class CarLooks : public ::testing::TestWithParam<std::string> {};

// From behind the tail lamps show on both sides of the tail, whatever is fitted to the car.
TEST_P(CarLooks, TailLampsShowFromBehindStockAndDressed) {
    const auto& files = playerCarFiles();
    const int number = static_cast<int>(std::find(files.begin(), files.end(), GetParam()) - files.begin());
    for (const Dress& dress : {kStock, kDressed}) {
        SCOPED_TRACE(dress.name);
        GridView g(number, dress);
        ASSERT_TRUE(g.ready());
        std::vector<std::uint8_t> behind;
        for (const View& v : kViews) {
            auto picture = g.shot(v, GetParam() + "_" + dress.name + "_" + v.name);
            if (&v == &kViews[0]) behind = std::move(picture);
        }
        g.car->setActive(false);
        const auto empty = g.shot(kBehind, GetParam() + "_" + dress.name + "_empty");
        const auto [left, right] = redLampPixels(behind, empty, g.view.size().x);
        EXPECT_GT(left, 60) << "the left tail lamp hardly shows";
        EXPECT_GT(right, 60) << "the right tail lamp hardly shows";
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, CarLooks, ::testing::ValuesIn(playerCarFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
}  // namespace content::test
