#pragma once
// A save record's stored form, layer by layer: record <-> serialised bytes (the .NET binary object
// format) <-> Base64 of the writer's whole memory buffer <-> scrambled, escaped stored text.
// Pure functions; SaveDataManager and the save tool are built from them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/AnalyticsStore.h"
#include "persistence/SaveDataSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/serialization/Expected.h"

namespace sv {

class RecordCodec {
 public:
  /// The record as one serialised object of its class (no buffer padding).
  template <class Record>
  static Expected<std::vector<uint8_t>> Serialize(const Record& record);

  /// Reads a serialised record; bytes after the message end (buffer zeros) are ignored. Fails unless the
  /// root object is of the record's class and holds every field with its type (extra members are ignored).
  template <class Record>
  static Expected<Record> Deserialize(std::span<const uint8_t> bytes);

  /// The bytes as the writer's memory buffer holds them: zero-padded to its capacity, which starts at
  /// 256 bytes and doubles as it fills (the growth of .NET's MemoryStream).
  static std::vector<uint8_t> PadToBufferCapacity(std::vector<uint8_t> bytes);

  /// Base64 text -> stored text (scramble, then escape).
  static std::string ToStoredText(std::string_view base64,
                                  std::u16string_view key = SaveDataSettings::EncryptionKey,
                                  int iterationLimit = SaveDataSettings::IterationLimit);
  /// Stored text -> the unscrambled text, which is the Base64 text when the stored text is sound.
  static std::u16string FromStoredText(std::string_view stored,
                                       std::u16string_view key = SaveDataSettings::EncryptionKey,
                                       int iterationLimit = SaveDataSettings::IterationLimit);
  /// Decodes unscrambled text as Base64 (a character outside ASCII is a bad character).
  static Expected<std::vector<uint8_t>> DecodeBase64(std::u16string_view text);
};

}  // namespace sv
