#pragma once
// A skeleton: named bones, each a scene object whose transform is the joint, in a hierarchy under a
// root object (the figure). Meshes hang under bones and follow them; clips name the bones they move.
// The definition is plain data; Build makes the objects and puts a Skeleton on the root to find them
// by name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class Transform;

struct BoneDefinition {
  std::string Name;
  /// The parent bone's name; empty for a bone directly under the root.
  std::string Parent;
  /// Rest pose relative to the parent (metres, rotation).
  Vector3 Position;
  Quaternion Rotation;
};

struct SkeletonDefinition {
  std::string Name;
  /// Every parent comes before its children; names are unique.
  std::vector<BoneDefinition> Bones;

  /// Index into Bones, or -1.
  int FindBone(std::string_view name) const;
  bool HasBone(std::string_view name) const { return FindBone(name) >= 0; }
};

class Skeleton final : public Component {
 public:
  explicit Skeleton(SkeletonDefinition definition) : definition(std::move(definition)) {}

  /// Creates the bones of `definition` as objects under `root` (on its layer) at their rest poses and
  /// adds the Skeleton that finds them to `root`. Call while building the figure.
  static Skeleton* Build(GameObject& root, const SkeletonDefinition& definition);
  /// The first object named `name` below `root`, depth first; null when none. For hierarchies without
  /// a Skeleton (a vehicle's doors).
  static Transform* FindDescendant(Transform& root, std::string_view name);

  const SkeletonDefinition& Definition() const { return definition; }
  /// The bone's transform; null when the skeleton has no such bone or it was destroyed.
  Transform* Bone(std::string_view name) const;
  /// Every bone back to its rest pose.
  void ResetToRestPose();

 private:
  SkeletonDefinition definition;
  std::vector<Ref<Transform>> bones;  // in definition order
};

}  // namespace sv
