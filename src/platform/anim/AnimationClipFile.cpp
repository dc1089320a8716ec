/*
 * Parses the text of one animation clip into a shared AnimationClip, checking it while reading.
 * ParseAnimationClip hands ReadClip to ReadContent; ReadClip reads the header values first, then
 * tracks, curves and events, whose times are bounded by the clip length. Problems are reported
 * through Fail on the value at fault, and the code after a Fail relies on it not returning.
 */
#include "platform/anim/AnimationClipFile.h"

#include <algorithm>
#include <sstream>

#include "platform/content/ContentValue.h"

namespace sv {

namespace {

constexpr float kPositionLimit = 1000.0f;
constexpr float kScaleLimit = 100.0f;
constexpr float kAngleLimit = 720.0f;
constexpr float kCurveLimit = 1e6f;
constexpr size_t kMaxKeys = 100000;

// Stream formatting keeps error messages short: 0.5 prints as 0.5, where std::to_string would give
// 0.500000.
std::string Number(float value) {
  std::ostringstream s;
  s << value;
  return s.str();
}


// Reads [[time, value], ...] with strictly increasing times in [0, length].
template <class Key, class ReadValue>
std::vector<Key> ReadKeys(const ContentValue& v, float length, ReadValue readValue) {
  std::vector<Key> keys;
  for (const ContentValue& item : v.Items(1, kMaxKeys)) {
    // The bounds ask for exactly two elements, which the indexing of pair[0] and pair[1] below
    // depends on.
    std::vector<ContentValue> pair = item.Items(2, 2);
    const float time = pair[0].Float(0.0f, length);
    // Equal times are refused as well as falling ones: 0, 0.5, 0.5 fails at the third key. The
    // first key has nothing to compare with and may start later than 0.
    if (!keys.empty() && time <= keys.back().Time)
      item.Fail("key times must increase (" + Number(time) + " after " + Number(keys.back().Time) + ")");
    keys.push_back({time, readValue(pair[1])});
  }
  return keys;
}

AnimationTrack ReadTrack(const ContentValue& v, float length, const SkeletonDefinition* skeleton) {
  v.OnlyKeys({"bone", "self", "position", "rotation", "scale"});
  AnimationTrack track;
  const bool self = v.Bool("self", false);
  // Equality catches both mistakes at once: "self" true together with a "bone", and neither of the
  // two given. A track for the object itself keeps an empty Bone, which is why a named bone may
  // not be empty.
  if (self == v.Has("bone")) v.Fail("a track names a \"bone\" or is for the object itself (\"self\": true)");
  if (!self) {
    track.Bone = v["bone"].String();
    if (track.Bone.empty()) v["bone"].Fail("a bone needs a name");
    // A clip that names no skeleton passes null here, and its bone names are then accepted
    // unchecked.
    if (skeleton && !skeleton->HasBone(track.Bone))
      v["bone"].Fail("no bone " + Quoted(track.Bone) + " in the skeleton " + Quoted(skeleton->Name));
  }
  auto vec = [](float limit) { return [limit](const ContentValue& value) { return value.Vec3(limit); }; };
  if (auto keys = v.Find("position")) track.Position = ReadKeys<Vector3Key>(*keys, length, vec(kPositionLimit));
  if (auto keys = v.Find("scale")) track.Scale = ReadKeys<Vector3Key>(*keys, length, vec(kScaleLimit));
  if (auto keys = v.Find("rotation")) {
    // Angles become a quaternion at load time. It holds an orientation and not a number of turns,
    // so angles a full turn apart load as the same rotation.
    track.Rotation = ReadKeys<RotationKey>(
        *keys, length, [](const ContentValue& value) { return Quaternion::Euler(value.Vec3(kAngleLimit)); });
  }
  if (track.Channels() == 0) v.Fail("a track needs \"position\", \"rotation\" or \"scale\" keys");
  return track;
}

AnimationEvent ReadEvent(const ContentValue& v, float length, const AnimationContentRules& rules) {
  v.OnlyKeys({"time", "operation", "argument"});
  AnimationEvent event;
  event.Time = v["time"].Float(0.0f, length);
  event.Operation = v["operation"].String();
  const AnimationOperationSignature* op = rules.FindOperation(event.Operation);
  if (!op) v["operation"].Fail("unknown operation " + Quoted(event.Operation));
  event.HasArgument = v.Has("argument");
  // The argument must be present exactly when the operation takes text, so each mismatch has its
  // own message.
  if (op->TakesText && !event.HasArgument) v.Fail(Quoted(event.Operation) + " needs a text \"argument\"");
  if (!op->TakesText && event.HasArgument) v["argument"].Fail(Quoted(event.Operation) + " takes no argument");
  if (event.HasArgument) event.Argument = v["argument"].String();
  return event;
}

AnimationClip ReadClip(const ContentValue& root, std::string_view name, const AnimationContentRules& rules) {
  root.OnlyKeys({"version", "skeleton", "length", "loop", "groundSpeed", "tracks", "curves", "events"});
  // Equal lower and upper bounds accept a single version; the value itself is not needed
  // afterwards.
  root["version"].Int(kAnimationFileVersion, kAnimationFileVersion);
  AnimationClip clip;
  clip.Name = std::string(name);
  clip.Skeleton = root.String("skeleton", "");
  const SkeletonDefinition* skeleton = nullptr;
  if (!clip.Skeleton.empty()) {
    skeleton = rules.FindSkeleton(clip.Skeleton);
    if (!skeleton) root["skeleton"].Fail("unknown skeleton " + Quoted(clip.Skeleton));
  }
  // Read before the tracks, curves and events because it limits their times. The lower bound keeps
  // it above zero, which the fmod in AnimationClip::LocalTime needs, as a zero divisor would give
  // NaN.
  clip.Length = root["length"].Float(0.001f, 3600.0f);
  clip.Loop = root.Bool("loop", false);
  clip.GroundSpeed = root.Float("groundSpeed", 0.0f, 0.0f, 100.0f);
  if (auto tracks = root.Find("tracks")) {
    for (const ContentValue& v : tracks->Items()) {
      AnimationTrack track = ReadTrack(v, clip.Length, skeleton);
      // Looked up before the track is added, so a match means an earlier one. The empty name goes
      // through the same test, which limits the object itself to one track.
      if (clip.FindTrack(track.Bone) >= 0)
        v.Fail(track.Bone.empty() ? "a second track for the object itself" : "a second track for " + Quoted(track.Bone));
      clip.Tracks.push_back(std::move(track));
    }
  }
  if (auto curves = root.Find("curves")) {
    for (const ContentValue& v : curves->Items()) {
      v.OnlyKeys({"name", "keys"});
      FloatCurve curve{v["name"].String(), {}};
      if (curve.Name.empty()) v["name"].Fail("a curve needs a name");
      if (clip.FindCurve(curve.Name)) v["name"].Fail("a second curve named " + Quoted(curve.Name));
      curve.Keys = ReadKeys<FloatKey>(v["keys"], clip.Length,
                                      [](const ContentValue& value) { return value.Float(-kCurveLimit, kCurveLimit); });
      clip.Curves.push_back(std::move(curve));
    }
  }
  if (auto events = root.Find("events")) {
    for (const ContentValue& v : events->Items()) clip.Events.push_back(ReadEvent(v, clip.Length, rules));
    // Files may list events in any order. The stable sort keeps file order among equal times: A at
    // 0.5, B at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(clip.Events.begin(), clip.Events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
  }
  return clip;
}

}  // namespace

AnimationClipLoad ParseAnimationClip(std::string_view text, std::string_view fileLabel, std::string_view name,
                                     const AnimationContentRules& rules) {
  AnimationClipLoad load;
  AnimationClip clip;
  // The callback fills the local clip, which may be left half read when an error stops it. It is
  // moved into load.Clip after the check for success, so a partial clip does not reach the caller.
  load.Error = ReadContent(text, fileLabel, [&](const ContentValue& root) { clip = ReadClip(root, name, rules); });
  if (load.Ok()) load.Clip = std::make_shared<AnimationClip>(std::move(clip));
  return load;
}

}  // namespace sv
