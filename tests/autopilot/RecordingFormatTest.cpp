// The recording format: every kind of change comes back as written, and damaged files are refused
// or kept up to the damage.

#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/Recording.h"

namespace sv {
namespace {

// Holds one change of every kind, so a kind added to DeviceChange enters the round trip without an
// edit here. The values are awkward on purpose: the lowest 64-bit device numbers, a tiny float, an
// empty joystick name and a second frame with no changes.
Recording Sample() {
  Recording r;
  r.Header = {42, 0.0125f, 1920, 1080, true};
  using K = DeviceChange::Kind;
  InputFrame a{0.02f, {}};
  for (int kind = 0; kind < DeviceChange::kKindCount; ++kind) {
    DeviceChange c;
    c.kind = static_cast<K>(kind);
    c.Device = INT64_MIN + kind;
    c.Code = 7 + kind;
    c.Value = {0.1f * kind, -2.5f, 1e-9f};
    if (c.kind == K::Joysticks) c = DeviceChange{K::Joysticks, 0, 0, {}, {"Pad One", ""}};
    a.Changes.push_back(c);
  }
  r.Frames = {a, InputFrame{0.05f, {}}};
  r.Digests = {StateDigest{2, {1, 0xffffffffu, 3}}};
  return r;
}

// The digest sits between the two frames, so the decoder has to sort mixed records into its two
// lists.
std::string Bytes(const Recording& r) {
  std::string out = EncodeHeader(r.Header);
  out += EncodeFrame(r.Frames[0]);
  out += EncodeDigest(r.Digests[0]);
  out += EncodeFrame(r.Frames[1]);
  return out;
}

TEST(RecordingFormat, EveryChangeComesBackAsWritten) {
  const Recording sample = Sample();
  std::string error;
  const auto back = DecodeRecording(Bytes(sample), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Header, sample.Header);
  EXPECT_EQ(back->Frames, sample.Frames);
  EXPECT_EQ(back->Digests, sample.Digests);
  EXPECT_EQ(back->Truncation, "");
}

TEST(RecordingFormat, AFileThatIsNotARecordingOfThisVersionIsRefused) {
  const std::string good = Bytes(Sample());
  std::string wrongVersion = good;
  wrongVersion[5] = 9;
  std::string zeroFrameTime = good;
  // The frame time starts at byte 14, after the 5-byte mark, one version byte and the 8-byte seed.
  // Four zero bytes read as 0.0f, which is refused as a frame time.
  zeroFrameTime.replace(14, 4, std::string(4, '\0'));
  const struct {
    std::string bytes;
    std::string says;
  } cases[] = {
      {"", "no SVREC mark"},
      {"{\"seed\": 1}", "no SVREC mark"},
      {good.substr(0, 5), "header is cut short"},
      {good.substr(0, 12), "header is cut short"},
      {wrongVersion, "format version 9, this game reads 1"},
      {zeroFrameTime, "frame time or size"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeRecording(c.bytes, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(RecordingFormat, DamageAfterTheHeaderKeepsTheRecordsBeforeIt) {
  const Recording sample = Sample();
  const std::string header = EncodeHeader(sample.Header);
  const std::string first = EncodeFrame(sample.Frames[0]);
  std::string hugeCount = EncodeFrame(sample.Frames[1]);
  // A frame record has one tag byte and a 4-byte time before its change count, so the count starts
  // at byte 5. The bytes FF FF FF 7F, lowest first, make 2147483647.
  hugeCount.replace(5, 4, std::string("\xff\xff\xff\x7f", 4));
  std::string badKind = EncodeFrame(sample.Frames[0]);
  // The first change begins at byte 9, after the count, with its kind. kKindCount is one past the
  // last valid kind.
  badKind[9] = static_cast<char>(DeviceChange::kKindCount);
  InputFrame nan{0.02f, {DeviceChange{DeviceChange::Kind::PadAxis, 0, 0, {std::nanf(""), 0, 0}, {}}}};
  const struct {
    std::string tail;
    std::string says;
  } cases[] = {
      {first.substr(0, first.size() - 3), "ends inside a record after frame 1"},
      {EncodeFrame(nan), "not a number after frame 1"},
      {"X", "an unknown record after frame 1"},
      {hugeCount, "2147483647 input changes after frame 1"},
      {badKind, "unknown kind"},
      {EncodeDigest({5, {1}}) + EncodeDigest({5, {1}}), "digests out of order"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Unlike a bad header, damage here still yields a recording. Truncation tells what stopped the
    // reading, and the damaged frame is dropped whole, which leaves just the first one.
    const auto r = DecodeRecording(header + first + c.tail, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->Frames.size(), 1u) << c.says;
    EXPECT_EQ(r->Frames[0], sample.Frames[0]);
    EXPECT_NE(r->Truncation.find(c.says), std::string::npos) << r->Truncation;
  }
}

}  // namespace
}  // namespace sv
