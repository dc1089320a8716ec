// Any text as a stored record: unescape, unscramble, Base64 and the record reader must return a record
// or an error, never crash. A record read back must encode to a stored text that decodes to itself.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/RecordCodec.h"
#include "persistence/RecordScrambler.h"
#include "platform/serialization/Base64.h"

namespace {

template <class Record>
void CheckRecord(std::span<const uint8_t> bytes) {
  auto record = sv::RecordCodec::Deserialize<Record>(bytes);
  if (!record) return;
  auto serialised = sv::RecordCodec::Serialize(record.Value());
  if (!serialised) __builtin_trap();
  const std::string stored = sv::RecordCodec::ToStoredText(
      sv::Base64::Encode(sv::RecordCodec::PadToBufferCapacity(serialised.Value())));
  auto decoded = sv::RecordCodec::DecodeBase64(sv::RecordCodec::FromStoredText(stored));
  if (!decoded) __builtin_trap();
  auto back = sv::RecordCodec::Deserialize<Record>(decoded.Value());
  // Compared through their serialised form, so NaN fields compare by their bits.
  if (!back || sv::RecordCodec::Serialize(back.Value()).Value() != serialised.Value()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view stored(reinterpret_cast<const char*>(data), size);
  const std::u16string unscrambled = sv::RecordCodec::FromStoredText(stored);
  // The escape is lossless for anything the unescape produces.
  if (sv::RecordScrambler::Unescape(sv::RecordScrambler::Escape(unscrambled)) != unscrambled)
    __builtin_trap();
  if (unscrambled.empty()) return 0;
  auto bytes = sv::RecordCodec::DecodeBase64(unscrambled);
  if (!bytes) return 0;
  CheckRecord<sv::SettingsStore>(bytes.Value());
  CheckRecord<sv::AnalyticsStore>(bytes.Value());
  return 0;
}
