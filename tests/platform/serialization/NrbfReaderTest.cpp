/*
 * Feeds NrbfReader hand-built byte records and checks both the documents it returns and the
 * reasons it gives for refusing. Good records come from HandWrittenSettings or are put together
 * with Hex, Str and Cat; bad ones are good records cut short or patched at fixed offsets, or short
 * bodies behind a shared header. A document hands out its root class through Root and other
 * objects by id through Find, so the tests follow a member's objectId to reach a nested object.
 */
#include <gtest/gtest.h>

#include "platform/serialization/NrbfBytes.h"
#include "platform/serialization/NrbfReader.h"

namespace sv {
namespace {

using test::Cat;
using test::Hex;
using test::Str;

// All switches are on, the control method is 0 and the sensitivity is 50: the bytes 00 00 48 42
// read as the little-endian float 0x42480000. The offsets further down hold for this record, so
// its layout must stay as it is.
std::vector<uint8_t> DefaultSettingsBytes() { return test::HandWrittenSettings(1, 1, 1, 0, 1, "00004842"); }

TEST(NrbfReader, ReadsTheFormattersEnumFieldLayoutFollowedByBufferZeros) {
  // The float bytes 00 00 16 42 are 0x42160000, which is 37.5.
  auto bytes = test::HandWrittenSettings(0, 1, 1, 1, 0, "00001642");
  bytes.resize(512, 0);  // the unused tail of the writer's memory buffer

  auto doc = NrbfReader::Read(bytes);
  ASSERT_TRUE(doc) << doc.Error();
  const NrbfClass* root = doc.Value().Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "SettingsStore");
  EXPECT_EQ(root->libraryName, "Sirenvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  ASSERT_EQ(root->members.size(), 6u);
  EXPECT_EQ(root->Find("SoundEnabled")->value.AsBoolean(), false);
  EXPECT_EQ(root->Find("HeartrateSoundEnabled")->value.AsBoolean(), true);
  EXPECT_EQ(root->Find("IsRightHanded")->value.AsBoolean(), false);
  EXPECT_EQ(root->Find("RotationSensitivity")->value.AsSingle(), 37.5f);

  const NrbfMember* control = root->Find("ControlMethod");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->type, NrbfMemberType::Class("GameManager+ControlMethods", root->libraryName));
  // The enum is not stored as a plain number. The member holds the id of a nested class record,
  // and the number sits in that record's value__ member, so reading it takes a second lookup.
  ASSERT_EQ(control->value.kind, NrbfValue::Kind::Object);
  const NrbfClass* enumValue = doc.Value().Find(control->value.objectId);
  ASSERT_NE(enumValue, nullptr);
  EXPECT_EQ(enumValue->name, "GameManager+ControlMethods");
  EXPECT_EQ(enumValue->Find("value__")->value.AsInt32(), 1);
}

TEST(NrbfReader, AcceptsAnyLibraryNameAndIgnoresWhatFollowsTheMessageEnd) {
  const std::string otherLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // The library id is 7 both where it is declared and where the class refers to it. The value f9
  // ff ff ff is -7 as a little-endian Int32.
  auto bytes = Cat({Hex("00 01000000 ffffffff 01000000 00000000 0c 07000000"), Str(otherLibrary),
                    Hex("05 01000000"), Str("AnalyticsStore"), Hex("01000000"), Str("TotalPlays"),
                    Hex("00 08"), Hex("07000000"), Hex("f9ffffff"), Hex("0b")});
  // Zero extra bytes covers a record that ends exactly at its end mark; the other sizes put
  // padding after it.
  for (size_t zeros : {0u, 1u, 3u, 1000u}) {
    auto padded = bytes;
    padded.resize(bytes.size() + zeros, 0);
    auto doc = NrbfReader::Read(padded);
    ASSERT_TRUE(doc) << zeros << ": " << doc.Error();
    EXPECT_EQ(doc.Value().Root()->libraryName, otherLibrary);
    EXPECT_EQ(doc.Value().Root()->Find("TotalPlays")->value.AsInt32(), -7);
  }
}

// Records a .NET writer emits for richer classes: members without type information, boxed primitives,
// strings referenced twice, runs of nulls, and a reference to an object written after the root.
TEST(NrbfReader, ReadsUntypedMembersReferencesStringsAndNullRuns) {
  auto bytes = Cat({
      Hex("00 01000000 ffffffff 01000000 00000000"),
      Hex("0c 02000000"),
      Str("L"),
      Hex("03 01000000"),
      Str("Root"),
      Hex("07000000"),  // ClassWithMembers: values are records
      Str("a"),
      Str("b"),
      Str("c"),
      Str("d"),
      Str("e"),
      Str("f"),
      Str("g"),
      Hex("02000000"),
      Hex("08 0b 0000c0bf"),  // a: boxed Single -1.5
      Hex("06 03000000"),
      Str("hey"),          // b: string id 3
      Hex("09 03000000"),  // c: the same string again
      Hex("0d 03"),        // d, e, f: three nulls
      Hex("09 04000000"),  // g: an object written later
      Hex("04 04000000"),
      Str("System.Version"),
      Hex("01000000"),
      Str("m"),
      Hex("00 09"),
      Hex("0100000000000080"),  // Int64 min
      Hex("0b"),
  });
  auto doc = NrbfReader::Read(bytes);
  ASSERT_TRUE(doc) << doc.Error();
  const NrbfClass& root = *doc.Value().Root();
  EXPECT_EQ(root.Find("a")->value.AsSingle(), -1.5f);
  EXPECT_EQ(root.Find("b")->value, NrbfValue::String("hey"));
  // The reference has been resolved to the text itself, so a caller cannot tell a repeated string
  // from one written in place.
  EXPECT_EQ(root.Find("c")->value, NrbfValue::String("hey"));
  for (const char* name : {"d", "e", "f"})
    EXPECT_EQ(root.Find(name)->value.kind, NrbfValue::Kind::Null) << name;
  // Objects, unlike strings, stay references: the member keeps id 4, and Find supplies the object
  // although its record comes after the root's.
  ASSERT_EQ(root.Find("g")->value, NrbfValue::Object(4));
  const NrbfClass* version = doc.Value().Find(4);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->libraryName, "");
  // Comparing raw bits shows that both the lowest and the highest bit of the eight little-endian
  // bytes survive, with no conversion in between.
  EXPECT_EQ(version->Find("m")->value.bits, 0x8000000000000001ull);
}

