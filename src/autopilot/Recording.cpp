/*
 * Turns a run into bytes and back. Each encoder returns the bytes of one complete piece, and
 * DecodeRecording walks the same layout with a single Reader that moves forward only. The format
 * carries no field names or record lengths, so every Put must have a Get of the same width in the
 * same place, and a change to either side needs a new RecordingHeader::kVersion. Trouble in the
 * header yields no recording at all, while trouble in a later record keeps the records before it.
 */
#include "autopilot/Recording.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace sv {
namespace {

constexpr std::string_view kMagic = "SVREC";
constexpr char kFrameTag = 'F';
constexpr char kDigestTag = 'D';
// Far beyond anything a frame or a digest holds; a larger count is a damaged file, not a big one.
constexpr uint32_t kMaxChanges = 1u << 16;
// These limits are checked before the resize or read they guard, so a damaged count such as
// 0xFFFFFFFF is refused instead of asking for billions of elements.
constexpr uint32_t kMaxNames = 64;
constexpr uint32_t kMaxNameBytes = 1024;
constexpr uint32_t kMaxFields = 1024;

// Appends the value's bytes as they lie in memory, with no padding between fields. Callers spell
// out T because its width is part of the format: a size() passed without it would write a size_t.
template <class T>
void Put(std::string& out, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

void PutChange(std::string& out, const DeviceChange& c) {
  Put<uint8_t>(out, static_cast<uint8_t>(c.kind));
  // A joystick list stores only its names, each with its length in front. Device, Code and Value
  // are not written for it, so they come back as their defaults.
  if (c.kind == DeviceChange::Kind::Joysticks) {
    Put<uint32_t>(out, static_cast<uint32_t>(c.Names.size()));
    for (const std::string& name : c.Names) {
      Put<uint32_t>(out, static_cast<uint32_t>(name.size()));
      out += name;
    }
    return;
  }
  Put<int64_t>(out, c.Device);
  Put<int64_t>(out, c.Code);
  Put<float>(out, c.Value.x);
  Put<float>(out, c.Value.y);
  Put<float>(out, c.Value.z);
}

// A cursor over bytes it does not own, which must outlive it. `at` never passes the end, so the
// subtraction in the bounds checks cannot wrap round, and a failed read leaves both the cursor and
// the target as they were.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes(bytes) {}
  bool AtEnd() const { return at == bytes.size(); }
  template <class T>
  bool Get(T& value) {
    if (bytes.size() - at < sizeof(T)) return false;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
  bool Text(std::string& out, size_t size) {
    if (bytes.size() - at < size) return false;
    out.assign(bytes.substr(at, size));
    at += size;
    return true;
  }

 private:
  std::string_view bytes;
  size_t at = 0;
};

// Each reader returns an empty string on success, else what is wrong; "" with `cut` set is a short end.
bool GetChange(Reader& in, DeviceChange& c, std::string& error) {
  // False with `error` still empty means the bytes ran out; false with text in it means they were
  // there but make no sense. DecodeRecording tells the two apart by this.
  uint8_t kind = 0;
  if (!in.Get(kind)) return false;
  if (kind >= DeviceChange::kKindCount) {
    error = "an input change of unknown kind " + std::to_string(kind);
    return false;
  }
  c.kind = static_cast<DeviceChange::Kind>(kind);
  if (c.kind == DeviceChange::Kind::Joysticks) {
    uint32_t count = 0;
    if (!in.Get(count)) return false;
    if (count > kMaxNames) {
      error = "a list of " + std::to_string(count) + " game devices";
      return false;
    }
    c.Names.resize(count);
    for (std::string& name : c.Names) {
      uint32_t size = 0;
      if (!in.Get(size)) return false;
      if (size > kMaxNameBytes) {
        error = "a game device name of " + std::to_string(size) + " bytes";
        return false;
      }
      if (!in.Text(name, size)) return false;
    }
    return true;
  }
  // Same order as in PutChange: two 8-byte integers and three floats, 28 bytes after the kind. Get
  // takes its width from the member it fills, so Device and Code must be 8 bytes wide to match.
  if (!(in.Get(c.Device) && in.Get(c.Code) && in.Get(c.Value.x) && in.Get(c.Value.y) && in.Get(c.Value.z)))
    return false;
  // No device reports a NaN or an infinity; one here is damage, and it would not replay the same.
  if (!std::isfinite(c.Value.x) || !std::isfinite(c.Value.y) || !std::isfinite(c.Value.z)) {
    error = "an input change with a value that is not a number";
    return false;
  }
  return true;
}

bool GetFrame(Reader& in, InputFrame& frame, std::string& error) {
  uint32_t count = 0;
  if (!in.Get(frame.DeltaTime) || !in.Get(count)) return false;
  if (count > kMaxChanges) {
    error = "a frame of " + std::to_string(count) + " input changes";
    return false;
  }
  // Filled in place, so a failure leaves a half-read frame, which the caller drops.
  frame.Changes.resize(count);
  for (DeviceChange& c : frame.Changes)
    if (!GetChange(in, c, error)) return false;
  return true;
}

bool GetDigest(Reader& in, StateDigest& digest, std::string& error) {
  uint32_t count = 0;
  if (!in.Get(digest.Frame) || !in.Get(count)) return false;
  if (count > kMaxFields) {
    error = "a digest of " + std::to_string(count) + " values";
    return false;
  }
  digest.Values.resize(count);
  for (uint32_t& v : digest.Values)
    if (!in.Get(v)) return false;
  return true;
}

}  // namespace

std::string EncodeHeader(const RecordingHeader& h) {
  std::string out(kMagic);
  Put<uint8_t>(out, RecordingHeader::kVersion);
  Put<uint64_t>(out, h.Seed);
  Put<float>(out, h.FrameTime);
  Put<int32_t>(out, h.Width);
  Put<int32_t>(out, h.Height);
  Put<uint8_t>(out, h.Autostart ? 1 : 0);
  return out;
}

// A frame without input takes 9 bytes: the tag, 4 for the time and 4 for a count of zero.
std::string EncodeFrame(const InputFrame& frame) {
  std::string out(1, kFrameTag);
  Put<float>(out, frame.DeltaTime);
  Put<uint32_t>(out, static_cast<uint32_t>(frame.Changes.size()));
  for (const DeviceChange& c : frame.Changes) PutChange(out, c);
  return out;
}

std::string EncodeDigest(const StateDigest& digest) {
  std::string out(1, kDigestTag);
  Put<int64_t>(out, digest.Frame);
  Put<uint32_t>(out, static_cast<uint32_t>(digest.Values.size()));
  for (uint32_t v : digest.Values) Put<uint32_t>(out, v);
  return out;
}

std::optional<Recording> DecodeRecording(std::string_view bytes, std::string& error) {
  if (!bytes.starts_with(kMagic)) {
    error = "not a recording (no SVREC mark at its start)";
    return std::nullopt;
  }
  Reader in(bytes.substr(kMagic.size()));
  uint8_t version = 0, autostart = 0;
  Recording rec;
  RecordingHeader& h = rec.Header;
  if (!in.Get(version)) {
    error = "the header is cut short";
    return std::nullopt;
  }
  // Checked before anything else is read, since the layout of what follows is known for this
  // version only.
  if (version != RecordingHeader::kVersion) {
    error = "format version " + std::to_string(version) + ", this game reads " +
            std::to_string(RecordingHeader::kVersion);
    return std::nullopt;
  }
  if (!in.Get(h.Seed) || !in.Get(h.FrameTime) || !in.Get(h.Width) || !in.Get(h.Height) ||
      !in.Get(autostart)) {
    error = "the header is cut short";
    return std::nullopt;
  }
  // Read as a byte and compared, because copying a byte other than 0 or 1 straight into a bool
  // would be undefined.
  h.Autostart = autostart != 0;
  // Written as a negated range so that a NaN frame time, for which every comparison is false, is
  // refused too.
  if (!(h.FrameTime >= 0.0001f && h.FrameTime <= 1.0f) || h.Width <= 0 || h.Height <= 0 || h.Width > 16384 ||
      h.Height > 16384) {
    error = "the header holds a frame time or size the game cannot use";
    return std::nullopt;
  }
  while (!in.AtEnd()) {
    char tag = 0;
    // Cannot fail: AtEnd has just shown that at least one byte is left.
    in.Get(tag);
    std::string bad;
    bool whole = false;
    if (tag == kFrameTag) {
      InputFrame frame;
      whole = GetFrame(in, frame, bad);
      if (whole && !(frame.DeltaTime >= 0.0f && frame.DeltaTime <= 1.0f)) {
        bad = "a frame time of " + std::to_string(frame.DeltaTime) + " s";
        whole = false;
      }
      if (whole) rec.Frames.push_back(std::move(frame));
    } else if (tag == kDigestTag) {
      StateDigest digest;
      whole = GetDigest(in, digest, bad);
      // Frame numbers must rise strictly, as Replayer walks the digests forward once and would
      // pass over one that came late.
      if (whole && !rec.Digests.empty() && digest.Frame <= rec.Digests.back().Frame) {
        bad = "digests out of order";
        whole = false;
      }
      if (whole) rec.Digests.push_back(std::move(digest));
    } else {
      bad = "an unknown record";
    }
    // Reading stops here because nothing marks where the next record would start. With 120 whole
    // frames read and the file ending in the next, Truncation becomes "the file ends inside a
    // record after frame 120".
    if (!whole) {
      // Damage past the header costs only the rest of the file: what came before still replays.
      rec.Truncation = bad.empty() ? "the file ends inside a record" : bad;
      rec.Truncation += " after frame " + std::to_string(rec.Frames.size());
      break;
    }
  }
  return rec;
}

}  // namespace sv
