/*
 * Reads a content object into particle settings by copying the defaults and overwriting only what
 * the content names. Small readers handle ranges, colours, curves, named choices and layer lists,
 * and each reports a fault on the value that caused it. The nested collision object has its own
 * key list and reader. A new setting needs both an entry in the matching OnlyKeys list and a line
 * that reads it.
 */
#include "fire/ParticleSettingsFormat.h"

#include <string>
#include <utility>

#include "platform/content/ContentValue.h"
#include "platform/core/Layers.h"
#include "platform/math/Color.h"

namespace sv {

namespace {

using Settings = ParticleSystemSettings;

/// A number, or [least, most], into `lo` and `hi`.
void ReadRange(const ContentValue& v, std::string_view key, float min, float max, float& lo, float& hi) {
  const std::optional<ContentValue> found = v.Find(key);
  // A missing or null key leaves lo and hi as the caller passed them, which here means the
  // defaults already copied into the settings.
  if (!found || found->IsNull()) return;
  if (!found->IsArray()) {
    // A single number sets both ends, so "size": 1.2 becomes the range 1.2 to 1.2 and leaves
    // nothing of the default range.
    lo = hi = found->Float(min, max);
    return;
  }
  const std::vector<ContentValue> pair = found->Items(2, 2);
  lo = pair[0].Float(min, max);
  hi = pair[1].Float(min, max);
  // Each end can be within limits and the pair still be wrong: a speed of [3, 1.5] passes both
  // reads and fails here. The ends are already overwritten by then, but they belong to a local
  // copy that the throw discards.
  if (lo > hi) found->Fail("the least value is above the most");
}

Color ReadColor(const ContentValue& v) {
  const std::string text = v.String();
  Color color;
  // The length is checked first, so a short form such as "F80" is refused whatever the parser
  // would make of it.
  if ((text.size() != 6 && text.size() != 8) || !Color::TryParseHex(text, color))
    v.Fail("a colour is written RRGGBB or RRGGBBAA in hexadecimal digits, not \"" + text + "\"");
  return color;
}

ParticleCurve ReadCurve(const ContentValue& v) {
  ParticleCurve curve;
  for (const ContentValue& key : v.Items(1, 32)) {
    const std::vector<ContentValue> pair = key.Items(2, 2);
    // Time is a share from 0 to 1, not seconds. The finished curve replaces the default one whole;
    // keys from the two are not merged.
    curve.AddKey(pair[0].Float(0.0f, 1.0f), pair[1].Float(-1000.0f, 1000.0f));
  }
  return curve;
}

/// The value paired with the name `v` holds.
template <class T, size_t N>
T ReadChoice(const ContentValue& v, const std::pair<const char*, T> (&choices)[N]) {
  const std::string text = v.String();
  for (const auto& [name, value] : choices)
    if (text == name) return value;
  // Reached only when no name matched. The message lists the accepted names, for example "alpha,
  // additive", and since Fail throws, no value has to be returned after it.
  std::string known;
  for (const auto& choice : choices) known += (known.empty() ? "" : ", ") + std::string(choice.first);
  v.Fail("\"" + text + "\" is none of " + known);
}

uint32_t ReadLayers(const ContentValue& v) {
  // Starting from zero makes the content's list replace the default mask instead of adding to it.
  uint32_t mask = 0;
  for (const ContentValue& item : v.Items(1, Layers::Count)) {
    const std::string name = item.String();
    const int layer = Layers::NameToLayer(name);
    // An unknown name gives a negative index, which must be stopped here because shifting by a
    // negative count is undefined.
    if (layer < 0) item.Fail("no layer is called \"" + name + "\"");
    // Layers 3 and 5 give 8 | 32 = 40. Naming a layer twice sets the same bit again and changes
    // nothing.
    mask |= 1u << layer;
  }
  return mask;
}

void ReadCollision(const ContentValue& v, Settings::Collision& c) {
  v.OnlyKeys({"layers", "hitTriggers", "radius", "bounce", "dampen", "lifetimeLoss", "minKillSpeed", "maxQueries",
              "messages"});
  // The object's presence is the switch: even an empty one turns collisions on with the default
  // values. No key turns them off, so defaults with collisions enabled stay enabled.
  c.enabled = true;
  if (auto layers = v.Find("layers")) c.layerMask = ReadLayers(*layers);
  c.hitTriggers = v.Bool("hitTriggers", c.hitTriggers);
  c.radius = v.Float("radius", c.radius, 0.0f, 10.0f);
  c.bounce = v.Float("bounce", c.bounce, 0.0f, 1.0f);
  c.dampen = v.Float("dampen", c.dampen, 0.0f, 1.0f);
  c.lifetimeLoss = v.Float("lifetimeLoss", c.lifetimeLoss, 0.0f, 1.0f);
  c.minKillSpeed = v.Float("minKillSpeed", c.minKillSpeed, 0.0f, 1000.0f);
  c.maxQueriesPerFrame = v.Int("maxQueries", c.maxQueriesPerFrame, 0, 100000);
  c.sendCollisionMessages = v.Bool("messages", c.sendCollisionMessages);
}

// In these tables the first half is the word content must write. ReadChoice compares it exactly,
// so "World" is refused.
constexpr std::pair<const char*, Settings::SimulationSpace> kSpaces[] = {{"world", Settings::SimulationSpace::World},
                                                                         {"local", Settings::SimulationSpace::Local}};
constexpr std::pair<const char*, Settings::ShapeType> kShapes[] = {{"cone", Settings::ShapeType::Cone},
                                                                   {"sphere", Settings::ShapeType::Sphere}};
constexpr std::pair<const char*, Settings::BlendMode> kBlends[] = {{"alpha", Settings::BlendMode::Alpha},
                                                                   {"additive", Settings::BlendMode::Additive}};

}  // namespace

ParticleSystemSettings ReadParticleSettings(const ContentValue& v, const ParticleSystemSettings& defaults) {
  // Checked before anything is read, so a misspelt key is reported instead of passing for an
  // absent one and quietly leaving the default.
  v.OnlyKeys({"duration", "looping", "playOnAwake", "lifetime", "speed", "size", "color", "endTint",
              "sizeOverLifetime", "gravity", "space", "inheritVelocity", "maxParticles", "rate", "rateCurve", "shape",
              "direction", "coneAngle", "radius", "blend", "collision"});
  Settings s = defaults;
  s.duration = v.Float("duration", s.duration, 0.01f, 3600.0f);
  s.looping = v.Bool("looping", s.looping);
  s.playOnAwake = v.Bool("playOnAwake", s.playOnAwake);
  ReadRange(v, "lifetime", 0.01f, 600.0f, s.startLifetimeMin, s.startLifetimeMax);
  ReadRange(v, "speed", 0.0f, 1000.0f, s.startSpeedMin, s.startSpeedMax);
  ReadRange(v, "size", 0.0f, 100.0f, s.startSizeMin, s.startSizeMax);
  if (auto color = v.Find("color")) s.startColor = ReadColor(*color);
  if (auto tint = v.Find("endTint")) s.endColorTint = ReadColor(*tint);
  if (auto curve = v.Find("sizeOverLifetime")) s.sizeOverLifetime = ReadCurve(*curve);
  s.gravityModifier = v.Float("gravity", s.gravityModifier, -10.0f, 10.0f);
  if (auto space = v.Find("space")) s.simulationSpace = ReadChoice(*space, kSpaces);
  s.inheritVelocity = v.Float("inheritVelocity", s.inheritVelocity, 0.0f, 1.0f);
  s.maxParticles = v.Int("maxParticles", s.maxParticles, 0, 100000);
  s.emissionRate = v.Float("rate", s.emissionRate, 0.0f, 100000.0f);
  if (auto curve = v.Find("rateCurve")) s.emissionRateCurve = ReadCurve(*curve);
  if (auto shape = v.Find("shape")) s.shape = ReadChoice(*shape, kShapes);
  if (auto direction = v.Find("direction")) {
    s.direction = direction->Vec3(1000.0f);
    // The limit is on the squared length, so it refuses vectors shorter than 0.0001, not just
    // exact zero: [0, 0, 0.00005] squares to 2.5e-9 and fails.
    if (s.direction.SqrMagnitude() < 1e-8f) direction->Fail("a direction cannot be zero");
  }
  s.coneAngle = v.Float("coneAngle", s.coneAngle, 0.0f, 180.0f);
  s.radius = v.Float("radius", s.radius, 0.0f, 100.0f);
  if (auto blend = v.Find("blend")) s.blend = ReadChoice(*blend, kBlends);
  // s.collision already holds the defaults, so keys left out of the nested object keep them.
  if (auto collision = v.Find("collision")) ReadCollision(*collision, s.collision);
  return s;
}

}  // namespace sv
