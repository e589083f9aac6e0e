/*
 * Works out a light's linear colour and the direction it shines from its settings and transform.
 */
#include "engine/render/light.h"

#include "engine/scene/object.h"

namespace engine {

vec3 Light::finalColour() const {
    vec3 c = colour.linear().rgb() * intensity;
    if (useColourTemperature) c *= colourTemperatureToRgb(colourTemperature).rgb();
    return c;
}

vec3 Light::direction() const {
    return transform().forward();
}

}  // namespace engine
