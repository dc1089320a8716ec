#pragma once
// Footsteps of the player on foot: one at the low point of every head-bob cycle (about 2.3 a second at
// full pace), played at the head, in the sound of what the player stands on and as loud as the walk is
// brisk, with a little pitch spread so no two steps sound alike.

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class AudioClip;
class AudioSourceComponent;
class PlayerHandler;
class SoundSynth;

class PlayerFootsteps : public Behaviour {
 public:
  /// What the ground sounds like, by the layer of what the height ray stands on: "Terrain" is grass,
  /// "Interior" the floors of buildings; anything else is hard paving.
  enum class Surface : int { Hard = 0, Grass = 1, Floor = 2 };
  static constexpr int SurfaceCount = 3;
  static Surface SurfaceOfLayer(int layer);
  /// The synthesised clip of a surface ("FootstepHard" ...).
  static std::string_view ClipName(Surface surface);

  /// After the walker's own step, so the bob it reads is this step's.
  static constexpr int ExecutionOrderValue = 10;

  /// The walker whose bob sets the pace (scene).
  Ref<PlayerHandler> Player;
  /// Plays the steps; on the head, so they sound where the player hears (scene).
  Ref<AudioSourceComponent> Source;
  /// Loudest step, 0..1, at full pace.
  float Volume = 0.55f;

  /// Takes the four clips from `synth`.
  void LoadClips(SoundSynth& synth);
  /// Steps taken so far (one per footfall, heard or not).
  int StepCount() const { return steps; }
  /// The surface of the last step.
  Surface LastSurface() const { return lastSurface; }

 protected:
  int ExecutionOrder() const override { return ExecutionOrderValue; }
  void FixedUpdate() override;

 private:
  void Step(const PlayerHandler& player);

  std::array<std::shared_ptr<const AudioClip>, SurfaceCount> clips;
  bool wasRising = true;
  int steps = 0;
  Surface lastSurface = Surface::Hard;
};

}  // namespace sv
