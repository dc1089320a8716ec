/*
 * Builds and reads back the tagged values, member types and objects that make up a document. A
 * value keeps a Boolean, Int32 or Single as raw bits beside a kind and a primitive tag, and the
 * accessors check both tags before turning the bits back. Objects point at each other by id, so
 * following a reference takes a lookup in the document.
 */
#include "platform/serialization/NrbfDocument.h"

#include <bit>

namespace sv {

// Null (17) and String (18) pass here, so NrbfReader refuses them separately.
bool IsKnownPrimitiveType(uint8_t code) { return code >= 1 && code <= 18 && code != 4; }

NrbfValue NrbfValue::Boolean(bool v) {
  NrbfValue value;
  value.kind = Kind::Primitive;
  value.primitive = NrbfPrimitiveType::Boolean;
  value.bits = v ? 1 : 0;
  return value;
}

NrbfValue NrbfValue::Int32(int32_t v) {
  NrbfValue value;
  value.kind = Kind::Primitive;
  value.primitive = NrbfPrimitiveType::Int32;
  // Going through uint32_t zero-extends: -1 is stored as 0xFFFFFFFF, the same bits the reader gets
  // from four FF bytes. A direct widening would fill the upper half and break equality.
  value.bits = static_cast<uint32_t>(v);
  return value;
}

NrbfValue NrbfValue::Single(float v) {
  NrbfValue value;
  value.kind = Kind::Primitive;
  value.primitive = NrbfPrimitiveType::Single;
  // Equality compares these bits, so 0.0f and -0.0f count as different values.
  value.bits = std::bit_cast<uint32_t>(v);
  return value;
}

NrbfValue NrbfValue::String(std::string v) {
  NrbfValue value;
  value.kind = Kind::String;
  value.text = std::move(v);
  return value;
}

NrbfValue NrbfValue::Object(int32_t id) {
  NrbfValue value;
  value.kind = Kind::Object;
  value.objectId = id;
  return value;
}

std::optional<bool> NrbfValue::AsBoolean() const {
  if (kind != Kind::Primitive || primitive != NrbfPrimitiveType::Boolean) return std::nullopt;
  return bits != 0;
}

std::optional<int32_t> NrbfValue::AsInt32() const {
  if (kind != Kind::Primitive || primitive != NrbfPrimitiveType::Int32) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

std::optional<float> NrbfValue::AsSingle() const {
  if (kind != Kind::Primitive || primitive != NrbfPrimitiveType::Single) return std::nullopt;
  return std::bit_cast<float>(static_cast<uint32_t>(bits));
}

NrbfMemberType NrbfMemberType::Primitive(NrbfPrimitiveType type) {
  NrbfMemberType t;
  t.binaryType = NrbfBinaryType::Primitive;
  t.primitiveType = type;
  return t;
}

NrbfMemberType NrbfMemberType::Plain(NrbfBinaryType type) {
  NrbfMemberType t;
  t.binaryType = type;
  return t;
}

NrbfMemberType NrbfMemberType::Class(std::string className, std::string libraryName) {
  NrbfMemberType t;
  t.binaryType = NrbfBinaryType::Class;
  t.className = std::move(className);
  t.libraryName = std::move(libraryName);
  return t;
}

const NrbfMember* NrbfClass::Find(std::string_view memberName) const {
  for (const NrbfMember& member : members) {
    if (member.name == memberName) return &member;
  }
  return nullptr;
}

const NrbfClass* NrbfDocument::Find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

}  // namespace sv
