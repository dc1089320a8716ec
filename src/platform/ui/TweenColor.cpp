/*
 * Blends the widget's whole colour between from and to; unclamped, so a value beyond 0..1
 * overshoots the end colours.
 */
#include "platform/ui/TweenColor.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIWidget.h"

namespace sv {

Color TweenColor::Value() const {
  const auto* w = GetGameObject().GetComponent<UIWidget>();
  return w ? w->GetColor() : Color::white();
}

void TweenColor::OnUpdate(float value, bool) {
  if (auto* w = GetGameObject().GetComponent<UIWidget>()) w->SetColor(Color::LerpUnclamped(from, to, value));
}

}  // namespace sv
