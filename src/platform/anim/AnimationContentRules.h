#pragma once
// What animation content is checked against when it is read: the skeletons clips may bind to and the
// operations events may name (with whether each takes a text argument). The game supplies both, since
// it is the game that builds the figures and the components that receive the events.

#include <string_view>
#include <vector>

#include "platform/anim/AnimationOperations.h"
#include "platform/anim/Skeleton.h"

namespace sv {

struct AnimationContentRules {
  std::vector<SkeletonDefinition> Skeletons;
  std::vector<AnimationOperationSignature> Operations;

  const SkeletonDefinition* FindSkeleton(std::string_view name) const {
    for (const SkeletonDefinition& s : Skeletons)
      if (s.Name == name) return &s;
    return nullptr;
  }
  const AnimationOperationSignature* FindOperation(std::string_view name) const {
    for (const AnimationOperationSignature& o : Operations)
      if (o.Name == name) return &o;
    return nullptr;
  }
};

}  // namespace sv
