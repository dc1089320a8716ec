/*
 * Keeps one shared handle per object and nulls its target on destruction, which empties every Ref.
 */
#include "platform/core/Object.h"

namespace sv {

Object::~Object() {
  if (handle) handle->target = nullptr;
}

const std::shared_ptr<Object::Handle>& Object::GetHandle() const {
  if (!handle) handle = std::make_shared<Handle>(Handle{const_cast<Object*>(this)});
  return handle;
}

}  // namespace sv