// The lengths run from an empty input to one byte short of the whole record. That last one lacks
// nothing but the end mark, so a record without it must be refused too.
TEST(NrbfReader, EveryTruncationIsAnErrorWithAReason) {
  const auto bytes = DefaultSettingsBytes();
  for (size_t length = 0; length < bytes.size(); ++length) {
    auto doc = NrbfReader::Read(std::span(bytes.data(), length));
    ASSERT_FALSE(doc) << "length " << length;
    EXPECT_FALSE(doc.Error().empty());
  }
}

// Offsets into the hand-written default settings record.
constexpr size_t kLibraryLength = 22;  // the library name's length byte
// The header takes 17 bytes and the library record's type and id 5, which gives 22 for the name's
// length byte. Adding 1 + 64 for the name, 5 for the class record's type and id and 1 + 13 for its
// name gives 106.
constexpr size_t kMemberCount = 106;   // the root's member count (int32)
constexpr size_t kFirstMemberName = 110;
constexpr size_t kClassTypeLibrary = 242;  // library id inside the enum member's ClassTypeInfo
constexpr size_t kNestedRecord = 255;      // the nested enum record's type byte

TEST(NrbfReader, RefusesBadLengthsAndIdsWithAReason) {
  const auto valid = DefaultSettingsBytes();
  // These checks pin the offsets to known bytes. If the hand-written record ever changes, they
  // fail here instead of letting the patches land on the wrong fields.
  ASSERT_EQ(valid[kLibraryLength], 64);
  ASSERT_EQ(valid[kMemberCount], 6);
  ASSERT_EQ(valid[kFirstMemberName], 12);
  ASSERT_EQ(valid[kClassTypeLibrary], 2);
  ASSERT_EQ(valid[kNestedRecord], 5);
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> patch;
    const char* reason;
  };
  const Case cases[] = {
      {"not a header", 0, {0x05}, "no serialization header"},
      {"version 2.0", 9, {2}, "version"},
      {"library name longer than the data", kLibraryLength, {0xff, 0xff, 0xff, 0x7f}, "runs past the end"},
      {"seven-bit length with a sixth group", kLibraryLength, {0xff, 0xff, 0xff, 0xff, 0x7f}, "out of range"},
      {"negative member count", kMemberCount, {0xff, 0xff, 0xff, 0xff}, "bad member count"},
      {"member count beyond the data", kMemberCount, {0x00, 0x00, 0x00, 0x10}, "bad member count"},
      {"member name longer than the data", kFirstMemberName, {0xf0, 0x7f}, "runs past the end"},
      {"unknown library id", kClassTypeLibrary, {9}, "unknown library id 9"},
      {"array instead of the enum value", kNestedRecord, {0x07}, "unsupported record type 7"},
      {"enum value with the root's id", kNestedRecord + 1, {1, 0, 0, 0}, "repeated"},
  };
  // A patch overwrites bytes in place and never lengthens the record, so a long one also covers
  // what follows its field. The five-byte length replaces the length byte and the first four
  // letters of the name; its five groups of seven bits are all ones, 35 bits in all, which is too
  // much for a 32-bit length.
  for (const Case& c : cases) {
    auto bytes = valid;
    std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    auto doc = NrbfReader::Read(bytes);
    ASSERT_FALSE(doc) << c.what;
    EXPECT_NE(doc.Error().find(c.reason), std::string::npos) << c.what << ": " << doc.Error();
  }
}

