#pragma once
// The fire effects as a content file, content/fire/effects.json:
//
//   { "version": 1, "flames": {...}, "glow": {...}, "smoke": {...}, "hose": {...},
//     "splash": {...}, "puddle": {...}, "steam": {...} }
//
// each entry a particle system as ParticleSettingsFormat reads it (what an entry leaves out keeps
// the particle system's own default). All seven must be there; the hose must collide with the
// "Fire" layer (or it puts nothing out) and the flames must not (or they would burn themselves).

#include <filesystem>
#include <string>
#include <string_view>

#include "fire/FireEffects.h"

namespace sv {

inline constexpr int kFireEffectsVersion = 1;

struct FireEffectsLoad {
  /// What was read, or FireEffects::Defaults() when the file is faulty.
  FireEffects Effects = FireEffects::Defaults();
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks the file; on a fault logs the one error line and gives the defaults.
FireEffectsLoad LoadFireEffectsFile(const std::filesystem::path& file);
/// The same check on text already read; logs nothing.
FireEffectsLoad ParseFireEffects(std::string_view text, std::string_view fileLabel);

}  // namespace sv
