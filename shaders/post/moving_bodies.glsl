// Boxes that move on their own (cars), for passes that reproject pixels into the last frame: a
// point inside one moved with its box, not with the still world.
#define MAX_MOVING_BODIES 8
uniform int _MovingBodyCount;
uniform mat4 _MovingBodyToLocal[MAX_MOVING_BODIES];   // world to the body's space now
uniform mat4 _MovingBodyPrevious[MAX_MOVING_BODIES];  // the body's space to the world last frame
uniform vec4 _MovingBodyMin[MAX_MOVING_BODIES];       // the body's box, in its space
uniform vec4 _MovingBodyMax[MAX_MOVING_BODIES];

// Where this world point was at the frame drawn before.
vec3 previousWorld(vec3 world) {
    for (int i = 0; i < MAX_MOVING_BODIES; ++i) {
        if (i >= _MovingBodyCount) break;
        vec3 local = (_MovingBodyToLocal[i] * vec4(world, 1.0)).xyz;
        if (all(greaterThanEqual(local, _MovingBodyMin[i].xyz)) && all(lessThanEqual(local, _MovingBodyMax[i].xyz)))
            return (_MovingBodyPrevious[i] * vec4(local, 1.0)).xyz;
    }
    return world;
}
