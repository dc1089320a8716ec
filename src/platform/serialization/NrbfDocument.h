#pragma once
// The object model of the .NET binary object format ([MS-NRBF]): classes with ordered, typed members.
// The writer turns a document into bytes and the reader turns bytes back into one; callers map their
// own records to and from it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

/// RecordTypeEnum: the first byte of every record.
enum class NrbfRecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

/// BinaryTypeEnum: how a member's value is written.
enum class NrbfBinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// PrimitiveTypeEnum (4 is unused by the format).
enum class NrbfPrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// True for the values a PrimitiveTypeEnum byte may take in a member's type information.
bool IsKnownPrimitiveType(uint8_t code);

/// One member value: null, a primitive, a string, or another object of the document (by id).
struct NrbfValue {
  enum class Kind { Null, Primitive, String, Object };

  Kind kind = Kind::Null;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::Null;  ///< Kind::Primitive only
  uint64_t bits =
      0;             ///< fixed-size primitives: the little-endian value, zero-extended (floats as their bits)
  std::string text;  ///< Kind::String; for the Decimal and Char primitives their text (UTF-8)
  int32_t objectId = 0;  ///< Kind::Object: the id of an object in NrbfDocument::objects

  static NrbfValue Null() { return {}; }
  static NrbfValue Boolean(bool v);
  static NrbfValue Int32(int32_t v);
  static NrbfValue Single(float v);
  static NrbfValue String(std::string v);
  /// A reference to another object of the document. Objects with a negative id are value types and
  /// are written nested inside their owner, the way the .NET formatter writes a struct or enum field.
  static NrbfValue Object(int32_t id);

  std::optional<bool> AsBoolean() const;
  std::optional<int32_t> AsInt32() const;
  std::optional<float> AsSingle() const;

  bool operator==(const NrbfValue&) const = default;
};

/// A member's declared type (MemberTypeInfo: BinaryTypeEnum plus its additional information).
struct NrbfMemberType {
  NrbfBinaryType binaryType = NrbfBinaryType::Primitive;
  NrbfPrimitiveType primitiveType = NrbfPrimitiveType::Int32;  ///< Primitive and PrimitiveArray only
  std::string className;                                       ///< SystemClass and Class only
  std::string libraryName;                                     ///< Class only

  static NrbfMemberType Primitive(NrbfPrimitiveType type);
  /// A type without additional information: String, Object, ObjectArray or StringArray.
  static NrbfMemberType Plain(NrbfBinaryType type);
  static NrbfMemberType Class(std::string className, std::string libraryName);

  bool operator==(const NrbfMemberType&) const = default;
};

struct NrbfMember {
  std::string name;
  NrbfMemberType type;
  NrbfValue value;

  bool operator==(const NrbfMember&) const = default;
};

/// One object: its class, the library that defines it (empty for system classes) and its members in order.
struct NrbfClass {
  std::string name;
  std::string libraryName;
  std::vector<NrbfMember> members;

  /// The first member called `memberName`, or null.
  const NrbfMember* Find(std::string_view memberName) const;

  bool operator==(const NrbfClass&) const = default;
};

/// A whole serialised graph: the root object and every object it reaches, keyed by id.
struct NrbfDocument {
  int32_t rootId = 1;
  std::map<int32_t, NrbfClass> objects;

  const NrbfClass* Root() const { return Find(rootId); }
  const NrbfClass* Find(int32_t id) const;
};

}  // namespace sv
