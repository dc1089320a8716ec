#pragma once
// The menu's attract mode: left alone on the menu for a minute, the game plays itself with the
// autopilot on an input device of its own, until the player presses a key, clicks, touches or moves a
// pad; then the level is left and the menu is back, as the player left it. The demo plays on a copy
// of the player's settings and progress, so nothing it does is kept.

#include <memory>

namespace sv {

class Autopilot;
class InputDevice;
class PrefsStore;
class Scene;
class ScriptedInput;

class DemoMode {
 public:
  /// Seconds on the menu without input before the demo starts.
  static constexpr float IdleSeconds = 60.0f;

  /// `player`: the device the player's input comes from (it stays the current one until the demo).
  explicit DemoMode(InputDevice& player);
  ~DemoMode();

  /// Before each frame of `deltaTime` seconds: while the demo plays, reads the player's device (any
  /// input ends the demo) and gives the autopilot its turn.
  void BeforeFrame(Scene& scene, float deltaTime);
  /// After each frame: counts the time the menu has been left alone.
  void AfterFrame(float deltaTime);

  bool IsPlaying() const { return autopilot != nullptr; }

 private:
  void Start();
  void Stop(Scene& scene);

  InputDevice& player;
  float idle = 0.0f;
  std::unique_ptr<ScriptedInput> pilotInput;
  std::unique_ptr<Autopilot> autopilot;
  std::unique_ptr<PrefsStore> demoPrefs;
  PrefsStore* playerPrefs = nullptr;
};

/// Any key, pad button or stick, finger, click or wheel in the device's current frame.
bool AnyPlayerInput(const InputDevice& device);

}  // namespace sv
