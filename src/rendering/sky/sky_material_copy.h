#pragma once

#include "engine/gpu/material.h"

namespace Korvath {

/// Gives `to` every value and the keywords of `from`, keeping its own shader. Values already
/// present are overwritten in place, so a copy each frame allocates nothing once warm.
void copyMaterialProperties(const engine::Material& from, engine::Material& to);

}  // namespace Korvath
