#pragma once
// One particle system's settings as a content object. Every key may be left out and keeps the
// value given as the defaults:
//
//   { "duration": 5, "looping": true, "playOnAwake": true,
//     "lifetime": [0.6, 1.0], "speed": [1.5, 3], "size": 1.2,          // a number, or [min, max]
//     "color": "FF8C26E6", "endTint": "FF4D1A00",                       // RRGGBB or RRGGBBAA
//     "sizeOverLifetime": [[0, 1], [1, 0.3]], "gravity": -0.15,         // curves: [time 0..1, value]
//     "space": "world", "inheritVelocity": 0, "maxParticles": 200,      // space: world or local
//     "rate": 60, "rateCurve": [[0, 1], [1, 1]],
//     "shape": "cone", "direction": [0, 1, 0], "coneAngle": 15, "radius": 0.8,   // cone or sphere
//     "blend": "additive",                                              // alpha or additive
//     "collision": { "layers": ["Player"], "hitTriggers": false, "radius": 0, "bounce": 0,
//                    "dampen": 0, "lifetimeLoss": 1, "minKillSpeed": 0, "maxQueries": 32,
//                    "messages": true } }                               // present: collisions on

#include "platform/particles/ParticleSystemSettings.h"

namespace sv {

class ContentValue;

/// Reads `value` over `defaults`; throws a ContentError naming the place of the first fault
/// (an unknown key or layer, a value out of range, a range whose least is above its most).
ParticleSystemSettings ReadParticleSettings(const ContentValue& value, const ParticleSystemSettings& defaults);

}  // namespace sv
