/*
 * Copies one material's properties and keywords onto another, choosing the typed setter from each
 * value's type tag.
 */
#include "rendering/sky/sky_material_copy.h"

namespace Korvath {

// Properties that only `to` has keep their values, whereas keywords that only `to` has are
// switched off.
void copyMaterialProperties(const engine::Material& from, engine::Material& to) {
    for (const auto& e : from.properties().entries()) {
        const engine::PropertyValue& v = e.value;
        switch (v.type) {
            case engine::PropertyType::Float:
                to.setFloat(e.id, v.asFloat());
                break;
            case engine::PropertyType::Int:
                to.setInt(e.id, v.asInt());
                break;
            case engine::PropertyType::Vector:
                to.setVector(e.id, v.vector);
                break;
            case engine::PropertyType::Matrix:
                to.setMatrix(e.id, v.matrix);
                break;
            case engine::PropertyType::Texture:
                to.setTexture(e.id, v.texture);
                break;
            case engine::PropertyType::VectorArray:
                to.setVectorArray(e.id, v.array);
                break;
        }
    }
    // Keywords: exactly the source's set.
    for (std::size_t i = to.keywords().keywords().size(); i-- > 0;) {
        // The index runs downwards because disabling a keyword may shorten this list; entries
        // still to be visited keep their place.
        engine::PropertyId k = to.keywords().keywords()[i];
        if (!from.isKeywordEnabled(k)) to.disableKeyword(k);
    }
    // Enabling comes after the removal, so the loop above does not have to look at keywords added
    // here.
    for (engine::PropertyId k : from.keywords().keywords())
        to.enableKeyword(k);
}

}  // namespace Korvath
