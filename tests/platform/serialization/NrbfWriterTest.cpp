/*
 * Checks NrbfWriter::Write against byte sequences spelled out by hand, and checks the error text
 * for documents it has to turn down. A document is a map from object id to NrbfClass, and a member
 * points at another object through NrbfValue::Object(id). In these documents a negative id marks
 * an object written in place inside its owner, as enum values are, and a positive id one that is
 * written later and referenced. One test also passes the output to NrbfReader, so that writer and
 * reader have to agree on the same graph.
 */
#include <gtest/gtest.h>

#include "platform/serialization/NrbfBytes.h"
#include "platform/serialization/NrbfReader.h"
#include "platform/serialization/NrbfWriter.h"

namespace sv {
namespace {

using test::Cat;
using test::Hex;
using test::Str;

const char* const kLibrary = "Sirenvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

NrbfMember Member(std::string name, NrbfMemberType type, NrbfValue value) {
  return NrbfMember{std::move(name), std::move(type), std::move(value)};
}

NrbfDocument Settings(bool sound, bool music, bool heart, int32_t control, bool right, float sensitivity) {
  NrbfDocument doc;
  doc.rootId = 10;  // the writer renumbers; these ids only name the objects
  NrbfClass& root = doc.objects[10];
  root.name = "SettingsStore";
  root.libraryName = kLibrary;
  const auto boolean = NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean);
  root.members = {
      Member("SoundEnabled", boolean, NrbfValue::Boolean(sound)),
      Member("MusicEnabled", boolean, NrbfValue::Boolean(music)),
      Member("HeartrateSoundEnabled", boolean, NrbfValue::Boolean(heart)),
      Member("ControlMethod", NrbfMemberType::Class("GameManager+ControlMethods", kLibrary),
             NrbfValue::Object(-7)),
      Member("IsRightHanded", boolean, NrbfValue::Boolean(right)),
      Member("RotationSensitivity", NrbfMemberType::Primitive(NrbfPrimitiveType::Single),
             NrbfValue::Single(sensitivity)),
  };
  // The enum value is an object of its own with a single value__ field, reached from ControlMethod
  // through id -7. Key and reference must stay equal, or the member would point at nothing.
  NrbfClass& value = doc.objects[-7];
  value.name = "GameManager+ControlMethods";
  value.libraryName = kLibrary;
  value.members = {
      Member("value__", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), NrbfValue::Int32(control))};
  return doc;
}

TEST(NrbfWriter, WritesAnEnumFieldClassByteForByteAsTheDotNetFormatter) {
  struct Case {
    bool sound, music, heart;
    int32_t control;
    bool right;
    float sensitivity;
    // The four bytes of sensitivity as hex, lowest byte first: 50.0f is 0x42480000 and so appears
    // as 00004842.
    const char* sensitivityBytes;
  };
  // The last case holds a negative enum number and a negative zero. Since -0.0f == 0.0f, only a
  // byte comparison shows that the sign bit, the final 80, was kept.
  for (const Case& c : {Case{true, true, true, 0, true, 50.0f, "00004842"},
                        Case{false, true, false, 1, false, 37.5f, "00001642"},
                        Case{true, false, true, -2, true, -0.0f, "00000080"}}) {
    auto bytes = NrbfWriter::Write(Settings(c.sound, c.music, c.heart, c.control, c.right, c.sensitivity));
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_EQ(bytes.Value(),
              test::HandWrittenSettings(c.sound, c.music, c.heart, c.control, c.right, c.sensitivityBytes));
  }
}

