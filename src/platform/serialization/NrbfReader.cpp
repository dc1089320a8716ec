/*
 * Parses a byte stream in the .NET binary object format into an NrbfDocument in a single forward
 * pass, followed by a pass over the finished objects. The header gives the root id, then top-level
 * records are read until the end marker; class records recurse into the objects nested in their
 * members. Class layouts, strings, libraries and used ids are kept in tables shared by the whole
 * run, because later records refer back to them by id. References are settled last. The first
 * failure stops the run, and its reason is what the caller gets.
 */
#include "platform/serialization/NrbfReader.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sv {
namespace {

// The class layout a class record declares; ClassWithId records point back at it by object id.
struct Metadata {
  std::string name;
  std::string libraryName;
  std::vector<std::string> memberNames;
  std::vector<NrbfMemberType> memberTypes;
  bool typed = false;
};

// Good for one Run, which moves the document out. A false return from a reading method means Fail
// has already stored a reason, so callers just pass it on.
class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : data(bytes) {}

  Expected<NrbfDocument> Run() {
    // The order matters: ReadTopLevel needs the root id from the header, and references can be
    // checked only against the full set of objects and strings.
    if (!ReadHeader() || !ReadTopLevel() || !ResolveReferences()) {
      return Expected<NrbfDocument>::Failure(error);
    }
    return std::move(doc);
  }

 private:
  bool Fail(std::string reason) {
    // The first reason is kept, and pos is the read position at that moment.
    if (error.empty()) error = std::move(reason) + " (at byte " + std::to_string(pos) + ")";
    return false;
  }
  // Relies on pos never passing data.size(); otherwise the subtraction would wrap to a huge
  // number. Hence each read checks Left() before moving pos.
  size_t Left() const { return data.size() - pos; }

  bool U8(uint8_t& v) {
    if (Left() < 1) return Fail("unexpected end of data");
    v = data[pos++];
    return true;
  }
  bool Fixed(uint64_t& v, int bytes) {
    if (Left() < static_cast<size_t>(bytes)) return Fail("unexpected end of data");
    v = 0;
    // Little-endian: bytes 01 02 give 0x0201, or 513. The cast comes before the shift because a
    // promoted 32-bit int can't be shifted by 32 or more.
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(data[pos++]) << (8 * i);
    return true;
  }
  bool I32(int32_t& v) {
    uint64_t bits = 0;
    if (!Fixed(bits, 4)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
  }
  // LengthPrefixedString: at most five 7-bit groups, a length below 2^31, and no more bytes than are left.
  bool Lps(std::string& s) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      // The fifth group starts at bit 28, so just three bits fit below 2^31. A value up to 0x07
      // also has no continuation bit, which ends the loop here at the latest.
      if (i == 4 && b > 0x07) return Fail("string length out of range");
      // Low group first: bytes AC 02 give 0x2C + (2 << 7) = 300.
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (length > Left()) return Fail("string length " + std::to_string(length) + " runs past the end");
    s.assign(reinterpret_cast<const char*>(data.data() + pos), length);
    pos += length;
    return true;
  }
  // Running totals for the whole document rather than per object. Input size is a poor guide to
  // the size of the result: a ClassWithId record takes nine bytes before its values but copies
  // every name of its class.
  bool Spend(size_t members, size_t text) {
    totalMembers += members;
    totalText += text;
    if (totalMembers > NrbfReader::kMaxTotalMembers) return Fail("too many members");
    if (totalText > NrbfReader::kMaxTotalText) return Fail("too much text");
    return true;
  }

  bool ReadHeader() {
    uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
      return Fail("no serialization header");
    }
    int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(doc.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) {
      return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return true;
  }

