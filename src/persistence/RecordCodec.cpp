/*
 * Converts a save record to serialised bytes and back, and handles the padding, Base64 decoding
 * and scrambling layers around them. Serialize and Deserialize walk the field table in
 * RecordLayout and choose the handling of each field by its C++ type. The text functions must be
 * given the same key and iteration limit in both directions. The functions keep no state between
 * calls, and the parsing steps report failure through Expected.
 */
#include "persistence/RecordCodec.h"

#include <type_traits>

#include "persistence/RecordLayout.h"
#include "persistence/RecordScrambler.h"
#include "persistence/SaveDataSettings.h"
#include "platform/serialization/Base64.h"
#include "platform/serialization/NrbfReader.h"
#include "platform/serialization/NrbfWriter.h"

namespace sv {
namespace {

const std::string kLibrary{SaveDataSettings::LibraryName};
const std::string kControlMethodsType{SaveDataSettings::ControlMethodsTypeName};

// An enum value as the formatter writes it: a value-type object with the single member value__.
std::optional<int32_t> EnumValue(const NrbfDocument& doc, const NrbfValue& value) {
  // A plain Int32 is accepted as well as the boxed form. Otherwise the value must refer to an
  // object in the document, whose value__ member holds the number. A dangling reference or missing
  // member gives nullopt.
  if (auto direct = value.AsInt32()) return direct;
  if (value.kind != NrbfValue::Kind::Object) return std::nullopt;
  const NrbfClass* boxed = doc.Find(value.objectId);
  if (boxed == nullptr) return std::nullopt;
  const NrbfMember* inner = boxed->Find("value__");
  return inner != nullptr ? inner->value.AsInt32() : std::nullopt;
}

}  // namespace

template <class Record>
Expected<std::vector<uint8_t>> RecordCodec::Serialize(const Record& record) {
  NrbfDocument doc;
  doc.rootId = 1;
  // This reference is held while enumeration objects are added to the same container below, so the
  // container must keep references to its elements stable on insertion.
  NrbfClass& root = doc.objects[1];
  root.name = std::string(RecordLayout<Record>::ClassName);
  root.libraryName = kLibrary;
  // Enumeration objects take ids downwards from -1, so they cannot collide with the root's id of
  // 1.
  int32_t nextValueObject = -1;
  for (const RecordField<Record>& field : RecordLayout<Record>::Fields()) {
    NrbfMember member;
    member.name = std::string(field.name);
    std::visit(
        [&](auto pointer) {
          using T = std::remove_cvref_t<decltype(record.*pointer)>;
          const T& v = record.*pointer;
          if constexpr (std::is_same_v<T, bool>) {
            member.type = NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean);
            member.value = NrbfValue::Boolean(v);
          } else if constexpr (std::is_same_v<T, int32_t>) {
            member.type = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
            member.value = NrbfValue::Int32(v);
          } else if constexpr (std::is_same_v<T, float>) {
            member.type = NrbfMemberType::Primitive(NrbfPrimitiveType::Single);
            member.value = NrbfValue::Single(v);
          } else {
            // A new field type added to RecordField without its own branch stops the build here
            // instead of being written as a ControlMethods value.
            static_assert(std::is_same_v<T, ControlMethods>);
            member.type = NrbfMemberType::Class(kControlMethodsType, kLibrary);
            // The member refers to the id first and the object is then stored under it, after
            // which the counter steps down. The first enumeration field uses -1 and a second would
            // use -2.
            member.value = NrbfValue::Object(nextValueObject);
            doc.objects[nextValueObject--] =
                NrbfClass{kControlMethodsType,
                          kLibrary,
                          {NrbfMember{"value__", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                                      NrbfValue::Int32(static_cast<int32_t>(v))}}};
          }
        },
        field.member);
    root.members.push_back(std::move(member));
  }
  return NrbfWriter::Write(doc);
}

