/*
 * Turns the theme fields of a track's JSON into a TrackTheme, which the geometry builders and the
 * atmosphere code then read. readTrackTheme hands each section's reader to one helper; most
 * helpers start from a default-constructed struct and pass its current values as fallbacks, so the
 * defaults live in the header. Ranges and allowed words go to JsonReader with each read. A few
 * fallbacks depend on fields read earlier, so the order of those reads matters.
 */
#include "content/geometry/track_theme.h"

#include "content/geometry/json_reader.h"

#include <algorithm>

namespace content {
namespace {

TrackPalette readPalette(const JsonReader& r) {
    TrackPalette p;
    p.road = r.colour("road", p.road);
    p.line = r.colour("line", p.line);
    p.kerb = r.colour("kerb", p.kerb);
    p.kerbOther = r.colour("kerbOther", p.kerbOther);
    p.verge = r.colour("verge", p.verge);
    p.barrier = r.colour("barrier", p.barrier);
    p.terrainLow = r.colour("terrainLow", p.terrainLow);
    p.terrainMid = r.colour("terrainMid", p.terrainMid);
    p.terrainHigh = r.colour("terrainHigh", p.terrainHigh);
    // Falls back to the high colour just read, not to the struct's own peak default, so a theme
    // that sets only terrainHigh gets no contrasting cap on its hills. It must therefore stay
    // after the terrainHigh read.
    p.terrainPeak = r.colour("terrainPeak", p.terrainHigh);
    return p;
}

TrackEnvironment readEnvironment(const JsonReader& r) {
    TrackEnvironment e;
    e.timeOfDay = r.choice("timeOfDay", e.timeOfDay, {"morning", "noon", "afternoon", "sunset", "evening"});
    e.weather = r.choice("weather", e.weather, {"clear", "cloudy", "mist", "rain", "storm", "snow"});
    e.sunElevation = r.number("sunElevation", e.sunElevation, -10.0f, 90.0f);
    e.sunAzimuth = r.number("sunAzimuth", e.sunAzimuth, 0.0f, 360.0f);
    e.cloudCover = r.number("cloudCover", e.cloudCover, 0.0f, 1.0f);
    e.precipitation = r.choice("precipitation", e.precipitation, {"none", "rain", "snow"});
    e.fogColour = r.colour("fogColour", e.fogColour);
    // Zero is allowed: fillProfile floors the density at 1e-5 before inverting it. The upper limit
    // of 0.05 gives a mean free path of 20 m.
    e.fogDensity = r.number("fogDensity", e.fogDensity, 0.0f, 0.05f);
    e.windSpeed = r.number("windSpeed", e.windSpeed, 0.0f, 40.0f);
    return e;
}

TrackSurface readSurface(const JsonReader& r) {
    TrackSurface s;
    s.type = r.choice("type", s.type, {"asphalt", "dirt"});
    s.roadTag = r.choice("roadTag", s.roadTag, {"Road", "Ground"});
    s.vergeTag = r.choice("vergeTag", s.vergeTag, {"Road", "Ground"});
    s.wet = r.boolean("wet", s.wet);
    // Needs wet to be read first: a wet road defaults to 0.85, a dry one to the struct's 0.3, and
    // an explicit value overrides either.
    s.smoothness = r.number("smoothness", s.wet ? 0.85f : s.smoothness, 0.0f, 1.0f);
    return s;
}

TrackWater readWater(const JsonReader& r) {
    TrackWater w;
    // A node that is not an object, or has no fields, leaves water disabled; one field of any name
    // switches it on, and then level and basins are read too.
    if (!r.node().is_object() || r.node().empty()) return w;
    w.enabled = true;
    w.level = r.number("level", -kTrackHeightReach, kTrackHeightReach);
    w.colour = r.colour("colour", w.colour);
    w.scroll = {r.number("scrollU", w.scroll.x, -2.0f, 2.0f), r.number("scrollV", w.scroll.y, -2.0f, 2.0f)};
    const JsonReader basins = r.child("basins");
    for (std::size_t i = 0; i < basins.size(); ++i) {
        const JsonReader b = basins.at(i);
        // Position and radius pass only a range, while depth also has a fallback of 8 m. Depth
        // counts down from the water level: level 2 with depth 8 puts the middle of the basin at
        // -6.
        w.basins.push_back(
            {{b.number("x", -kTrackReach, kTrackReach), b.number("z", -kTrackReach, kTrackReach)},
             b.number("radius", 20.0f, 2000.0f),
             b.number("depth", 8.0f, 0.5f, 100.0f)});
    }
    if (w.basins.empty()) basins.fail("water needs at least one basin");
    return w;
}

TrackHorizon readHorizon(const JsonReader& r, float fallbackHeight) {
    TrackHorizon h;
    const std::string kind = r.choice("kind", "hills", {"hills", "cliffs", "mountains", "skyline"});
    h.kind = kind == "cliffs"      ? HorizonKind::Cliffs
             : kind == "mountains" ? HorizonKind::Mountains
             : kind == "skyline"   ? HorizonKind::Skyline
                                   : HorizonKind::Hills;
    // The kind does not affect this fallback: with hillHeight 200 and no height here, even cliffs
    // get 200 m.
    h.height = r.number("height", fallbackHeight, 0.0f, 1000.0f);
    return h;
}

std::vector<SceneryTint> readSceneryTints(const JsonReader& r) {
    std::vector<SceneryTint> tints;
    // Tints come out in this list's order, whatever the order in the file, and only for slots that
    // are present.
    for (const char* slot : {"foliage", "wood", "rock", "concrete", "paint", "metal", "cloth"})
        if (r.has(slot)) tints.push_back({slot, r.colour(slot, Colour::white())});
    // Any key that produced no tint above is an unknown slot, so a misspelt name is reported
    // instead of silently ignored.
    for (const auto& [key, value] : r.node().items())
        if (std::none_of(tints.begin(), tints.end(), [&](const SceneryTint& t) { return t.slot == key; }))
            r.failField(key, "is not a scenery material: foliage, wood, rock, concrete, paint, metal, cloth");
    return tints;
}

}  // namespace

TrackTheme readTrackTheme(const JsonReader& root) {
    TrackTheme theme;
    theme.palette = readPalette(root.optionalChild("palette"));
    theme.sceneryTints = readSceneryTints(root.optionalChild("sceneryTint"));
    theme.environment = readEnvironment(root.optionalChild("environment"));
    theme.surface = readSurface(root.optionalChild("surface"));
    theme.water = readWater(root.optionalChild("water"));
    theme.horizon =
        readHorizon(root.optionalChild("horizon"), root.number("hillHeight", 90.0f, 0.0f, 1000.0f));
    return theme;
}

}  // namespace content
