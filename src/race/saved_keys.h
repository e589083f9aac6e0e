#pragma once

// The key table of saved settings is shared by every game folder.
#if __has_include("frontend/keys/keys.h")
#include "frontend/keys/keys.h"
#else
#error "the saved-settings key table (frontend/keys/keys.h) is missing"
#endif