// Two fields of one enum type: the second nested record reuses the first one's metadata (ClassWithId),
// a reference-type member is written after the root and referenced, strings get ids of their own.
TEST(NrbfWriter, ReusesMetadataAndWritesReferencedObjectsAfterTheRoot) {
  NrbfDocument doc;
  doc.rootId = 1;
  // Members a and b share this type, and objects -1 and -2 have the same name, library and fields.
  // That match is what lets the second one borrow the first one's metadata.
  const auto enumType = NrbfMemberType::Class("E", "L");
  const auto int32 = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
  doc.objects[1] =
      NrbfClass{"Root",
                "L",
                {Member("a", enumType, NrbfValue::Object(-1)), Member("b", enumType, NrbfValue::Object(-2)),
                 Member("c", NrbfMemberType::Class("Box", "L"), NrbfValue::Object(5)),
                 Member("d", NrbfMemberType::Plain(NrbfBinaryType::String), NrbfValue::String("hi")),
                 Member("e", NrbfMemberType::Plain(NrbfBinaryType::Object), NrbfValue::Int32(9)),
                 Member("f", NrbfMemberType::Plain(NrbfBinaryType::Object), NrbfValue::Null())}};
  doc.objects[-1] = NrbfClass{"E", "L", {Member("value__", int32, NrbfValue::Int32(3))}};
  doc.objects[-2] = NrbfClass{"E", "L", {Member("value__", int32, NrbfValue::Int32(4))}};
  doc.objects[5] = NrbfClass{"Box", "L", {Member("n", int32, NrbfValue::Int32(6))}};

  auto bytes = NrbfWriter::Write(doc);
  ASSERT_TRUE(bytes) << bytes.Error();
  // Ids come from one counter in the order things are met: root 1, library 2, then the values of a
  // to d. Nested objects take the next number with a minus sign, so -1 becomes -3 (fdffffff) and
  // -2 becomes -4 (fcffffff). The Box gets 5 when it is referenced, before its own record is
  // written, and the string "hi" gets 6. Adding a member before c would therefore shift the later
  // ids and the bytes that mention them.
  const auto expected = Cat({
      Hex("00 01000000 ffffffff 01000000 00000000"),
      Hex("0c 02000000"),
      Str("L"),
      Hex("05 01000000"),
      Str("Root"),
      Hex("06000000"),
      Str("a"),
      Str("b"),
      Str("c"),
      Str("d"),
      Str("e"),
      Str("f"),
      Hex("04 04 04 01 02 02"),
      Str("E"),
      Hex("02000000"),
      Str("E"),
      Hex("02000000"),
      Str("Box"),
      Hex("02000000"),
      Hex("02000000"),
      Hex("05 fdffffff"),
      Str("E"),
      Hex("01000000"),
      Str("value__"),
      Hex("00 08 02000000 03000000"),
      Hex("01 fcffffff fdffffff 04000000"),  // ClassWithId -4 using the metadata of -3
      Hex("09 05000000"),                    // MemberReference to the Box, id 5
      Hex("06 06000000"),
      Str("hi"),              // BinaryObjectString, id 6
      Hex("08 08 09000000"),  // MemberPrimitiveTyped Int32 9
      Hex("0a"),              // ObjectNull
      Hex("05 05000000"),
      Str("Box"),
      Hex("01000000"),
      Str("n"),
      Hex("00 08 02000000 06000000"),
      Hex("0b"),
  });
  EXPECT_EQ(bytes.Value(), expected);

  // And it reads back to the same objects (ids as written).
  auto read = NrbfReader::Read(bytes.Value());
  ASSERT_TRUE(read) << read.Error();
  // The ids looked up from here on are the written ones: the enum called -1 in doc is now -3. The
  // Box is still 5 only because the counter happened to reach that number.
  EXPECT_EQ(read.Value().Root()->members[0].value, NrbfValue::Object(-3));
  EXPECT_EQ(read.Value().Find(-4)->members[0].value, NrbfValue::Int32(4));
  EXPECT_EQ(read.Value().Find(5)->members[0].value, NrbfValue::Int32(6));
  EXPECT_EQ(read.Value().Root()->members[3].value, NrbfValue::String("hi"));
}

TEST(NrbfWriter, RefusesDocumentsItCannotWrite) {
  const auto int32 = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
  struct Case {
    const char* what;
    NrbfDocument doc;
    const char* reason;
  };
  // Each document breaks one rule. This one names a root that is not in its empty object map; the
  // others leave rootId alone and store their root under 1, so they depend on the default rootId
  // leading there.
  NrbfDocument noRoot;
  noRoot.rootId = 3;
  NrbfDocument wrongType;
  wrongType.objects[1] = NrbfClass{"R", "L", {Member("x", int32, NrbfValue::Boolean(true))}};
  NrbfDocument dangling;
  dangling.objects[1] =
      NrbfClass{"R", "L", {Member("x", NrbfMemberType::Class("B", "L"), NrbfValue::Object(8))}};
  // Object -1 holds itself as a nested value. Writing it in place would never end, so the writer
  // has to notice the repeat and return an error.
  NrbfDocument selfNested;
  selfNested.objects[1] =
      NrbfClass{"R", "L", {Member("x", NrbfMemberType::Class("S", "L"), NrbfValue::Object(-1))}};
  selfNested.objects[-1] =
      NrbfClass{"S", "L", {Member("x", NrbfMemberType::Class("S", "L"), NrbfValue::Object(-1))}};
  for (const Case& c :
       {Case{"no root", noRoot, "root"}, Case{"wrong type", wrongType, "another type"},
        Case{"dangling", dangling, "missing object 8"}, Case{"self nested", selfNested, "nested"}}) {
    auto bytes = NrbfWriter::Write(c.doc);
    ASSERT_FALSE(bytes) << c.what;
    // Looks for a fragment only, so the wording of a message may change as long as it still names
    // the cause, such as the missing id 8.
    EXPECT_NE(bytes.Error().find(c.reason), std::string::npos) << c.what << ": " << bytes.Error();
  }
}

}  // namespace
}  // namespace sv
