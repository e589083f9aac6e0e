#include "engine/core/handle.h"

namespace engine {
namespace {

using Slot = HandleTable::Slot;

struct Table {
    std::vector<Slot> slots;  // slot 0, made by the first add, stays empty so a default id finds nothing
    std::vector<std::uint32_t> free;
};

/// Set up before any code runs and never torn down, so a lookup checks no first-use guard and
/// objects that outlive other statics at exit still leave the table.
union Lasting {
    constexpr Lasting() : table() {}
    ~Lasting() {}
    Table table;
};
constinit Lasting lasting;

Table& table() {
    return lasting.table;
}

}  // namespace

HandleId HandleTable::add(Trackable* target) {
    Table& t = table();
    if (t.slots.empty()) t.slots.emplace_back();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
        slots_ = t.slots.data();
        size_ = static_cast<std::uint32_t>(t.slots.size());
    }
    Slot& slot = t.slots[index];
    slot.target = target;
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void HandleTable::remove(HandleId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    if (slot.generation != id.generation || !slot.target) return;
    slot.target = nullptr;
    t.free.push_back(id.index);
}

}  // namespace engine