template <class Record>
Expected<Record> RecordCodec::Deserialize(std::span<const uint8_t> bytes) {
  using Result = Expected<Record>;
  auto read = NrbfReader::Read(bytes);
  if (!read) return Result::Failure(read.Error());
  const NrbfDocument& doc = read.Value();
  const NrbfClass& root = *doc.Root();
  // Only the class name is compared; the library name is not checked.
  if (root.name != RecordLayout<Record>::ClassName) {
    return Result::Failure("the object is a '" + root.name + "', not a '" +
                           std::string(RecordLayout<Record>::ClassName) + "'");
  }
  Record record;
  for (const RecordField<Record>& field : RecordLayout<Record>::Fields()) {
    // Fields are found by name, so their order in the bytes does not matter here. A missing field
    // fails the whole read, so no default value silently takes its place.
    const NrbfMember* member = root.Find(field.name);
    if (member == nullptr) return Result::Failure("member '" + std::string(field.name) + "' is missing");
    // The visitor cannot return from Deserialize itself, so it leaves the expected type here and
    // the check after the visit turns it into a failure.
    const char* wanted = nullptr;
    std::visit(
        [&](auto pointer) {
          using T = std::remove_cvref_t<decltype(record.*pointer)>;
          if constexpr (std::is_same_v<T, bool>) {
            if (auto v = member->value.AsBoolean())
              record.*pointer = *v;
            else
              wanted = "a Boolean";
          } else if constexpr (std::is_same_v<T, int32_t>) {
            if (auto v = member->value.AsInt32())
              record.*pointer = *v;
            else
              wanted = "an Int32";
          } else if constexpr (std::is_same_v<T, float>) {
            if (auto v = member->value.AsSingle())
              record.*pointer = *v;
            else
              wanted = "a Single";
          } else {
            // Kept as stored even outside the known members, as the enumeration's own type would.
            if (auto v = EnumValue(doc, member->value))
              record.*pointer = static_cast<ControlMethods>(*v);
            else
              wanted = "an enumeration value";
          }
        },
        field.member);
    if (wanted != nullptr) {
      return Result::Failure("member '" + std::string(field.name) + "' is not " + wanted);
    }
  }
  return record;
}

// The template bodies live in this source file, so each record type needs its instantiations here
// as well as a RecordLayout, or callers elsewhere fail to link.
template Expected<std::vector<uint8_t>> RecordCodec::Serialize(const SettingsStore&);
template Expected<std::vector<uint8_t>> RecordCodec::Serialize(const AnalyticsStore&);
template Expected<SettingsStore> RecordCodec::Deserialize(std::span<const uint8_t>);
template Expected<AnalyticsStore> RecordCodec::Deserialize(std::span<const uint8_t>);

// Empty input stays empty. Otherwise 300 bytes grow to 512, while exactly 256 stay at 256.
std::vector<uint8_t> RecordCodec::PadToBufferCapacity(std::vector<uint8_t> bytes) {
  if (bytes.empty()) return bytes;
  size_t capacity = 256;
  while (capacity < bytes.size()) capacity *= 2;
  bytes.resize(capacity, 0);
  return bytes;
}

std::string RecordCodec::ToStoredText(std::string_view base64, std::u16string_view key, int iterationLimit) {
  std::u16string text;
  text.reserve(base64.size());
  // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a different
  // 16-bit character.
  for (char c : base64) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  RecordScrambler::Scramble(text, key, iterationLimit);
  return RecordScrambler::Escape(text);
}

std::u16string RecordCodec::FromStoredText(std::string_view stored, std::u16string_view key,
                                           int iterationLimit) {
  std::u16string text = RecordScrambler::Unescape(stored);
  // Undoing relies on Scramble being its own inverse for the same key and limit. No error is
  // reported here; damaged text only shows up in later decoding.
  RecordScrambler::Scramble(text, key, iterationLimit);
  return text;
}

Expected<std::vector<uint8_t>> RecordCodec::DecodeBase64(std::u16string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Checked before narrowing, because a character such as 0x0141 would otherwise be cut to 0x41,
    // a valid Base64 'A'. The reported position counts from zero.
    if (text[i] > 0x7F) {
      return Expected<std::vector<uint8_t>>::Failure("bad Base64 character at position " + std::to_string(i));
    }
    ascii += static_cast<char>(text[i]);
  }
  return Base64::Decode(ascii);
}

}  // namespace sv
