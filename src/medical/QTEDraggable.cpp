/*
 * Converts drags from screen pixels to interface units.
 */
#include "medical/QTEDraggable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv {

void QTEDraggable::Awake() {
  sprite = GetGameObject().GetComponent<UISprite>();
  root = UIRoot::FindFor(*this);
}

void QTEDraggable::OnDrag(Vector2 deltaPixels) {
  const UIRoot* r = root.Get();
  // With an adjustment of 2, 10 pixels become 20 units; without a root, pixels pass through
  // unchanged.
  Dragged.Invoke(deltaPixels * (r ? r->PixelSizeAdjustment() : 1.0f));
}

}  // namespace sv
