/*
 * Translates SDL key codes into the engine's Key values. Letters, digits and function keys sit in
 * unbroken runs and are mapped by arithmetic, and whatever falls outside those runs goes through a
 * switch that ends in Key::Unknown. No state is kept, so the result depends on the code alone.
 */
#include "engine/host/key_map.h"

#include <SDL.h>

namespace engine {
namespace {

// Relies on Key listing the letters, the digits and F1 to F12 each in unbroken ascending order, so
// inserting an enumerator inside a run would shift the keys after it. For SDLK_d, by is 100 - 97 =
// 3, which gives the third key after Key::A.
Key offset(Key first, std::int32_t by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

Key namedKey(std::int32_t code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // the phone's back button acts as escape
        case SDLK_RETURN:
            return Key::Enter;
        // Shares a Key with the main Return, so readers of Input cannot tell the two apart.
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        // Input::keyEvent() drops Key::Unknown, so an unmapped key changes nothing there.
        default:
            return Key::Unknown;
    }
}

}  // namespace

Key keyFromSdl(std::int32_t code) {
    // SDL names letter keys by their lowercase character, whether or not shift is held.
    if (code >= SDLK_a && code <= SDLK_z) return offset(Key::A, code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return offset(Key::Digit0, code - SDLK_0);
    // F1..F12 are contiguous in SDL's table.
    if (code >= SDLK_F1 && code <= SDLK_F12) return offset(Key::F1, code - SDLK_F1);
    return namedKey(code);
}

}  // namespace engine
