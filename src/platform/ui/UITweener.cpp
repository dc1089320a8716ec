/*
 * Moves a factor between 0 and 1 by frame time, eases it and hands it to the subclass through
 * OnUpdate. Play and ResetToBeginning apply a sample at once, while Update does the timed steps,
 * wraps or reverses the factor by style, and ends a Once tween.
 */
#include "platform/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace sv {
namespace {
UITweener* current = nullptr;
}

UITweener* UITweener::Current() { return current; }

void UITweener::OnEnable() {
  // The delay counts from the moment the tweener is enabled.
  startTime = (ignoreTimeScale ? Time::RealtimeSinceStartup() : Time::GameTime()) + delay;
  started = true;
}

void UITweener::Play(bool playForward) {
  // The factor is kept, so reversing halfway continues from there. A Once tween that finished
  // forward still has factor 1 and would finish again right after its delay unless
  // ResetToBeginning is called first.
  forward = playForward;
  if (!Enabled()) {
    SetEnabled(true);
  } else if (!started) {
    OnEnable();
  }
  Sample(factor, false);
}

void UITweener::ResetToBeginning() {
  factor = forward ? 0.0f : 1.0f;
  started = false;
  if (IsActiveAndEnabled()) OnEnable();
  Sample(factor, false);
}

void UITweener::Sample(float f, bool isFinished) { OnUpdate(Ease(Mathf::Clamp01(f)), isFinished); }

float UITweener::Ease(float t) const {
  constexpr float pi = Mathf::PI;
  // The curves meet at 0 and 1 and differ between: at t = 0.5 EaseIn gives about 0.29 and EaseOut
  // about 0.71.
  switch (method) {
    case Method::Linear: return t;
    case Method::EaseIn: return 1.0f - std::sin(0.5f * pi * (1.0f - t));
    case Method::EaseOut: return std::sin(0.5f * pi * t);
    case Method::EaseInOut: return t - std::sin(2.0f * pi * t) / (2.0f * pi);
  }
  return t;
}

void UITweener::Update() {
  if (!started) OnEnable();
  const double now = ignoreTimeScale ? Time::RealtimeSinceStartup() : Time::GameTime();
  if (now < startTime) return;
  const float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // The frame in which the delay runs out advances only by the part after it.
  const float elapsed = std::min(dt, static_cast<float>(now - startTime));
  const float sign = forward ? 1.0f : -1.0f;
  if (duration <= 0.0f) {
    factor = forward ? 1.0f : 0.0f;
    if (style == Style::Once) factor += sign;  // past the end: finishes below
  } else {
    factor += sign * elapsed / duration;
  }

  if (style == Style::Loop) {
    // The overshoot is carried into the next pass: 1.2 becomes 0.2, and in reverse -0.2 becomes
    // 0.8.
    if (factor > 1.0f || factor < 0.0f) factor -= std::floor(factor);
  } else if (style == Style::PingPong) {
    if (factor > 1.0f) {
      // The overshoot is reflected: 1.2 becomes 0.8 heading back, and below zero -0.2 becomes 0.2
      // heading forward.
      factor = 1.0f - (factor - std::floor(factor));
      forward = !forward;
    } else if (factor < 0.0f) {
      factor = -factor;
      factor -= std::floor(factor);
      forward = !forward;
    }
  }

  const bool finished = style == Style::Once && (forward ? factor >= 1.0f : factor <= 0.0f);
  if (!finished) {
    Sample(factor, false);
    return;
  }
  factor = Mathf::Clamp01(factor);
  Sample(factor, true);
  // Disabled before the notification, so a listener may play it again.
  SetEnabled(false);
  // Saved and restored because a listener may cause another tweener to finish inside this call.
  UITweener* previous = current;
  current = this;
  OnFinished.Invoke();
  current = previous;
}

}  // namespace sv
