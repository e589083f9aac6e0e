#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/property_id.h"
#include "engine/gpu/texture.h"

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

enum class PropertyType : std::uint8_t { Float, Int, Vector, Matrix, Texture, VectorArray };

/// One named shader value. Floats and ints live in vector.x; arrays of vectors in `array`.
struct PropertyValue {
    PropertyType type = PropertyType::Float;
    vec4 vector{0.0f};
    mat4 matrix{1.0f};
    TexturePtr texture;
    std::vector<vec4> array;

    static PropertyValue ofFloat(float v) { return {PropertyType::Float, vec4(v, 0, 0, 0)}; }
    static PropertyValue ofInt(int v) { return {PropertyType::Int, vec4(float(v), 0, 0, 0)}; }
    static PropertyValue ofVector(const vec4& v) { return {PropertyType::Vector, v}; }
    static PropertyValue ofMatrix(const mat4& m) { return {PropertyType::Matrix, vec4(0), m}; }
    static PropertyValue ofTexture(TexturePtr t) {
        return {PropertyType::Texture, vec4(0), mat4(1), std::move(t)};
    }
    float asFloat() const { return vector.x; }
    int asInt() const { return int(vector.x); }
};

/// Named values of a material or of the global table: a small vector sorted by id, since a
/// material holds a dozen values and lookups happen once per uniform per draw.
class PropertySheet {
  public:
    void set(PropertyId id, PropertyValue value);
    void setFloat(PropertyId id, float v);
    void setInt(PropertyId id, int v);
    void setVector(PropertyId id, const vec4& v);
    void setMatrix(PropertyId id, const mat4& m);
    void setTexture(PropertyId id, TexturePtr t);
    void setVectorArray(PropertyId id, std::span<const vec4> values);
    void remove(PropertyId id);
    void clear() { entries_.clear(); }

    const PropertyValue* find(PropertyId id) const;
    bool has(PropertyId id) const { return find(id) != nullptr; }
    float getFloat(PropertyId id, float fallback = 0.0f) const;
    int getInt(PropertyId id, int fallback = 0) const;
    vec4 getVector(PropertyId id, const vec4& fallback = vec4(0)) const;
    mat4 getMatrix(PropertyId id, const mat4& fallback = mat4(1)) const;
    TexturePtr getTexture(PropertyId id) const;

    struct Entry {
        PropertyId id;
        PropertyValue value;
    };
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    PropertyValue& slot(PropertyId id, PropertyType type);
    std::vector<Entry> entries_;
};

/// A set of enabled keywords, kept sorted so two sets compare and hash cheaply.
class KeywordSet {
  public:
    void enable(PropertyId keyword);
    void disable(PropertyId keyword);
    void set(PropertyId keyword, bool on) { on ? enable(keyword) : disable(keyword); }
    bool isEnabled(PropertyId keyword) const {
        return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
    }
    void clear() { keywords_.clear(); }
    const std::vector<PropertyId>& keywords() const { return keywords_; }
    bool operator==(const KeywordSet&) const = default;

  private:
    std::vector<PropertyId> keywords_;
};

/// The global shader table: values and keywords every draw sees unless its material has its own.
/// Values set here directly take effect at once for all later draws; a command list's global
/// commands write here when the list executes.
class ShaderGlobals {
  public:
    PropertySheet values;
    KeywordSet keywords;

    void setFloat(PropertyId id, float v) { values.setFloat(id, v); }
    void setInt(PropertyId id, int v) { values.setInt(id, v); }
    void setVector(PropertyId id, const vec4& v) { values.setVector(id, v); }
    void setMatrix(PropertyId id, const mat4& m) { values.setMatrix(id, m); }
    void setTexture(PropertyId id, TexturePtr t) { values.setTexture(id, std::move(t)); }
    void setVectorArray(PropertyId id, std::span<const vec4> v) { values.setVectorArray(id, v); }
    void enableKeyword(PropertyId k) { keywords.enable(k); }
    void disableKeyword(PropertyId k) { keywords.disable(k); }
    void setKeyword(PropertyId k, bool on) { keywords.set(k, on); }
    bool isKeywordEnabled(PropertyId k) const { return keywords.isEnabled(k); }
};

}  // namespace engine
