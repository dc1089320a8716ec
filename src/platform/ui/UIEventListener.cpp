/*
 * Gives an object's existing listener or adds one, so callers need not check first.
 */
#include "platform/ui/UIEventListener.h"

#include "platform/core/GameObject.h"

namespace sv {

UIEventListener& UIEventListener::Get(GameObject& object) {
  if (auto* listener = object.GetComponent<UIEventListener>()) return *listener;
  return *object.AddComponent<UIEventListener>();
}

}  // namespace sv
