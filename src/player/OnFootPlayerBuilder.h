#pragma once
// Builds the player on foot: "Player" (its PlayerHandler; position the eyes, rotation the view) with a
// "Head" the walking camera follows, an upright "Body" capsule for the mission triggers, the "Stretcher"
// and "DetCollider" carriers that are held level, the first-person arms and tools under the head, and
// the footsteps. It starts inactive: the game begins at the wheel.

#include "people/FigureBuilder.h"
#include "player/FirstPersonTools.h"

namespace sv {

class GameObject;
class PeopleLibrary;
class PlayerFootsteps;
class PlayerHandler;
class Rigidbody;
class Scene;
class SoundSynth;
class Transform;

struct OnFootPlayer {
  GameObject* Root = nullptr;
  PlayerHandler* Handler = nullptr;
  Transform* Head = nullptr;
  Rigidbody* Body = nullptr;
  /// Root null when built without people.
  Figure Arms;
  FirstPersonTools Tools;
  PlayerFootsteps* Footsteps = nullptr;
};

/// Metres: the body capsule's radius and height (its top at the eyes).
inline constexpr float kPlayerBodyRadius = 0.3f;
inline constexpr float kPlayerBodyHeight = 1.45f;

/// Builds the walker at the scene root on the "Player" layer. Without `people` it has no arms, tools or
/// animations; without `synth` its footsteps are silent. Call while building the scene.
OnFootPlayer BuildOnFootPlayer(Scene& scene, const PeopleLibrary* people, SoundSynth* synth);

}  // namespace sv