TEST(NrbfReader, RefusesStructuralLiesWithAReason) {
  // The header ends with library 2, named "L", so the bodies below can refer to that id without
  // declaring it. The case that declares it again is refused for that reason.
  const auto header = Hex("00 01000000 ffffffff 01000000 00000000 0c 02000000 01 4c");
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    const char* reason;
  };
  // A chain of objects each nesting the next one, deeper than any real record.
  std::vector<uint8_t> deep =
      Cat({Hex("05 01000000"), Str("N"), Hex("01000000"), Str("n"), Hex("02"), Hex("02000000")});
  // Each added record reuses the class of object 1 and becomes the one member of the object before
  // it, so 41 objects end up open inside each other. The data stops there, so the depth limit has
  // to be reached before the end of the data for the expected reason to appear.
  for (int i = 0; i < 40; ++i)
    deep = Cat({deep, Hex("01"), {static_cast<uint8_t>(i + 2), 0, 0, 0}, Hex("01000000")});
  const Case cases[] = {
      {"no message end", Hex("05 01000000 01 52 00000000 02000000"), "unexpected end"},
      {"root missing", Hex("05 02000000 01 52 00000000 02000000 0b"), "root object 1"},
      {"metadata id unknown", Hex("01 01000000 05000000 0b"), "no class metadata with id 5"},
      {"null run longer than the object",
       Hex("05 01000000 01 52 02000000 01 61 01 62 02 02 02000000 0d 05 0b"), "overruns"},
      {"null run of zero", Hex("05 01000000 01 52 01000000 01 61 02 02000000 0e 00000000 0b"),
       "bad null count"},
      {"reference to nothing", Hex("05 01000000 01 52 01000000 01 61 02 02000000 09 2a000000 0b"),
       "unknown object 42"},
      {"library repeated", Hex("0c 02000000 01 4d 0b"), "library id 2 repeated"},
      {"bad binary type", Hex("05 01000000 01 52 01000000 01 61 09 02000000"), "bad binary type 9"},
      {"bad primitive type", Hex("05 01000000 01 52 01000000 01 61 00 04 02000000"), "bad primitive type 4"},
      {"nesting without end", deep, "nested too deeply"},
  };
  for (const Case& c : cases) {
    // The reason is compared as well as the failure, because a body could otherwise be refused for
    // some other mistake in its bytes and the case would still pass.
    auto doc = NrbfReader::Read(Cat({header, c.body}));
    ASSERT_FALSE(doc) << c.what;
    EXPECT_NE(doc.Error().find(c.reason), std::string::npos) << c.what << ": " << doc.Error();
  }
}

// A few bytes must not expand into an enormous document: one wide class, then many objects that reuse
// its metadata and fill every member with a single run of nulls.
TEST(NrbfReader, RefusesDocumentsThatExpandBeyondTheMemberBudget) {
  std::vector<uint8_t> bytes = Hex("00 01000000 ffffffff 01000000 00000000 0c 02000000 01 4c");
  // The count is 0xEA60, which fits in two bytes, so the upper two bytes of each count written
  // below are zero.
  const uint32_t members = 60000;
  bytes = Cat({bytes,
               Hex("03 01000000"),
               Str("W"),
               {static_cast<uint8_t>(members), static_cast<uint8_t>(members >> 8), 0, 0}});
  // One zero byte is a complete name of length zero, which keeps the wide class down to about 60
  // KB.
  for (uint32_t i = 0; i < members; ++i) bytes.push_back(0);  // empty names
  bytes = Cat(
      {bytes, Hex("02000000 0e"), {static_cast<uint8_t>(members), static_cast<uint8_t>(members >> 8), 0, 0}});
  // Eight more objects cost 14 bytes apiece but stand for 60000 members each. Together with the
  // root that makes 540000 members from a record of little more than 60 KB.
  for (int32_t id = 2; id < 10; ++id) {
    bytes = Cat({bytes,
                 Hex("01"),
                 {static_cast<uint8_t>(id), 0, 0, 0},
                 Hex("01000000 0e"),
                 {static_cast<uint8_t>(members), static_cast<uint8_t>(members >> 8), 0, 0}});
  }
  // With the end mark in place the record is complete, which leaves its expanded size as the
  // ground for refusal.
  bytes.push_back(0x0b);
  auto doc = NrbfReader::Read(bytes);
  ASSERT_FALSE(doc);
  EXPECT_NE(doc.Error().find("too many members"), std::string::npos) << doc.Error();
}

}  // namespace
}  // namespace sv
