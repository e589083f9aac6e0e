/*
 * Interns names in one process-wide table: a new name is appended and its index becomes the id, so
 * equal strings give equal ids.
 */
#include "engine/gpu/property_id.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct InternTable {
    std::unordered_map<std::string, std::int32_t> ids;
    std::deque<std::string> names;  // stable addresses for name()
};

InternTable& table() {
    // Built on first use, so ids made by static initialisers elsewhere find it ready.
    static InternTable t;
    return t;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    InternTable& t = table();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) {
        value_ = it->second;
        return;
    }
    value_ = static_cast<std::int32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), value_);
}

const std::string& PropertyId::name() const {
    static const std::string none = "<none>";
    // A default-constructed id is -1 and has no table entry.
    if (value_ < 0) return none;
    return table().names[static_cast<std::size_t>(value_)];
}

}  // namespace engine
