/*
 * Writes the blend of from and to into the alpha of the UIWidget on the same object, and does
 * nothing without one.
 */
#include "platform/ui/TweenAlpha.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIWidget.h"

namespace sv {

float TweenAlpha::Value() const {
  const auto* w = GetGameObject().GetComponent<UIWidget>();
  return w ? w->Alpha() : 1.0f;
}

void TweenAlpha::OnUpdate(float value, bool) {
  if (auto* w = GetGameObject().GetComponent<UIWidget>()) w->SetAlpha(Mathf::LerpUnclamped(from, to, value));
}

}  // namespace sv
