/*
 * Turns the effects JSON into a FireEffects, from disk, from text in memory or from the copy
 * embedded in the program. All three routes end in Read, so the built-in copy passes the same
 * checks as a file. Loads begin with the defaults in place and replace them only after a read
 * without error.
 */
#include "fire/FireEffectsFile.h"

#include "fire/FireEffectsBuiltIn.h"
#include "fire/ParticleSettingsFormat.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

FireEffects Read(const ContentValue& root) {
  root.OnlyKeys({"version", "flames", "glow", "smoke", "hose", "splash", "puddle", "steam"});
  root["version"].Int(kFireEffectsVersion, kFireEffectsVersion);
  // Shared fallback for all seven entries: no entry inherits settings from another.
  const ParticleSystemSettings plain;
  FireEffects e;
  e.Flames = ReadParticleSettings(root["flames"], plain);
  e.Glow = ReadParticleSettings(root["glow"], plain);
  e.Smoke = ReadParticleSettings(root["smoke"], plain);
  e.Hose = ReadParticleSettings(root["hose"], plain);
  e.Splash = ReadParticleSettings(root["splash"], plain);
  e.Puddle = ReadParticleSettings(root["puddle"], plain);
  e.Steam = ReadParticleSettings(root["steam"], plain);
  const uint32_t fire = Layers::GetMask({"Fire"});
  // Both conditions matter: a mask that includes "Fire" has no use while collision is off. The
  // flames' test below is the reverse, so flames with collision off pass.
  if (!e.Hose.collision.enabled || (e.Hose.collision.layerMask & fire) == 0)
    root["hose"].Fail("the hose's water must collide with the \"Fire\" layer to put fires out");
  if (e.Flames.collision.enabled && (e.Flames.collision.layerMask & fire) != 0)
    root["flames"].Fail("flames must not collide with the \"Fire\" layer they burn on");
  return e;
}

/// The error of reading `text` (empty on success), with what was read in `out`.
std::string Parse(std::string_view text, std::string_view label, FireEffects& out) {
  return ReadContent(text, label, [&](const ContentValue& root) { out = Read(root); });
}

}  // namespace

const FireEffects& FireEffects::Defaults() {
  static const FireEffects builtIn = [] {
    // Goes through Parse and not ParseFireEffects, because a FireEffectsLoad fills its Effects
    // from Defaults() and would re-enter this static while it is still being initialised.
    FireEffects e;
    // The build embeds the file the tests check, so this fails only on a broken build.
    if (const std::string error = Parse(kFireEffectsBuiltIn, "built-in effects.json", e); !error.empty())
      Log::Error("fire: " + error);
    return e;
  }();
  return builtIn;
}

FireEffectsLoad ParseFireEffects(std::string_view text, std::string_view fileLabel) {
  FireEffectsLoad load;
  FireEffects read;
  load.Error = Parse(text, fileLabel, read);
  // Copied only on success, so a faulty text leaves the defaults that load was constructed with.
  if (load.Ok()) load.Effects = read;
  return load;
}

FireEffectsLoad LoadFireEffectsFile(const std::filesystem::path& file) {
  FireEffectsLoad load;
  FireEffects read;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) { read = Read(root); });
  if (load.Ok())
    load.Effects = read;
  else
    Log::Error("fire: " + load.Error + " (the built-in fire effects are used)");
  return load;
}

}  // namespace sv
