/*
 * Walks an object graph from its root and turns it into one flat byte stream. Run writes the
 * header, then drains a queue: WriteObject emits an object's libraries, class record and members,
 * and a member that refers to another object queues it, while value types are written inside their
 * owner. Object, library and string ids come from one counter, so the order of NextId calls
 * decides the bytes. A failure sets a shared error text, and a failed run returns no bytes.
 */
#include "platform/serialization/NrbfWriter.h"

#include <deque>
#include <string>

namespace sv {
namespace {

// Nested value types deeper than this are a mistake in the caller's document (a struct cannot hold
// itself), so writing stops rather than recursing without end.
constexpr int kMaxNesting = 32;

class Writer {
 public:
  explicit Writer(const NrbfDocument& doc) : doc(doc) {}

  Expected<std::vector<uint8_t>> Run() {
    const NrbfClass* root = doc.Root();
    if (root == nullptr) return Expected<std::vector<uint8_t>>::Failure("the root object is missing");
    const int32_t rootOut = NextId();
    assigned[doc.rootId] = rootOut;

    U8(static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader));
    I32(rootOut);
    I32(-1);  // no header object
    I32(1);   // major version
    I32(0);   // minor version

    queue.push_back(doc.rootId);
    // Each queued id already has its written id in assigned. An id is queued only once, the root
    // included, so a cyclic graph still ends.
    while (!queue.empty() && error.empty()) {
      const int32_t id = queue.front();
      queue.pop_front();
      WriteObject(id, assigned[id], 0);
    }
    if (!error.empty()) return Expected<std::vector<uint8_t>>::Failure(error);
    U8(static_cast<uint8_t>(NrbfRecordType::MessageEnd));
    return std::move(out);
  }

 private:
  // The first object written with a given class layout. Later records of that layout name its
  // written id, which is negative for a value type.
  struct Metadata {
    int32_t objectId;
    const NrbfClass* shape;
  };

  int32_t NextId() { return currentId++; }

  void Fail(std::string reason) {
    if (error.empty()) error = std::move(reason);
  }

  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) { Fixed(v, 2); }
  void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
  // Low byte first: 0x0102 in two bytes gives 02 01, and I32(-1) gives four FF bytes.
  void Fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first, then the bytes.
  void Lps(const std::string& s) {
    uint32_t length = static_cast<uint32_t>(s.size());
    // The high bit says that another group follows: a length of 300 is written as AC 02, a length
    // of 5 as the single byte 05.
    while (length >= 0x80) {
      U8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    out.insert(out.end(), s.begin(), s.end());
  }

  // Returns the library's id, writing its record first if this is the first time it is needed.
  int32_t Library(const std::string& name) {
    // The record goes out at the point of the first call, so call this between records, not in the
    // middle of one.
    auto it = libraryIds.find(name);
    if (it != libraryIds.end()) return it->second;
    const int32_t id = NextId();
    libraryIds.emplace(name, id);
    U8(static_cast<uint8_t>(NrbfRecordType::BinaryLibrary));
    I32(id);
    Lps(name);
    return id;
  }

  const NrbfClass* Object(int32_t id) {
    const NrbfClass* object = doc.Find(id);
    if (object == nullptr) Fail("member refers to missing object " + std::to_string(id));
    return object;
  }

  // Values are left out because a ClassWithId record still carries those. Names, order and types
  // must all match, as a reader takes them from the earlier record.
  static bool SameShape(const NrbfClass& a, const NrbfClass& b) {
    if (a.name != b.name || a.libraryName != b.libraryName || a.members.size() != b.members.size())
      return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
      if (a.members[i].name != b.members[i].name || !(a.members[i].type == b.members[i].type)) return false;
    }
    return true;
  }

  void WriteObject(int32_t docId, int32_t outId, int depth) {
    // Queued objects start at depth 0 and each value type inside another adds 1, so depth 33 is
    // the first refused.
    if (depth > kMaxNesting) return Fail("value types nested too deeply (a value type contains itself?)");
    const NrbfClass* object = Object(docId);
    if (object == nullptr) return;

    // Like the formatter, every library this object and its members need is written before the object.
    int32_t libraryId = 0;
    if (!object->libraryName.empty()) libraryId = Library(object->libraryName);
    for (const NrbfMember& member : object->members) {
      // The class header quotes this library's id even when the member is null. WriteClassHeader
      // looks it up with at(), which throws if the name was not registered by then.
      if (member.type.binaryType == NrbfBinaryType::Class) {
        Library(member.type.libraryName);
      } else if (member.value.kind == NrbfValue::Kind::Object) {
        const NrbfClass* target = Object(member.value.objectId);
        if (target != nullptr && !target->libraryName.empty()) Library(target->libraryName);
      }
    }

    const Metadata* known = nullptr;
    for (const Metadata& m : metadata) {
      if (SameShape(*m.shape, *object)) known = &m;
    }
    if (known != nullptr) {
      U8(static_cast<uint8_t>(NrbfRecordType::ClassWithId));
      I32(outId);
      I32(known->objectId);
    } else {
      WriteClassHeader(*object, outId, libraryId);
      // Stored before the members are written, so a nested value of the same shape can already use
      // it.
      metadata.push_back({outId, object});
    }

    for (const NrbfMember& member : object->members) {
      WriteMemberValue(member, depth);
      if (!error.empty()) return;
    }
  }

