#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "engine/gpu/material.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvath {

/// A colour of 8-bit channels, 0..255 each.
struct Colour32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    engine::Colour toColour() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

/// Body colour of car `carID`: the saved colour on the body material, and new choices saved.
/// The material is shared, so every object drawn with it changes at once.
class Car_Color : public engine::Component {
  public:
    int carID = 0;
    bool randomColor = false;  // not read
    int materialIndex = 0;     // among the materials of the renderer on this object
    int colorID = 0;           // read at start
    std::vector<Colour32> colors;

    void Change_Color(int colorID);
    void start() override;

  private:
    bool paint(int index);
};

/// One kind of choice of car `carID` saved under "Car" + n + suffix. At start the saved choice
/// is applied and stored again; Select applies a new one, then stores it. An index outside the
/// variants changes and stores nothing.
class PartLoader : public engine::Component {
  public:
    int carID = 0;

    void start() override;

  protected:
    void selectPart(int id);
    virtual std::string key() const = 0;
    virtual int variantCount() const = 0;
    virtual void apply(int id) = 0;
    /// Every variant off, then `id` on.
    static void showOnly(const std::vector<engine::Ref<engine::Object>>& variants, int id);
};

/// Neon colour: the light on this object, and the glowing strips when the car has them.
class Neon_Loader : public PartLoader {
  public:
    std::vector<engine::Colour> neons;
    /// The strips' material, tinted and lit in the chosen colour; none: the light alone.
    engine::MaterialPtr glow;
    static constexpr float kGlowStrength = 3.0f;  // emission over the base colour
    void Select_Neon(int id) { selectPart(id); }

  protected:
    std::string key() const override;
    int variantCount() const override { return static_cast<int>(neons.size()); }
    void apply(int id) override;
};

/// Wheel rims: entry i of each wheel's list is rim style i.
class Ring_Loader : public PartLoader {
  public:
    std::vector<engine::Ref<engine::Object>> rings_1, rings_2, rings_3, rings_4;
    void Select_Ring(int id) { selectPart(id); }

  protected:
    std::string key() const override;
    int variantCount() const override;
    void apply(int id) override;
};

class Roof_Loader : public PartLoader {
  public:
    std::vector<engine::Ref<engine::Object>> roofs;
    void Select_Roof(int id) { selectPart(id); }

  protected:
    std::string key() const override;
    int variantCount() const override { return static_cast<int>(roofs.size()); }
    void apply(int id) override { showOnly(roofs, id); }
};

class Spoiler_Loader : public PartLoader {
  public:
    std::vector<engine::Ref<engine::Object>> spoilers;
    void Select_Spoiler(int id) { selectPart(id); }

  protected:
    std::string key() const override;
    int variantCount() const override { return static_cast<int>(spoilers.size()); }
    void apply(int id) override { showOnly(spoilers, id); }
};

/// A designer-named part group; its name is the key suffix.
class Custume_Item_Loader : public PartLoader {
  public:
    std::string itemName = "Item 0";
    std::vector<engine::Ref<engine::Object>> items;
    void Select_Item(int id) { selectPart(id); }

  protected:
    std::string key() const override;
    int variantCount() const override { return static_cast<int>(items.size()); }
    void apply(int id) override { showOnly(items, id); }
};

/// Ride height: the body object raised (or lowered) from where it was made, metres.
class Suspension_Loader : public engine::Component {
  public:
    int carID = 0;
    engine::vec3 originalPosition{0.0f};

    /// Stores first, then moves the body; always measured from originalPosition, so repeated
    /// choices do not add up. A value that is not finite is refused.
    void Select_Suspension(float value);
    void awake() override;
};

/// A separate paint scheme, read only: the saved "TruckColor" + CarID on `mat`.
class ColorLoader : public engine::Component {
  public:
    static constexpr int kPaints = 8;  // saved indices 0..7 are used
    std::vector<engine::Colour> Colors;
    engine::MaterialPtr mat;
    std::string CarID;

    void start() override;
};

}  // namespace Korvath
