#pragma once

#include "engine/core/colour.h"
#include "engine/gpu/property_sheet.h"
#include "engine/gpu/shader.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

/// A shader with its values and keywords: the unit the renderer draws with. Draw commands hold
/// the material itself, so a draw uses the values the material has when the list executes.
class Material {
  public:
    explicit Material(ShaderPtr shader, std::string name = {});
    Material(const Material& other) = default;  // a copy with its own values
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> create(ShaderPtr shader, std::string name = {}) {
        return std::make_shared<Material>(std::move(shader), std::move(name));
    }

    std::string name;
    const ShaderPtr& shader() const { return shader_; }

    // Values by interned id or by name (names resolve through the intern table).
    void setFloat(PropertyId id, float v) { properties_.setFloat(id, v); }
    void setInt(PropertyId id, int v) { properties_.setInt(id, v); }
    void setVector(PropertyId id, const vec4& v) { properties_.setVector(id, v); }
    void setColour(PropertyId id, const Colour& c) { properties_.setVector(id, c.vec()); }
    void setMatrix(PropertyId id, const mat4& m) { properties_.setMatrix(id, m); }
    void setTexture(PropertyId id, TexturePtr t) { properties_.setTexture(id, std::move(t)); }
    void setVectorArray(PropertyId id, std::span<const vec4> v) { properties_.setVectorArray(id, v); }
    void setValue(PropertyId id, const PropertyValue& v) { properties_.set(id, v); }
    float getFloat(PropertyId id, float fallback = 0.0f) const { return properties_.getFloat(id, fallback); }
    int getInt(PropertyId id, int fallback = 0) const { return properties_.getInt(id, fallback); }
    vec4 getVector(PropertyId id, const vec4& fallback = vec4(0)) const {
        return properties_.getVector(id, fallback);
    }
    Colour getColour(PropertyId id, const Colour& fallback = Colour::white()) const;
    mat4 getMatrix(PropertyId id) const { return properties_.getMatrix(id); }
    TexturePtr getTexture(PropertyId id) const { return properties_.getTexture(id); }
    bool hasProperty(PropertyId id) const { return properties_.has(id); }

    void setFloat(std::string_view n, float v) { setFloat(PropertyId(n), v); }
    void setInt(std::string_view n, int v) { setInt(PropertyId(n), v); }
    void setVector(std::string_view n, const vec4& v) { setVector(PropertyId(n), v); }
    void setColour(std::string_view n, const Colour& c) { setColour(PropertyId(n), c); }
    void setMatrix(std::string_view n, const mat4& m) { setMatrix(PropertyId(n), m); }
    void setTexture(std::string_view n, TexturePtr t) { setTexture(PropertyId(n), std::move(t)); }
    float getFloat(std::string_view n, float fallback = 0.0f) const {
        return getFloat(PropertyId(n), fallback);
    }
    Colour getColour(std::string_view n, const Colour& fallback = Colour::white()) const {
        return getColour(PropertyId(n), fallback);
    }
    TexturePtr getTexture(std::string_view n) const { return getTexture(PropertyId(n)); }
    bool hasProperty(std::string_view n) const { return hasProperty(PropertyId(n)); }

    void enableKeyword(PropertyId k) { keywords_.enable(k); }
    void disableKeyword(PropertyId k) { keywords_.disable(k); }
    void setKeyword(PropertyId k, bool on) { keywords_.set(k, on); }
    bool isKeywordEnabled(PropertyId k) const { return keywords_.isEnabled(k); }
    void enableKeyword(std::string_view k) { enableKeyword(PropertyId(k)); }
    void disableKeyword(std::string_view k) { disableKeyword(PropertyId(k)); }
    void setKeyword(std::string_view k, bool on) { setKeyword(PropertyId(k), on); }
    bool isKeywordEnabled(std::string_view k) const { return isKeywordEnabled(PropertyId(k)); }

    /// -1 takes the shader's queue.
    int renderQueueOverride = -1;
    int renderQueue() const;
    /// Replaces parts of every pass's state (transparency: blend on, depth write off).
    RenderStateOverride stateOverride;
    /// Makes the material a transparent one with the blend, in the transparent queue.
    void setTransparent(const BlendState& blend);

    const PropertySheet& properties() const { return properties_; }
    const KeywordSet& keywords() const { return keywords_; }

  private:
    ShaderPtr shader_;
    PropertySheet properties_;
    KeywordSet keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