  void WriteClassHeader(const NrbfClass& object, int32_t outId, int32_t libraryId) {
    // An empty library name marks a system class, whose record ends without a library id.
    const bool system = object.libraryName.empty();
    U8(static_cast<uint8_t>(system ? NrbfRecordType::SystemClassWithMembersAndTypes
                                   : NrbfRecordType::ClassWithMembersAndTypes));
    I32(outId);
    Lps(object.name);
    I32(static_cast<int32_t>(object.members.size()));
    for (const NrbfMember& member : object.members) Lps(member.name);
    // The layout goes by column: all names, then all type bytes, then the extra type details in
    // the same member order. A reader needs the type bytes first to know which details follow.
    for (const NrbfMember& member : object.members) U8(static_cast<uint8_t>(member.type.binaryType));
    for (const NrbfMember& member : object.members) {
      switch (member.type.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: U8(static_cast<uint8_t>(member.type.primitiveType)); break;
        case NrbfBinaryType::SystemClass: Lps(member.type.className); break;
        case NrbfBinaryType::Class:
          Lps(member.type.className);
          I32(libraryIds.at(member.type.libraryName));
          break;
        case NrbfBinaryType::String:
        case NrbfBinaryType::Object:
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray: break;
      }
    }
    if (!system) I32(libraryId);
  }

  void WritePrimitive(const NrbfValue& value, NrbfPrimitiveType type, const std::string& memberName) {
    // For a plain primitive member the class header has already stated this type, and a reader
    // takes the value's width from it, so a mismatch would shift every byte after it.
    if (value.kind != NrbfValue::Kind::Primitive || value.primitive != type) {
      return Fail("member '" + memberName + "' holds a value of another type");
    }
    switch (type) {
      case NrbfPrimitiveType::Boolean: U8(value.bits != 0 ? 1 : 0); break;
      case NrbfPrimitiveType::Byte:
      case NrbfPrimitiveType::SByte: Fixed(value.bits, 1); break;
      case NrbfPrimitiveType::Int16:
      case NrbfPrimitiveType::UInt16: U16(static_cast<uint16_t>(value.bits)); break;
      case NrbfPrimitiveType::Int32:
      case NrbfPrimitiveType::UInt32:
      case NrbfPrimitiveType::Single: Fixed(value.bits, 4); break;
      case NrbfPrimitiveType::Int64:
      case NrbfPrimitiveType::UInt64:
      case NrbfPrimitiveType::Double:
      case NrbfPrimitiveType::TimeSpan:
      case NrbfPrimitiveType::DateTime: Fixed(value.bits, 8); break;
      case NrbfPrimitiveType::Char:
        // The character's bytes go out with no length in front, so the text must hold one to four
        // of them.
        if (value.text.empty() || value.text.size() > 4) return Fail("member '" + memberName + "': bad char");
        out.insert(out.end(), value.text.begin(), value.text.end());
        break;
      case NrbfPrimitiveType::Decimal: Lps(value.text); break;
      case NrbfPrimitiveType::Null:
      case NrbfPrimitiveType::String: Fail("member '" + memberName + "' has no primitive type"); break;
    }
  }

  void WriteMemberValue(const NrbfMember& member, int depth) {
    const NrbfValue& value = member.value;
    // No record type byte here: the header gave the primitive type, so the bare value follows.
    if (member.type.binaryType == NrbfBinaryType::Primitive) {
      return WritePrimitive(value, member.type.primitiveType, member.name);
    }
    switch (value.kind) {
      case NrbfValue::Kind::Null: U8(static_cast<uint8_t>(NrbfRecordType::ObjectNull)); break;
      case NrbfValue::Kind::String:
        U8(static_cast<uint8_t>(NrbfRecordType::BinaryObjectString));
        I32(NextId());
        Lps(value.text);
        break;
      case NrbfValue::Kind::Primitive:
        // Only a member declared as Object can hold a boxed primitive. The value's own type is
        // written ahead of it because the header does not give it.
        if (member.type.binaryType != NrbfBinaryType::Object) {
          return Fail("member '" + member.name + "' holds a primitive but is not typed as one");
        }
        U8(static_cast<uint8_t>(NrbfRecordType::MemberPrimitiveTyped));
        U8(static_cast<uint8_t>(value.primitive));
        WritePrimitive(value, value.primitive, member.name);
        break;
      case NrbfValue::Kind::Object:
        // The id is taken before the nested members are written: with root 1 and library 2 used,
        // an enum inside takes 3 and is written as -3.
        if (value.objectId < 0) {
          // A value type: it has no identity of its own, so it is written in place.
          WriteObject(value.objectId, -NextId(), depth + 1);
        } else {
          auto it = assigned.find(value.objectId);
          int32_t outId = 0;
          if (it != assigned.end()) {
            outId = it->second;
          } else {
            // Checked before an id is taken. The reference goes out now, and the object's record
            // follows when the queue reaches it.
            if (Object(value.objectId) == nullptr) return;
            outId = NextId();
            assigned.emplace(value.objectId, outId);
            queue.push_back(value.objectId);
          }
          U8(static_cast<uint8_t>(NrbfRecordType::MemberReference));
          I32(outId);
        }
        break;
    }
  }

  const NrbfDocument& doc;
  std::vector<uint8_t> out;
  std::string error;
  int32_t currentId = 1;
  std::map<std::string, int32_t> libraryIds;
  std::map<int32_t, int32_t> assigned;  // document id -> written id, for referenced objects
  std::deque<int32_t> queue;
  // The shape pointers come from doc, which must stay alive and unchanged while the writer runs.
  std::vector<Metadata> metadata;
};

}  // namespace

Expected<std::vector<uint8_t>> NrbfWriter::Write(const NrbfDocument& document) {
  return Writer(document).Run();
}

}  // namespace sv
