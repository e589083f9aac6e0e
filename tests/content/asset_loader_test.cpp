/*
 * Damages copies of shipped car and track JSON and checks that the loaders refuse them with a
 * message naming the file and the field at fault. In the table-driven tests, shipped() parses a
 * good file, a case edits the parsed value, write() dumps it into the scratch folder, and
 * errorOf() runs a loader on that path and hands back the error text. Each edit starts from a file
 * that is otherwise intact, so the error can be traced to one change. The expected strings pin the
 * loaders' wording, so a reworded message has to be changed here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/cars/car_model.h"
#include "content/geometry/car_shape.h"
#include "content/geometry/json_reader.h"
#include "content/geometry/track_shape.h"
#include "content/mesh_checks.h"
#include "engine/storage/scratch_folder.h"

namespace content {
namespace {

namespace fs = std::filesystem;

/// Writes a variant of a shipped file into a scratch folder.
class BrokenFiles : public ::testing::Test {
  protected:
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before a loader opens the returned path. Writing the same name again replaces the
    // earlier content.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = folder_.path() / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Parses the file anew on each call and returns it by value, so one case's edit can't leak
    // into the next.
    static nlohmann::json shipped(const std::string& relative) {
        return JsonReader::parseFile(testing::assetPath(relative));
    }
    /// The message thrown for a file, or empty when it loaded.
    template <typename Load>
    static std::string errorOf(Load load, const std::string& file) {
        // Only AssetError is turned into text. Any other exception passes through to the caller,
        // which the far-value test below relies on.
        try {
            load(file);
        } catch (const AssetError& e) {
            // The error carries the path as a separate field as well as in its text, and both have
            // to match what the loader was given.
            EXPECT_EQ(e.file(), file);
            return e.what();
        }
        return "";
    }
    // gtest builds a new fixture object for each TEST_F, so each test has its own ScratchFolder
    // object, while the cases within one test share it.
    engine::ScratchFolder folder_{"korvath-content"};
};

TEST_F(BrokenFiles, SyntaxErrorsAndMissingFilesNameTheFile) {
    // The text stops after a comma with the object still open, so the parser runs out of input.
    const std::string bad = write("bad.json", "{ \"name\": \"Hatchback\", ");
    // rfind with position 0 can only match at the start, so a result of 0 means "begins with". The
    // parser's own detail after the prefix is left unpinned.
    EXPECT_EQ(errorOf(loadCarShape, bad).rfind(bad + ": invalid JSON", 0), 0u);
    EXPECT_EQ(errorOf(loadTrackShape, bad).rfind(bad + ": invalid JSON", 0), 0u);
    // This path is built but never written, so opening it has to fail.
    const std::string missing = (folder_.path() / "none.json").string();
    EXPECT_EQ(errorOf(loadCarShape, missing), missing + ": cannot open the file");
    EXPECT_EQ(errorOf(loadCarShape, write("list.json", "[1, 2]")),
              (folder_.path() / "list.json").string() + ": the top level must be an object");
}

TEST_F(BrokenFiles, CarFieldErrorsGiveTheirPath) {
    struct Case {
        const char* what;
        void (*edit)(nlohmann::json&);
        const char* expected;
    };
    // Expected texts are prefixes of what follows the file name: "wheels.radius: 3 is outside"
    // leaves the limits open. Indices count from zero, as in the edit.
    const Case cases[] = {
        {"no name", [](nlohmann::json& j) { j.erase("name"); }, "name: missing"},
        {"text width", [](nlohmann::json& j) { j["body"]["sections"][2]["halfWidth"] = "wide"; },
         "body.sections[2].halfWidth: expected a number"},
        {"belt under sill", [](nlohmann::json& j) { j["body"]["sections"][1]["belt"] = 0.2; },
         "body.sections[1]: belt must be at least 0.08 m above the sill"},
        {"unordered", [](nlohmann::json& j) { j["body"]["sections"][3]["z"] = -1.9; },
         "body.sections[3]: sections must be in ascending z"},
        {"huge wheel", [](nlohmann::json& j) { j["wheels"]["radius"] = 3.0; }, "wheels.radius: 3 is outside"},
        {"three pipes", [](nlohmann::json& j) { j["exhaust"]["count"] = 3; },
         "exhaust.count: must be 1, 2 or 4"},
        {"no handling", [](nlohmann::json& j) { j.erase("handling"); }, "handling: expected an object"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = shipped("cars/hatchback.json");
        c.edit(j);
        const std::string file = write("car.json", j.dump());
        const std::string message = errorOf(loadCarShape, file);
        // EXPECT rather than ASSERT keeps the loop going, so one run reports every failing case by
        // its label.
        EXPECT_EQ(message.rfind(file + ": " + c.expected, 0), 0u) << c.what << ": " << message;
    }
    // The control case: an unedited copy that went through the same dump and write must load, so
    // the refusals above come from the edits and not from the round trip.
    EXPECT_EQ(errorOf(loadCarShape, write("car.json", shipped("cars/hatchback.json").dump())), "");
}

TEST_F(BrokenFiles, TrackFieldErrorsGiveTheirPath) {
    struct Case {
        const char* what;
        const char* file;
        void (*edit)(nlohmann::json&);
        const char* expected;
    };
    const char* dry = "tracks/level0.json";
    const char* coast = "tracks/level1.json";  // has water and its own fly-bys
    // The indices depend on the order of entries in the shipped files: "hidden rocks" needs
    // scenery[8] to be something other than tree filler. A duplicate is reported at the first of
    // the pair, so copying point 5 over point 6 gives points[5].
    const Case cases[] = {
        {"no points", dry, [](nlohmann::json& j) { j.erase("points"); }, "points: missing"},
        {"too few", dry,
         [](nlohmann::json& j) {
             j["points"] = nlohmann::json::array({j["points"][0], j["points"][1]});
         },
         "points: a closed track needs at least 4 points"},
        {"no x", dry, [](nlohmann::json& j) { j["points"][4].erase("x"); }, "points[4].x: missing"},
        {"narrow", dry, [](nlohmann::json& j) { j["points"][2]["width"] = 1; },
         "points[2].width: 1 is outside"},
        {"doubled", dry, [](nlohmann::json& j) { j["points"][6] = j["points"][5]; },
         "points[5]: lies on top of the next point"},
        {"rule", dry, [](nlohmann::json& j) { j["scenery"][1]["rule"] = "everywhere"; },
         "scenery[1].rule: 'everywhere' is not one of"},
        {"template", dry, [](nlohmann::json& j) { j["scenery"][0]["template"] = "unicorn"; },
         "scenery[0].template: 'unicorn' is not a scenery template"},
        {"hidden rocks", dry, [](nlohmann::json& j) { j["scenery"][8]["hideable"] = true; },
         "scenery[8].hideable: only tree filler may be hidden"},
        {"boats on land", dry, [](nlohmann::json& j) { j["scenery"][0]["rule"] = "on_water"; },
         "scenery[0].rule: on_water needs the track's water"},
        {"prop past the barrier", dry,
         [](nlohmann::json& j) {
             j["scenery"][3]["inside"] = true;
             j["scenery"][3]["offset"] = 6;
         },
         "scenery[3].offset: must leave the item on the verge"},
        {"colour", dry, [](nlohmann::json& j) { j["palette"]["road"] = "grey"; },
         "palette.road: expected a colour \"#rrggbb\""},
        {"tint slot", dry, [](nlohmann::json& j) { j["sceneryTint"]["leaves"] = "#ffcc88"; },
         "sceneryTint.leaves: is not a scenery material"},
        {"tint colour", dry, [](nlohmann::json& j) { j["sceneryTint"]["rock"] = "red"; },
         "sceneryTint.rock: expected a colour"},
        {"weather", dry, [](nlohmann::json& j) { j["environment"]["weather"] = "hail"; },
         "environment.weather: 'hail' is not one of clear, cloudy"},
        {"surface", dry, [](nlohmann::json& j) { j["surface"]["type"] = "ice"; },
         "surface.type: 'ice' is not one of asphalt, dirt"},
        {"horizon", dry, [](nlohmann::json& j) { j["horizon"]["kind"] = "ocean"; },
         "horizon.kind: 'ocean' is not one of"},
        {"dry basin", coast, [](nlohmann::json& j) { j["water"]["basins"] = nlohmann::json::array(); },
         "water.basins: water needs at least one basin"},
        {"basin size", coast, [](nlohmann::json& j) { j["water"]["basins"][0]["radius"] = 5; },
         "water.basins[0].radius: 5 is outside"},
        {"one shot", coast, [](nlohmann::json& j) { j["flyBys"] = nlohmann::json::array({j["flyBys"][0]}); },
         "flyBys: a fly-by has 2 to 5 shots"},
        {"shot side", coast, [](nlohmann::json& j) { j["flyBys"][1]["side"] = "above"; },
         "flyBys[1].side: 'above' is not one of left, right"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = shipped(c.file);
        c.edit(j);
        const std::string file = write("track.json", j.dump());
        const std::string message = errorOf(loadTrackShape, file);
        EXPECT_EQ(message.rfind(file + ": " + c.expected, 0), 0u) << c.what << ": " << message;
    }
}

/// Values that parse but lie far outside any track or car: each is refused with its field, not
/// handed to the builder (an infinite point gave NaN terrain reads, a far one a terrain of
/// gigabytes).
TEST_F(BrokenFiles, FarAndHugeValuesAreRefusedWithTheirField) {
    struct Case {
        const char* file;
        void (*edit)(nlohmann::json&);
        const char* expected;
    };
    const char* dry = "tracks/level0.json";
    const char* coast = "tracks/level1.json";  // has water, a placed spot and fly-by targets
    const char* car = "cars/hatchback.json";
    // 1e308 fits a double but not a float, whose largest value is about 3.4e38, hence "too large";
    // 1e6 fits and fails the range check instead. Vector fields are named without the element, so
    // editing lookAt[1] reports flyBys[1].lookAt, and an overflowing seat element shows as inf.
    const Case cases[] = {
        {dry, [](nlohmann::json& j) { j["points"][3]["x"] = 1e308; }, "points[3].x: 1e+308 is too large"},
        {dry, [](nlohmann::json& j) { j["points"][3]["z"] = 1e6; },
         "points[3].z: 1000000 is outside -3000..3000"},
        {dry, [](nlohmann::json& j) { j["points"][3]["x"] = -3500; }, "points[3].x: -3500 is outside"},
        {dry, [](nlohmann::json& j) { j["points"][2]["y"] = 2e4; }, "points[2].y: 20000 is outside"},
        {dry, [](nlohmann::json& j) { j["points"][2]["y"] = -1e40; }, "points[2].y: -1e+40 is too large"},
        {dry, [](nlohmann::json& j) { j["points"][1]["width"] = 1e308; }, "points[1].width: "},
        {coast, [](nlohmann::json& j) { j["water"]["level"] = 1e308; }, "water.level: 1e+308 is too large"},
        {coast, [](nlohmann::json& j) { j["water"]["basins"][0]["x"] = 1e7; },
         "water.basins[0].x: 10000000 is outside"},
        {coast, [](nlohmann::json& j) { j["scenery"][0]["spots"][0]["z"] = -1e9; },
         "scenery[0].spots[0].z: -1000000000 is outside"},
        {coast, [](nlohmann::json& j) { j["flyBys"][1]["lookAt"][1] = 5e3; },
         "flyBys[1].lookAt: 5000 is outside"},
        {car, [](nlohmann::json& j) { j["body"]["cabin"]["windscreenBase"] = 1e6; },
         "body.cabin.windscreenBase: 1000000 is outside -5..5"},
        {car, [](nlohmann::json& j) { j["cockpit"]["seat"][2] = 1e308; }, "cockpit.seat: inf is outside"},
        {car,
         [](nlohmann::json& j) {
             j["handling"]["centreOfMass"] = {0, -400, 0};
         },
         "handling.centreOfMass: -400 is outside"},
        {car, [](nlohmann::json& j) { j["handling"]["gearRatio"][2] = 1e9; },
         "handling.gearRatio[2]: 1000000000 is outside"},
        {car, [](nlohmann::json& j) { j["handling"]["gearRatio"][1] = "low"; },
         "handling.gearRatio[1]: expected a number"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = shipped(c.file);
        c.edit(j);
        const std::string file = write("edited.json", j.dump());
        // The folder in the case's path picks the loader. Cars go through loadCarModel here, not
        // loadCarShape as in the tests above.
        const bool isCar = std::string(c.file).starts_with("cars/");
        std::string message;
        try {
            message = isCar ? errorOf(loadCarModel, file) : errorOf(loadTrackShape, file);
        } catch (const std::exception& e) {
            // A foreign exception becomes text that lacks the file prefix, so the checks below
            // fail with its reason and the remaining cases still run.
            message = std::string("not an asset error: ") + e.what();
        }
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << c.expected << ": " << message;
        // Looser than the tests above: the field text may stand anywhere after the file name, not
        // only directly behind it.
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.expected << " in: " << message;
    }
}

}  // namespace
}  // namespace content
