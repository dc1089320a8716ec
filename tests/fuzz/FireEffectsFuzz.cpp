// Any text as the fire effects file: the reader gives an error line or settings that keep the
// file's rules, never crashes; a rejected file leaves the built-in effects in place.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fire/FireEffectsFile.h"
#include "platform/core/Layers.h"

namespace {

bool InOrder(float lo, float hi) { return lo <= hi; }

bool Sane(const sv::ParticleSystemSettings& s) {
  return InOrder(s.startLifetimeMin, s.startLifetimeMax) && s.startLifetimeMin > 0.0f &&
         InOrder(s.startSpeedMin, s.startSpeedMax) && InOrder(s.startSizeMin, s.startSizeMax) &&
         s.emissionRate >= 0.0f && s.maxParticles >= 0 && s.maxParticles <= 100000 &&
         s.direction.SqrMagnitude() > 0.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sv::FireEffectsLoad load = sv::ParseFireEffects(text, "fuzz");
  const sv::FireEffects& e = load.Effects;
  for (const sv::ParticleSystemSettings* s : {&e.Flames, &e.Glow, &e.Smoke, &e.Hose, &e.Splash, &e.Puddle, &e.Steam})
    if (!Sane(*s)) __builtin_trap();
  if ((e.Hose.collision.layerMask & sv::Layers::GetMask({"Fire"})) == 0) __builtin_trap();
  return 0;
}
