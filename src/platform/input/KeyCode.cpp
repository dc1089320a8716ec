/*
 * Translates between key codes and their text names, in both directions, from one constant table.
 * Going from name to code ignores case through EqualsIgnoringCase, while going from code to name
 * compares the code itself and gives back the table's own spelling. Both walk the table from the
 * top and take the first match, so keys and names must stay unique for the two directions to undo
 * each other. Nothing changes at run time, so calls need no particular order.
 */
#include "platform/input/KeyCode.h"

#include "platform/input/CaseInsensitive.h"

namespace sv {
namespace {

// The name views a string literal, which lives as long as the program, so a view handed out by
// KeyName never dangles.
struct NamedKey {
  KeyCode key;
  std::string_view name;
};

// Keypad keys wear brackets to stay apart from the main row: "1" finds Alpha1 and "[1]" finds
// Keypad1. The exception is "enter", which is the keypad's key, while the main one is "return".
// Rows may stand in any order because lookups compare the key field, not the index; a key without
// a row has no name and cannot be found.
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Return, "return"},
    {KeyCode::Pause, "pause"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Quote, "'"},
    {KeyCode::Comma, ","},
    {KeyCode::Minus, "-"},
    {KeyCode::Period, "."},
    {KeyCode::Slash, "/"},
    {KeyCode::Alpha0, "0"},
    {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"},
    {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"},
    {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"},
    {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"},
    {KeyCode::Alpha9, "9"},
    {KeyCode::Semicolon, ";"},
    {KeyCode::Equals, "="},
    {KeyCode::LeftBracket, "["},
    {KeyCode::Backslash, "\\"},
    {KeyCode::RightBracket, "]"},
    {KeyCode::BackQuote, "`"},
    {KeyCode::A, "a"},
    {KeyCode::B, "b"},
    {KeyCode::C, "c"},
    {KeyCode::D, "d"},
    {KeyCode::E, "e"},
    {KeyCode::F, "f"},
    {KeyCode::G, "g"},
    {KeyCode::H, "h"},
    {KeyCode::I, "i"},
    {KeyCode::J, "j"},
    {KeyCode::K, "k"},
    {KeyCode::L, "l"},
    {KeyCode::M, "m"},
    {KeyCode::N, "n"},
    {KeyCode::O, "o"},
    {KeyCode::P, "p"},
    {KeyCode::Q, "q"},
    {KeyCode::R, "r"},
    {KeyCode::S, "s"},
    {KeyCode::T, "t"},
    {KeyCode::U, "u"},
    {KeyCode::V, "v"},
    {KeyCode::W, "w"},
    {KeyCode::X, "x"},
    {KeyCode::Y, "y"},
    {KeyCode::Z, "z"},
    {KeyCode::Delete, "delete"},
    {KeyCode::Keypad0, "[0]"},
    {KeyCode::Keypad1, "[1]"},
    {KeyCode::Keypad2, "[2]"},
    {KeyCode::Keypad3, "[3]"},
    {KeyCode::Keypad4, "[4]"},
    {KeyCode::Keypad5, "[5]"},
    {KeyCode::Keypad6, "[6]"},
    {KeyCode::Keypad7, "[7]"},
    {KeyCode::Keypad8, "[8]"},
    {KeyCode::Keypad9, "[9]"},
    {KeyCode::KeypadPeriod, "[.]"},
    {KeyCode::KeypadDivide, "[/]"},
    {KeyCode::KeypadMultiply, "[*]"},
    {KeyCode::KeypadMinus, "[-]"},
    {KeyCode::KeypadPlus, "[+]"},
    {KeyCode::KeypadEnter, "enter"},
    {KeyCode::KeypadEquals, "[=]"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::Insert, "insert"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::PageUp, "page up"},
    {KeyCode::PageDown, "page down"},
    {KeyCode::F1, "f1"},
    {KeyCode::F2, "f2"},
    {KeyCode::F3, "f3"},
    {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"},
    {KeyCode::F6, "f6"},
    {KeyCode::F7, "f7"},
    {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"},
    {KeyCode::F10, "f10"},
    {KeyCode::F11, "f11"},
    {KeyCode::F12, "f12"},
    {KeyCode::F13, "f13"},
    {KeyCode::F14, "f14"},
    {KeyCode::F15, "f15"},
    {KeyCode::Numlock, "numlock"},
    {KeyCode::CapsLock, "caps lock"},
    {KeyCode::ScrollLock, "scroll lock"},
    {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftShift, "left shift"},
    {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftControl, "left ctrl"},
    {KeyCode::RightAlt, "right alt"},
    {KeyCode::LeftAlt, "left alt"},
    {KeyCode::Menu, "menu"},
};

}  // namespace

// "ESCAPE" meets the row "escape" and gives KeyCode::Escape.
std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (const NamedKey& entry : kNamedKeys) {
    if (EqualsIgnoringCase(entry.name, name)) return entry.key;
  }
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
  for (const NamedKey& entry : kNamedKeys) {
    if (entry.key == key) return entry.name;
  }
  // A code without a row gives an empty view whose data() is null, so test empty() before handing
  // it to anything that expects a C string.
  return {};
}

}  // namespace sv
