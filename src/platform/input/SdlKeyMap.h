#pragma once
// SDL's key symbols against our key codes, both ways. The symbols are plain integers here so that no
// header outside the SDL device shows an SDL type.

#include <cstdint>
#include <optional>

#include "platform/input/KeyCode.h"

namespace sv {

/// The key an SDL key symbol (SDL_Keycode) stands for; nothing for a key the game has no code for.
std::optional<KeyCode> KeyFromSdlSymbol(std::int32_t symbol);

/// The SDL key symbol for one of our keys; 0 (SDL's unknown key) for `KeyCode::None` and unknown codes.
std::int32_t SdlSymbolForKey(KeyCode key);

}  // namespace sv
