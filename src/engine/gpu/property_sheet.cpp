/*
 * Keeps values and keywords in vectors sorted by id and finds them by binary search. Setters go
 * through slot, which makes a missing entry; getters go through find, which does not, and give a
 * fallback instead. Ids sort in the order their names were interned, not alphabetically.
 */
#include "engine/gpu/property_sheet.h"

namespace engine {

// Finds or inserts the entry and stamps its type. With ids 2 and 7 stored, asking for 5 inserts
// before 7, which keeps the order the searches rely on. The reference holds only until entries are
// next inserted or erased, so callers write through it at once.
PropertyValue& PropertySheet::slot(PropertyId id, PropertyType type) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, PropertyId key) { return e.id < key; });
    if (it == entries_.end() || it->id != id) it = entries_.insert(it, Entry{id, {}});
    it->value.type = type;
    return it->value;
}

void PropertySheet::set(PropertyId id, PropertyValue value) {
    // std::move is only a cast, so value.type is still intact when slot reads it; the contents
    // move in the assignment.
    slot(id, value.type) = std::move(value);
}
void PropertySheet::setFloat(PropertyId id, float v) {
    slot(id, PropertyType::Float).vector = vec4(v, 0, 0, 0);
}
void PropertySheet::setInt(PropertyId id, int v) {
    // Ints are kept as floats, so they are exact only up to 2^24 in size: 16777217 reads back as
    // 16777216.
    slot(id, PropertyType::Int).vector = vec4(float(v), 0, 0, 0);
}
void PropertySheet::setVector(PropertyId id, const vec4& v) {
    slot(id, PropertyType::Vector).vector = v;
}
void PropertySheet::setMatrix(PropertyId id, const mat4& m) {
    slot(id, PropertyType::Matrix).matrix = m;
}
void PropertySheet::setTexture(PropertyId id, TexturePtr t) {
    slot(id, PropertyType::Texture).texture = std::move(t);
}
void PropertySheet::setVectorArray(PropertyId id, std::span<const vec4> values) {
    slot(id, PropertyType::VectorArray).array.assign(values.begin(), values.end());
}

void PropertySheet::remove(PropertyId id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, PropertyId key) { return e.id < key; });
    if (it != entries_.end() && it->id == id) entries_.erase(it);
}

const PropertyValue* PropertySheet::find(PropertyId id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, PropertyId key) { return e.id < key; });
    // Points into the vector, so a later insertion or removal can leave it dangling.
    return it != entries_.end() && it->id == id ? &it->value : nullptr;
}

float PropertySheet::getFloat(PropertyId id, float fallback) const {
    const PropertyValue* v = find(id);
    return v ? v->vector.x : fallback;
}
int PropertySheet::getInt(PropertyId id, int fallback) const {
    const PropertyValue* v = find(id);
    // Truncates towards zero: a stored 2.7 reads as 2.
    return v ? int(v->vector.x) : fallback;
}
vec4 PropertySheet::getVector(PropertyId id, const vec4& fallback) const {
    const PropertyValue* v = find(id);
    return v ? v->vector : fallback;
}
mat4 PropertySheet::getMatrix(PropertyId id, const mat4& fallback) const {
    const PropertyValue* v = find(id);
    return v ? v->matrix : fallback;
}
TexturePtr PropertySheet::getTexture(PropertyId id) const {
    const PropertyValue* v = find(id);
    return v ? v->texture : nullptr;
}

void KeywordSet::enable(PropertyId keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    // Skipping duplicates makes equality depend on membership alone, not on how often or in what
    // order keywords were enabled.
    if (it == keywords_.end() || *it != keyword) keywords_.insert(it, keyword);
}

void KeywordSet::disable(PropertyId keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) keywords_.erase(it);
}

}  // namespace engine
