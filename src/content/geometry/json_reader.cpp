/*
 * Gives checked access to a parsed JSON tree, turning each problem it finds into an AssetError
 * that names the file and the place. A reader is a reference to one node plus the path that led
 * there; stepping to a child or an element makes a new reader with a longer path. Named reads go
 * through one lookup that reports missing keys, then check type and range before returning a
 * value. Nodes are not copied, so the tree from `parseFile` must outlive the readers made on it.
 */
#include "content/geometry/json_reader.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace content {
namespace {
// A JSON number may be a double that a float cannot hold: 1e39 turns into infinity here, while
// 3e38 still fits.
bool fitsFloat(const nlohmann::json& number) {
    return std::isfinite(number.get<float>());
}

// Static because a reader stores a reference to its node; a temporary object would be gone before
// the first read.
const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

nlohmann::json JsonReader::parseFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw AssetError(file, "cannot open the file");
    std::stringstream text;
    // An empty file leaves the text empty, which the parser then reports as a syntax error.
    text << in.rdbuf();
    try {
        nlohmann::json root = nlohmann::json::parse(text.str());
        // The handler below takes only parse errors, so this AssetError leaves the function
        // unchanged.
        if (!root.is_object()) throw AssetError(file, "the top level must be an object");
        return root;
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's message starts with its own "[json.exception...]" prefix; keep the position.
        std::string message = e.what();
        // The +2 steps over the bracket and the space; a message without that prefix is kept
        // whole.
        const auto bracket = message.find("] ");
        if (bracket != std::string::npos) message = message.substr(bracket + 2);
        throw AssetError(file, "invalid JSON: " + message);
    }
}

// At the top level the path is empty, so the problem stands alone without a leading colon.
void JsonReader::fail(const std::string& problem) const {
    throw AssetError(file_, path_.empty() ? problem : path_ + ": " + problem);
}

void JsonReader::failField(const std::string& key, const std::string& problem) const {
    throw AssetError(file_, fieldPath(key) + ": " + problem);
}

// Returns a reference into the tree. A key whose value is null counts as present, so it ends in a
// type error rather than a fallback.
const nlohmann::json& JsonReader::field(const std::string& key) const {
    if (!node_.is_object()) fail("expected an object");
    auto it = node_.find(key);
    if (it == node_.end()) failField(key, "missing");
    return *it;
}

JsonReader JsonReader::child(const std::string& key) const {
    return JsonReader(field(key), file_, fieldPath(key));
}

JsonReader JsonReader::optionalChild(const std::string& key) const {
    if (!has(key)) return JsonReader(emptyObject(), file_, fieldPath(key));
    return child(key);
}

// The new path carries the index: element 2 of "sections" reports as "sections[2]".
JsonReader JsonReader::at(std::size_t index) const {
    if (!node_.is_array() || index >= node_.size()) fail("no element " + std::to_string(index));
    return JsonReader(node_[index], file_, path_ + "[" + std::to_string(index) + "]");
}

std::size_t JsonReader::size() const {
    if (!node_.is_array()) fail("expected an array");
    return node_.size();
}

float JsonReader::number(const std::string& key) const {
    const nlohmann::json& v = field(key);
    // Tested before converting, since `get` on the wrong type would throw the library's own
    // exception, without file or path.
    if (!v.is_number()) failField(key, "expected a number");
    if (!fitsFloat(v)) failField(key, fmt::format("{} is too large for a 32-bit float", v.get<double>()));
    return v.get<float>();
}

float JsonReader::number(const std::string& key, float fallback) const {
    return has(key) ? number(key) : fallback;
}

float JsonReader::number(const std::string& key, float min, float max) const {
    const float v = number(key);
    // Written as a negated "inside" test so that a NaN would fail as well.
    if (!(v >= min && v <= max)) failField(key, fmt::format("{} is outside {}..{}", v, min, max));
    return v;
}

// Only a value from the file is range checked; the fallback is returned as given.
float JsonReader::number(const std::string& key, float fallback, float min, float max) const {
    return has(key) ? number(key, min, max) : fallback;
}

int JsonReader::integer(const std::string& key, int fallback, int min, int max) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = field(key);
    // A value written 2.0 is stored as floating point and is refused here, although it is whole.
    if (!v.is_number_integer()) failField(key, "expected a whole number");
    const int i = v.get<int>();
    if (i < min || i > max) failField(key, fmt::format("{} is outside {}..{}", i, min, max));
    return i;
}

std::string JsonReader::string(const std::string& key) const {
    const nlohmann::json& v = field(key);
    if (!v.is_string()) failField(key, "expected a string");
    return v.get<std::string>();
}

std::string JsonReader::string(const std::string& key, const std::string& fallback) const {
    return has(key) ? string(key) : fallback;
}

bool JsonReader::boolean(const std::string& key, bool fallback) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = field(key);
    if (!v.is_boolean()) failField(key, "expected true or false");
    return v.get<bool>();
}

vec3 JsonReader::vector3(const std::string& key) const {
    const nlohmann::json& v = field(key);
    // The order matters: the elements are read only once the node is known to be an array of
    // three.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        failField(key, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

vec3 JsonReader::vector3(const std::string& key, const vec3& min, const vec3& max) const {
    const vec3 v = vector3(key);
    for (int i = 0; i < 3; ++i)
        if (!(v[i] >= min[i] && v[i] <= max[i]))
            failField(key, fmt::format("{} is outside {}..{}", v[i], min[i], max[i]));
    return v;
}

float JsonReader::numberAt(std::size_t index, float min, float max) const {
    // Going through `at` checks the index and gives errors the element's own path.
    const JsonReader element = at(index);
    const nlohmann::json& v = element.node();
    if (!v.is_number()) element.fail("expected a number");
    const float f = v.get<float>();
    if (!(f >= min && f <= max)) element.fail(fmt::format("{} is outside {}..{}", f, min, max));
    return f;
}

Colour JsonReader::colour(const std::string& key, const Colour& fallback) const {
    if (!has(key)) return fallback;
    const std::string text = string(key);
    // Length, leading '#' and six hex digits are all settled here, so `stoul` below cannot throw.
    // "#ff8000" passes and becomes 0xff8000; "#f80" is too short.
    const bool hexDigits = text.size() == 7 && text[0] == '#' &&
                           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hexDigits) failField(key, "expected a colour \"#rrggbb\"");
    return Colour::hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

std::string JsonReader::choice(const std::string& key, const std::string& fallback,
                               std::initializer_list<const char*> choices) const {
    // The fallback goes through the same comparison, so it must itself be one of the choices.
    const std::string value = string(key, fallback);
    std::string list;
    for (const char* c : choices) {
        if (value == c) return value;
        // The list is complete only when nothing matched, which is when the message needs it, as
        // in "pair, bar, tall".
        list += list.empty() ? c : std::string(", ") + c;
    }
    failField(key, "'" + value + "' is not one of " + list);
}

}  // namespace content
