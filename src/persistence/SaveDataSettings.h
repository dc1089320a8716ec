#pragma once
// Fixed settings of the save format. Every save ever written depends on them: changing any value makes
// existing saves unreadable (they would load as defaults).

#include <string_view>

namespace sv {

struct SaveDataSettings {
  /// The scramble key: 14 UTF-16 code units, thirteen printable ASCII characters and one Latin-1 letter
  /// outside ASCII (U+00E5), so some scrambled characters leave ASCII.
  static constexpr std::u16string_view EncryptionKey = u"Siren\u00E5Vale#2k9";
  /// The scramble touches about this many characters of a record's Base64 text.
  static constexpr int IterationLimit = 500;
  /// The library the serialised classes name.
  static constexpr std::string_view LibraryName =
      "Sirenvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  /// The serialised type name of ControlMethods (an enumeration nested in the game manager).
  static constexpr std::string_view ControlMethodsTypeName = "GameManager+ControlMethods";
};

static_assert(SaveDataSettings::EncryptionKey.size() == 14);

}  // namespace sv
