#pragma once
// Small helpers to write expected record bytes by hand in tests.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace sv::test {

/// "0c 02 00 00 00" -> bytes; spaces are ignored.
inline std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : hex) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

/// A LengthPrefixedString shorter than 128 bytes: one length byte, then the text.
inline std::vector<uint8_t> Str(std::string_view text) {
  std::vector<uint8_t> out{static_cast<uint8_t>(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

/// The settings record exactly as the .NET BinaryFormatter writes a class with three bools, a field of
/// the nested enum GameManager.ControlMethods, a bool and a float, laid out by hand from the format
/// description: header, library, class with members and types, values (the enum value nested as its own
/// class record with the single member value__), message end.
inline std::vector<uint8_t> HandWrittenSettings(uint8_t sound, uint8_t music, uint8_t heartrate,
                                                int32_t control, uint8_t rightHanded,
                                                std::string_view sensitivityLittleEndian) {
  const auto c = static_cast<uint32_t>(control);
  const std::vector<uint8_t> controlBytes{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                          static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)};
  return Cat({
      Hex("00 01000000 ffffffff 01000000 00000000"),  // header: root 1, no header id, version 1.0
      Hex("0c 02000000"),
      Str("Sirenvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
      Hex("05 01000000"),
      Str("SettingsStore"),
      Hex("06000000"),  // ClassWithMembersAndTypes, id 1
      Str("SoundEnabled"),
      Str("MusicEnabled"),
      Str("HeartrateSoundEnabled"),
      Str("ControlMethod"),
      Str("IsRightHanded"),
      Str("RotationSensitivity"),
      Hex("00 00 00 04 00 00"),  // Primitive x3, Class, Primitive x2
      Hex("01 01 01"),
      Str("GameManager+ControlMethods"),
      Hex("02000000"),
      Hex("01 0b"),     // Boolean, Single
      Hex("02000000"),  // library 2
      {sound, music, heartrate},
      Hex("05 fdffffff"),
      Str("GameManager+ControlMethods"),
      Hex("01000000"),
      Str("value__"),  // id -3
      Hex("00 08 02000000"),
      controlBytes,  // Int32
      {rightHanded},
      Hex(sensitivityLittleEndian),
      Hex("0b"),  // MessageEnd
  });
}

}  // namespace sv::test