  bool ReadTopLevel() {
    for (;;) {
      const size_t at = pos;
      uint8_t type = 0;
      if (!U8(type)) return false;
      switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::MessageEnd:
          // A root id that belongs to a string, or to nothing, is refused here, so Root() is
          // non-null in a document that Read returns.
          if (doc.Find(doc.rootId) == nullptr) {
            return Fail("root object " + std::to_string(doc.rootId) + " is not a class record");
          }
          return true;
        case NrbfRecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          break;
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes: {
          int32_t id = 0;
          if (!ReadClass(static_cast<NrbfRecordType>(type), 0, id)) return false;
          break;
        }
        case NrbfRecordType::BinaryObjectString: {
          // The text is dropped here, but ReadString has stored it under its id for members that
          // refer to it.
          std::string ignored;
          if (!ReadString(ignored)) return false;
          break;
        }
        case NrbfRecordType::ObjectNull: break;
        default: pos = at; return Fail("unsupported record type " + std::to_string(type));
      }
    }
  }

  bool ReadLibrary() {
    int32_t id = 0;
    std::string name;
    if (!I32(id) || !Lps(name)) return false;
    if (!libraries.emplace(id, std::move(name)).second)
      return Fail("library id " + std::to_string(id) + " repeated");
    return true;
  }

  // The library must have been declared earlier in the stream; unlike object references, this one
  // can't point forward.
  bool LibraryName(std::string& name) {
    int32_t id = 0;
    if (!I32(id)) return false;
    auto it = libraries.find(id);
    if (it == libraries.end()) return Fail("unknown library id " + std::to_string(id));
    name = it->second;
    return true;
  }

  bool ReadString(std::string& text) {
    int32_t id = 0;
    if (!I32(id) || !Lps(text)) return false;
    if (!Spend(0, text.size())) return false;
    if (!ClaimId(id)) return false;
    strings.emplace(id, text);
    return true;
  }

  // Strings and objects draw on one id space, so that a reference can mean just one thing.
  bool ClaimId(int32_t id) {
    if (!claimed.insert(id).second) return Fail("object id " + std::to_string(id) + " repeated");
    return true;
  }

  bool ReadClassInfo(Metadata& m, int32_t& id) {
    int32_t count = 0;
    if (!I32(id) || !Lps(m.name) || !I32(count)) return false;
    // Each member name takes at least one byte, so a count beyond what is left is a lie.
    if (count < 0 || static_cast<size_t>(count) > Left())
      return Fail("bad member count " + std::to_string(count));
    m.memberNames.resize(static_cast<size_t>(count));
    for (std::string& name : m.memberNames) {
      if (!Lps(name)) return false;
    }
    return true;
  }

  bool ReadMemberTypes(Metadata& m) {
    const size_t count = m.memberNames.size();
    if (count > Left()) return Fail("member types run past the end");
    m.memberTypes.resize(count);
    for (NrbfMemberType& t : m.memberTypes) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
        return Fail("bad binary type " + std::to_string(b));
      t.binaryType = static_cast<NrbfBinaryType>(b);
    }
    // A second loop, because the stream holds all the type bytes first and the additional details
    // after them, in member order. For an Int32 and a String member: bytes 00 01, then 08 for the
    // Int32 and nothing for the String.
    for (NrbfMemberType& t : m.memberTypes) {
      switch (t.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
          uint8_t b = 0;
          if (!U8(b)) return false;
          // Both are known codes, but ReadPrimitive has no way to read them.
          if (!IsKnownPrimitiveType(b) || b == static_cast<uint8_t>(NrbfPrimitiveType::Null) ||
              b == static_cast<uint8_t>(NrbfPrimitiveType::String)) {
            return Fail("bad primitive type " + std::to_string(b));
          }
          t.primitiveType = static_cast<NrbfPrimitiveType>(b);
          break;
        }
        case NrbfBinaryType::SystemClass:
          if (!Lps(t.className)) return false;
          break;
        case NrbfBinaryType::Class:
          if (!Lps(t.className) || !LibraryName(t.libraryName)) return false;
          break;
        default: break;
      }
    }
    m.typed = true;
    return true;
  }

  bool ReadClass(NrbfRecordType type, int depth, int32_t& id) {
    // Nested objects recurse through ReadValueRecord, so the limit keeps the call stack bounded.
    if (depth > NrbfReader::kMaxDepth) return Fail("objects nested too deeply");
    const Metadata* shape = nullptr;
    Metadata fresh;
    if (type == NrbfRecordType::ClassWithId) {
      int32_t metadataId = 0;
      if (!I32(id) || !I32(metadataId)) return false;
      auto it = metadata.find(metadataId);
      if (it == metadata.end()) return Fail("no class metadata with id " + std::to_string(metadataId));
      // Points into the map rather than copying. Nested classes may add entries while this
      // object's members are read, and std::map leaves existing elements in place.
      shape = &it->second;
    } else {
      if (!ReadClassInfo(fresh, id)) return false;
      const bool typed = type == NrbfRecordType::ClassWithMembersAndTypes ||
                         type == NrbfRecordType::SystemClassWithMembersAndTypes;
      const bool system = type == NrbfRecordType::SystemClassWithMembers ||
                          type == NrbfRecordType::SystemClassWithMembersAndTypes;
      if (typed && !ReadMemberTypes(fresh)) return false;
      if (!typed)
        fresh.memberTypes.assign(fresh.memberNames.size(), NrbfMemberType::Plain(NrbfBinaryType::Object));
      if (!system && !LibraryName(fresh.libraryName)) return false;
      // Checked first because emplace keeps an existing entry, and shape would then describe
      // another class.
      if (metadata.count(id) != 0) return Fail("object id " + std::to_string(id) + " repeated");
      // Registered before the members are read, so a nested object can already use this layout, as
      // with a linked list node that holds the next node.
      shape = &metadata.emplace(id, std::move(fresh)).first->second;
    }
    // Catches ids taken by a string or by a ClassWithId object, which the metadata lookup doesn't
    // know about.
    if (!ClaimId(id)) return false;

    size_t text = shape->name.size() + shape->libraryName.size();
    for (size_t i = 0; i < shape->memberNames.size(); ++i) {
      text += shape->memberNames[i].size() + shape->memberTypes[i].className.size() +
              shape->memberTypes[i].libraryName.size();
    }
    if (!Spend(shape->memberNames.size(), text)) return false;

    NrbfClass object;
    object.name = shape->name;
    object.libraryName = shape->libraryName;
    object.members.resize(shape->memberNames.size());
    // Members still covered by a null run. With members a, b, c, d and a run of 3 read at a, this
    // becomes 2; b and c use it up without reading any bytes, and d reads its own value.
    uint32_t nullsLeft = 0;
    for (size_t i = 0; i < object.members.size(); ++i) {
      NrbfMember& member = object.members[i];
      member.name = shape->memberNames[i];
      member.type = shape->memberTypes[i];
      if (nullsLeft > 0) {
        --nullsLeft;
      } else if (shape->typed && member.type.binaryType == NrbfBinaryType::Primitive) {
        if (!ReadPrimitive(member.type.primitiveType, member.value)) return false;
      } else if (!ReadValueRecord(depth, member.value, nullsLeft)) {
        return false;
      }
    }
    if (nullsLeft > 0) return Fail("a run of nulls overruns object " + std::to_string(id));
    doc.objects.emplace(id, std::move(object));
    return true;
  }

  bool ReadPrimitive(NrbfPrimitiveType type, NrbfValue& value) {
    value.kind = NrbfValue::Kind::Primitive;
    value.primitive = type;
    switch (type) {
      case NrbfPrimitiveType::Boolean:
        if (!Fixed(value.bits, 1)) return false;
        // Any non-zero byte becomes 1, so it compares equal to NrbfValue::Boolean(true).
        value.bits = value.bits != 0 ? 1 : 0;
        return true;
      case NrbfPrimitiveType::Byte:
      case NrbfPrimitiveType::SByte: return Fixed(value.bits, 1);
      case NrbfPrimitiveType::Int16:
      case NrbfPrimitiveType::UInt16: return Fixed(value.bits, 2);
      case NrbfPrimitiveType::Int32:
      case NrbfPrimitiveType::UInt32:
      case NrbfPrimitiveType::Single: return Fixed(value.bits, 4);
      case NrbfPrimitiveType::Int64:
      case NrbfPrimitiveType::UInt64:
      case NrbfPrimitiveType::Double:
      case NrbfPrimitiveType::TimeSpan:
      case NrbfPrimitiveType::DateTime: return Fixed(value.bits, 8);
      case NrbfPrimitiveType::Char: {
        // One UTF-8 encoded character; its lead byte gives the length.
        uint8_t lead = 0;
        if (Left() < 1) return Fail("unexpected end of data");
        // Peeked without moving pos, as the lead byte is part of the text. For C3 A9 the lead C3
        // means two bytes are taken; a lead from 80 to BF is a continuation byte and gives 0.
        lead = data[pos];
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0) return Fail("bad char");
        if (Left() < length) return Fail("unexpected end of data");
        value.text.assign(reinterpret_cast<const char*>(data.data() + pos), length);
        pos += length;
        return true;
      }
      case NrbfPrimitiveType::Decimal:
        if (!Lps(value.text)) return false;
        return Spend(0, value.text.size());
      case NrbfPrimitiveType::Null:
      case NrbfPrimitiveType::String: break;
    }
    return Fail("bad primitive type " + std::to_string(static_cast<int>(type)));
  }

  // A member value written as a record: a nested object, a string, a boxed primitive, a reference or nulls.
  bool ReadValueRecord(int depth, NrbfValue& value, uint32_t& nullsAfter) {
    for (;;) {
      uint8_t type = 0;
      if (!U8(type)) return false;
      switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::BinaryLibrary:
          // The formatter writes a library just before the first object that needs it, even mid-object.
          if (!ReadLibrary()) return false;
          continue;
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes: {
          int32_t id = 0;
          if (!ReadClass(static_cast<NrbfRecordType>(type), depth + 1, id)) return false;
          value = NrbfValue::Object(id);
          return true;
        }
        case NrbfRecordType::BinaryObjectString: {
          std::string text;
          if (!ReadString(text)) return false;
          value = NrbfValue::String(std::move(text));
          return true;
        }
        case NrbfRecordType::MemberPrimitiveTyped: {
          uint8_t code = 0;
          if (!U8(code)) return false;
          if (!IsKnownPrimitiveType(code) || code == static_cast<uint8_t>(NrbfPrimitiveType::Null) ||
              code == static_cast<uint8_t>(NrbfPrimitiveType::String)) {
            return Fail("bad primitive type " + std::to_string(code));
          }
          return ReadPrimitive(static_cast<NrbfPrimitiveType>(code), value);
        }
        case NrbfRecordType::MemberReference: {
          int32_t id = 0;
          if (!I32(id)) return false;
          // The id may belong to a string or to an object not read yet; ResolveReferences sorts
          // that out.
          value = NrbfValue::Object(id);
          return true;
        }
        case NrbfRecordType::ObjectNull: value = NrbfValue::Null(); return true;
        case NrbfRecordType::ObjectNullMultiple256:
        case NrbfRecordType::ObjectNullMultiple: {
          uint64_t count = 0;
          if (type == static_cast<uint8_t>(NrbfRecordType::ObjectNullMultiple256)) {
            if (!Fixed(count, 1)) return false;
          } else {
            int32_t signedCount = 0;
            if (!I32(signedCount)) return false;
            if (signedCount < 1) return Fail("bad null count " + std::to_string(signedCount));
            count = static_cast<uint64_t>(signedCount);
          }
          if (count < 1) return Fail("bad null count 0");
          value = NrbfValue::Null();
          // This member takes one null of the run and ReadClass hands out the rest.
          nullsAfter = static_cast<uint32_t>(count - 1);
          return true;
        }
        // Steps back so that the reported offset is that of the record's type byte.
        default: --pos; return Fail("unsupported record type " + std::to_string(type) + " in a member value");
      }
    }
  }

  // References may point forward, so they are checked once everything is read.
  bool ResolveReferences() {
    for (auto& [id, object] : doc.objects) {
      for (NrbfMember& member : object.members) {
        if (member.value.kind != NrbfValue::Kind::Object) continue;
        const int32_t target = member.value.objectId;
        if (auto s = strings.find(target); s != strings.end()) {
          // A string is copied into each member that refers to it, so each copy counts towards the
          // text limit.
          if (!Spend(0, s->second.size())) return false;
          // Once this pass succeeds, an Object value names an entry in doc.objects, so callers
          // needn't handle string ids.
          member.value = NrbfValue::String(s->second);
        } else if (doc.objects.count(target) == 0) {
          return Fail("member '" + member.name + "' refers to unknown object " + std::to_string(target));
        }
      }
    }
    return true;
  }

  std::span<const uint8_t> data;
  size_t pos = 0;
  std::string error;
  NrbfDocument doc;
  std::map<int32_t, std::string> libraries;
  // Keyed by the id of the object whose record declared the layout; ClassWithId objects add no
  // entry.
  std::map<int32_t, Metadata> metadata;
  std::map<int32_t, std::string> strings;
  std::set<int32_t> claimed;
  size_t totalMembers = 0;
  size_t totalText = 0;
};

}  // namespace

// The bytes need to live only for this call, since names and text are copied into the document.
Expected<NrbfDocument> NrbfReader::Read(std::span<const uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace sv
