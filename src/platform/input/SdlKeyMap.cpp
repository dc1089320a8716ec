/*
 * Translates key codes in both directions by scanning one table and then falling back to plain
 * ASCII, where SDL and the game use the same number. The table is tried first each time, so its
 * entries win over the shared range. A code that neither step accepts comes back as no value or as
 * SDLK_UNKNOWN.
 */
#include "platform/input/SdlKeyMap.h"

#include <SDL2/SDL.h>

namespace sv {
namespace {

struct Pair {
  SDL_Keycode symbol;
  KeyCode key;
};

// Keys whose SDL symbol differs from our code. Where two symbols mean one key, the first is the one sent.
constexpr Pair kPairs[] = {
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13},
    {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_APPLICATION, KeyCode::Menu},
};

// Printable keys and the ASCII control keys share their codes with ours.
bool SharesAsciiCode(std::int32_t code) {
  // The range check runs before the name lookup. SDL sets bit 30 on symbols it makes from
  // scancodes, so those are far above 127 and drop out here, as does 0. A code KeyName has no name
  // for is refused too, so the fallback cannot hand out an unnamed key.
  return code > 0 && code < 128 && !KeyName(static_cast<KeyCode>(code)).empty();
}

}  // namespace

std::optional<KeyCode> KeyFromSdlSymbol(std::int32_t symbol) {
  for (const Pair& p : kPairs) {
    if (p.symbol == symbol) return p.key;
  }
  // SDLK_a is 97, for example, and leaves as key code 97 as long as KeyName names that code.
  if (SharesAsciiCode(symbol)) return static_cast<KeyCode>(symbol);
  return std::nullopt;
}

std::int32_t SdlSymbolForKey(KeyCode key) {
  for (const Pair& p : kPairs) {
    // Menu stands in the table twice. The scan stops at SDLK_MENU, so SDLK_APPLICATION reads as
    // Menu but is not what Menu turns back into.
    if (p.key == key) return p.symbol;
  }
  const auto code = static_cast<std::int32_t>(key);
  return SharesAsciiCode(code) ? code : SDLK_UNKNOWN;
}

}  // namespace sv
