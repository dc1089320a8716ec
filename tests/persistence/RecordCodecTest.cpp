/*
 * Checks the record codec against byte streams and stored texts held fixed here, then by sending
 * records through all its layers and back. Writing goes from record to serialised bytes, zero
 * padding, Base64 and stored text; StoredText and FromStored join those steps, so the round-trip
 * tests take the whole path both ways. Hand-built bytes also give the reader layouts that differ
 * from the writer's own, such as a renamed member or an enum held by reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "persistence/GoldenStoredText.h"
#include "persistence/RecordCodec.h"
#include "platform/serialization/Base64.h"
#include "platform/serialization/NrbfBytes.h"

namespace sv {
namespace {

using test::Cat;
using test::Hex;
using test::Str;

// The progress record as the .NET formatter writes a class of nineteen primitive fields, by hand.
std::vector<uint8_t> HandWrittenDefaultAnalytics() {
  // The order of the names is also the order of the type codes and values below, so a field added
  // or moved here needs the same change in all three rows.
  const char* names[] = {"TotalPlays",
                         "TotalPlayTime",
                         "TotalLaunches",
                         "TotalCompleted",
                         "TotalFailed",
                         "TotalSkipped",
                         "TotalRetries",
                         "LastSelectedVehicleID",
                         "TotalLevelsUnlocked",
                         "TotalJobsCompleted",
                         "TotalJobsFailed",
                         "MileageVehicle0",
                         "MileageVehicle1",
                         "MileageVehicle2",
                         "MileageVehicle3",
                         "HasSeenIntroTutorial",
                         "HasSelectedControls",
                         "PreviousMissionCompleted",
                         "MissionsCompletedInRow"};
  // 0c opens the library record with id 2, which the 02000000 after the type codes refers back to.
  // 05 opens the class record with object id 1, the root named in the header, and 13000000 is the
  // member count, little-endian 0x13 = 19.
  std::vector<uint8_t> bytes = Cat({Hex("00 01000000 ffffffff 01000000 00000000 0c 02000000"),
                                    Str("Sirenvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
                                    Hex("05 01000000"), Str("AnalyticsStore"), Hex("13000000")});
  for (const char* name : names) bytes = Cat({bytes, Str(name)});
  // Values are packed without separators: eight four-byte zeros, TotalLevelsUnlocked, two job
  // counters, four mileages, three one-byte booleans and the last counter. The closing 0b is the
  // end-of-message record, not the Single code of the type row.
  return Cat({bytes,
              Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),  // all Primitive
              Hex("08 0b 08 08 08 08 08 08 08 08 08 0b 0b 0b 0b 01 01 01 08"),  // Int32/Single/Boolean
              Hex("02000000"), Hex("00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"),
              Hex("01000000"),  // TotalLevelsUnlocked
              Hex("00000000 00000000 00000000 00000000 00000000 00000000 00 00 00 00000000 0b")});
}

TEST(RecordCodec, SerialisesBothDefaultRecordsAsTheDotNetFormatterWould) {
  auto settings = RecordCodec::Serialize(SettingsStore{});
  ASSERT_TRUE(settings) << settings.Error();
  // 00004842 is the little-endian float 0x42480000, which is 50.
  EXPECT_EQ(settings.Value(), test::HandWrittenSettings(1, 1, 1, 0, 1, "00004842"));
  auto analytics = RecordCodec::Serialize(AnalyticsStore{});
  ASSERT_TRUE(analytics) << analytics.Error();
  EXPECT_EQ(analytics.Value(), HandWrittenDefaultAnalytics());
}

TEST(RecordCodec, PadsLikeAGrowingMemoryBuffer) {
  // The capacity starts at 256 for non-empty content and doubles until the content fits; empty
  // content stays empty. 315 and 543 are the serialised sizes of the two records, so settings fill
  // 512 bytes and progress 1024.
  const std::pair<size_t, size_t> cases[] = {{0, 0},     {1, 256},    {256, 256},   {257, 512},
                                             {315, 512}, {543, 1024}, {1025, 2048}, {4096, 4096}};
  for (const auto& [size, capacity] : cases) {
    auto padded = RecordCodec::PadToBufferCapacity(std::vector<uint8_t>(size, 7));
    ASSERT_EQ(padded.size(), capacity) << size;
    for (size_t i = size; i < capacity; ++i) ASSERT_EQ(padded[i], 0) << size << " at " << i;
  }
}

// Takes a record through the whole write path. Settings, for example, go from 315 bytes to 512
// padded ones and then to 684 Base64 characters, which are scrambled and escaped.
template <class Record>
std::string StoredText(const Record& record) {
  auto bytes = RecordCodec::Serialize(record);
  return RecordCodec::ToStoredText(Base64::Encode(RecordCodec::PadToBufferCapacity(bytes.Value())));
}

// Undoes StoredText and hands on the error when Base64 decoding fails. The decoded bytes still
// carry the padding zeros, so Deserialize has to stop at the end of the record.
template <class Record>
Expected<Record> FromStored(std::string_view stored) {
  auto bytes = RecordCodec::DecodeBase64(RecordCodec::FromStoredText(stored));
  if (!bytes) return Expected<Record>::Failure(bytes.Error());
  return RecordCodec::Deserialize<Record>(bytes.Value());
}

// A golden value: a change of key, scramble, escape, padding or layout shows here first.
TEST(RecordCodec, DefaultRecordsHaveTheirFixedStoredTexts) {
  // Both directions are pinned because a round trip alone would still pass if writer and reader
  // changed in the same way, leaving records already stored unreadable.
  EXPECT_EQ(StoredText(SettingsStore{}), test::kDefaultSettingsStoredText);
  EXPECT_EQ(StoredText(AnalyticsStore{}), test::kDefaultAnalyticsStoredText);
  EXPECT_EQ(FromStored<SettingsStore>(test::kDefaultSettingsStoredText).Value(), SettingsStore{});
  EXPECT_EQ(FromStored<AnalyticsStore>(test::kDefaultAnalyticsStoredText).Value(), AnalyticsStore{});
}

TEST(RecordCodec, RoundTripsSettingsFieldByField) {
  SettingsStore a;
  a.RotationSensitivity = 37.5f;
  SettingsStore b(false, false, ControlMethods::Tilt);
  b.HeartrateSoundEnabled = false;
  b.IsRightHanded = false;
  b.RotationSensitivity = -0.0f;
  SettingsStore c;
  c.ControlMethod = static_cast<ControlMethods>(7);  // unknown values survive as stored
  c.RotationSensitivity = std::numeric_limits<float>::denorm_min();
  for (const SettingsStore& record : {a, b, c}) {
    auto back = FromStored<SettingsStore>(StoredText(record));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), record);
    // -0.0f == 0.0f holds, so comparing the values cannot reveal a lost sign bit.
    EXPECT_EQ(std::signbit(back.Value().RotationSensitivity), std::signbit(record.RotationSensitivity));
  }
}

TEST(RecordCodec, RoundTripsProgressWithNegativeAndExtremeCounters) {
  AnalyticsStore a;
  a.TotalPlays = -1;
  a.TotalPlayTime = 12345.678f;
  a.TotalLaunches = std::numeric_limits<int32_t>::min();
  a.TotalCompleted = std::numeric_limits<int32_t>::max();
  a.TotalFailed = -42;
  a.TotalSkipped = 3;
  a.TotalRetries = -7;
  a.LastSelectedVehicleID = 2;
  a.TotalLevelsUnlocked = -1;
  a.TotalJobsCompleted = 99;
  a.TotalJobsFailed = -99;
  a.MileageVehicle0 = 0.1f;
  a.MileageVehicle1 = -3.5f;
  a.MileageVehicle2 = std::numeric_limits<float>::max();
  a.MileageVehicle3 = std::numeric_limits<float>::infinity();
  a.HasSeenIntroTutorial = true;
  a.PreviousMissionCompleted = true;
  a.MissionsCompletedInRow = -5;
  auto back = FromStored<AnalyticsStore>(StoredText(a));
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value(), a);
}

TEST(RecordCodec, RefusesObjectsThatAreNotTheRecordAsked) {
  const auto analytics = RecordCodec::Serialize(AnalyticsStore{}).Value();
  auto wrongClass = RecordCodec::Deserialize<SettingsStore>(analytics);
  ASSERT_FALSE(wrongClass);
  EXPECT_NE(wrongClass.Error().find("'AnalyticsStore', not a 'SettingsStore'"), std::string::npos);

  // The settings layout with one member renamed, and with the float typed as a Double.
  auto renamed = test::HandWrittenSettings(1, 1, 1, 0, 1, "00004842");
  // Index 111 follows from the layout: 17 header bytes, 5 + 65 for the library record, 5 + 14 for
  // the class id and name and 4 for the member count make 110, and one length byte precedes the S.
  renamed[111] = 'X';  // SoundEnabled -> XoundEnabled
  auto missing = RecordCodec::Deserialize<SettingsStore>(renamed);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("'SoundEnabled' is missing"), std::string::npos) << missing.Error();

  // The value is widened to eight bytes, 50.0 as a Double, to match the new type code. The stream
  // stays well formed, so the refusal comes from the field's type and not from misaligned bytes.
  auto doubled = test::HandWrittenSettings(1, 1, 1, 0, 1, "0000000000004940");
  doubled[247] = 0x06;  // RotationSensitivity: Single -> Double
  auto wrongType = RecordCodec::Deserialize<SettingsStore>(doubled);
  ASSERT_FALSE(wrongType);
  EXPECT_NE(wrongType.Error().find("'RotationSensitivity' is not a Single"), std::string::npos)
      << wrongType.Error();
}

// A writer may also put the enum value after the root and reference it, as it does for boxed values.
TEST(RecordCodec, ReadsAnEnumValueWrittenAfterTheRootByReference) {
  // Type 02, Object, needs no further type information, so five primitive codes follow for six
  // members. Among the values, 09 03000000 points forward to object 3, written after the root,
  // whose value__ of 1 is Tilt. The reader meets the reference before its target and must resolve
  // it later.
  const auto bytes = Cat({
      Hex("00 01000000 ffffffff 01000000 00000000 0c 02000000"),
      Str("Sirenvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
      Hex("05 01000000"),
      Str("SettingsStore"),
      Hex("06000000"),
      Str("SoundEnabled"),
      Str("MusicEnabled"),
      Str("HeartrateSoundEnabled"),
      Str("ControlMethod"),
      Str("IsRightHanded"),
      Str("RotationSensitivity"),
      Hex("00 00 00 02 00 00 01 01 01 01 0b 02000000"),  // ControlMethod typed as Object
      Hex("01 00 01"),
      Hex("09 03000000"),
      Hex("00 00002042"),
      Hex("05 03000000"),
      Str("GameManager+ControlMethods"),
      Hex("01000000"),
      Str("value__"),
      Hex("00 08 02000000 01000000"),
      Hex("0b"),
  });
  auto read = RecordCodec::Deserialize<SettingsStore>(bytes);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value().ControlMethod, ControlMethods::Tilt);
  EXPECT_FALSE(read.Value().MusicEnabled);
  EXPECT_FALSE(read.Value().IsRightHanded);
  EXPECT_EQ(read.Value().RotationSensitivity, 40.0f);
}

TEST(RecordCodec, ReadsRecordsWithoutBufferPaddingAndWithSpareZeros) {
  const auto bytes = RecordCodec::Serialize(SettingsStore(false, true, ControlMethods::Tilt)).Value();
  // The record is 315 bytes, so 197 zeros reproduce the normal padding to 512, while 5000 goes far
  // past it. With 0 the Base64 has no trailing =, since 315 is divisible by 3.
  for (size_t zeros : {0u, 2u, 197u, 5000u}) {
    auto padded = bytes;
    padded.resize(bytes.size() + zeros, 0);
    auto stored = RecordCodec::ToStoredText(Base64::Encode(padded));
    auto back = FromStored<SettingsStore>(stored);
    ASSERT_TRUE(back) << zeros << ": " << back.Error();
    EXPECT_EQ(back.Value().ControlMethod, ControlMethods::Tilt);
  }
}

}  // namespace
}  // namespace sv
