/*
 * Caches the sprite beside this component; presses are forwarded in the header.
 */
#include "medical/QTEClickable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UISprite.h"

namespace sv {

void QTEClickable::Awake() { sprite = GetGameObject().GetComponent<UISprite>(); }

}  // namespace sv
