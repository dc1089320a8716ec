/*
 * Linear lookups over the listed operations in the order they were added, where a destroyed owner
 * makes its entry count as absent.
 */
#include "platform/anim/AnimationOperations.h"

namespace sv {

const AnimationOperations::Entry* AnimationOperations::Find(std::string_view name) const {
  for (const Entry& e : entries)
    if (e.Name == name && e.Owner && !e.Owner->IsDestroyed()) return &e;
  return nullptr;
}

bool AnimationOperations::HasDeadOwner() const {
  for (const Entry& e : entries)
    if (!e.Owner) return true;
  return false;
}

}  // namespace sv
