#pragma once
// Animates one property of its object over time. The enabled flag is the play state: an enabled
// tweener advances every frame (after its delay) and disables itself when a Once tween ends.
// The factor runs 0 → 1 playing forward and 1 → 0 in reverse; subclasses map it to their property.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sv {

class UITweener : public Behaviour {
 public:
  enum class Style { Once, Loop, PingPong };
  enum class Method { Linear, EaseIn, EaseOut, EaseInOut };

  /// Seconds for one pass; 0 or less jumps to the end at once.
  float Duration() const { return duration; }
  void SetDuration(float seconds) { duration = seconds; }
  /// Seconds to wait after starting to play before the factor moves.
  float Delay() const { return delay; }
  void SetDelay(float seconds) { delay = seconds; }
  Style GetStyle() const { return style; }
  void SetStyle(Style value) { style = value; }
  Method GetMethod() const { return method; }
  void SetMethod(Method value) { method = value; }
  /// True (the default): real frame time, so the interface animates while the game is paused.
  bool IgnoreTimeScale() const { return ignoreTimeScale; }
  void SetIgnoreTimeScale(bool value) { ignoreTimeScale = value; }

  /// 0..1 along the pass, before easing.
  float TweenFactor() const { return factor; }
  /// +1 forward, -1 reverse.
  int Direction() const { return forward ? 1 : -1; }

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  /// Sets the direction, enables the tweener and applies the current factor at once.
  void Play(bool playForward);
  /// Back to the start of the current direction (factor 0 forward, 1 reverse), applied at once; the
  /// delay will be waited again. The enabled flag is not changed.
  void ResetToBeginning();
  /// Reverses the direction and plays.
  void Toggle() { Play(!forward); }
  /// Applies a factor (0..1, clamped) to the property without changing the play state.
  void Sample(float factor, bool isFinished);

  /// Fires when a Once tween reaches its end (after the last sample).
  Event<> OnFinished;
  /// The tweener whose OnFinished is being delivered; null outside it.
  static UITweener* Current();

 protected:
  /// `value` is the eased factor (0 = from, 1 = to).
  virtual void OnUpdate(float value, bool isFinished) = 0;
  void Update() override;
  void OnEnable() override;

 private:
  float Ease(float t) const;

  float duration = 1.0f;
  float delay = 0.0f;
  Style style = Style::Once;
  Method method = Method::Linear;
  bool ignoreTimeScale = true;
  bool forward = true;
  bool started = false;  // the delay has been set up for this play
  double startTime = 0.0;
  float factor = 0.0f;
};

}  // namespace sv
