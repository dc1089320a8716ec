/*
 * Turns a skeleton definition into bone objects and later finds or resets them. Build appends to
 * `bones` in definition order, so one index serves both the definition and the built bones; Bone
 * and ResetToRestPose depend on that.
 */
#include "platform/anim/Skeleton.h"

#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace sv {

int SkeletonDefinition::FindBone(std::string_view name) const {
  for (size_t i = 0; i < Bones.size(); ++i)
    if (Bones[i].Name == name) return static_cast<int>(i);
  return -1;
}

Skeleton* Skeleton::Build(GameObject& root, const SkeletonDefinition& definition) {
  auto* skeleton = root.AddComponent<Skeleton>(definition);
  for (const BoneDefinition& bone : definition.Bones) {
    Transform* parent = &root.GetTransform();
    if (!bone.Parent.empty()) {
      const int index = definition.FindBone(bone.Parent);
      // A parent must already be built, since its transform is taken from `bones` at its
      // definition index.
      assert(index >= 0 && skeleton->bones.size() > static_cast<size_t>(index) && "parents come first");
      parent = skeleton->bones[static_cast<size_t>(index)].Get();
    }
    GameObject* go = root.GetScene().CreateGameObject(bone.Name, parent);
    go->SetLayer(root.Layer());
    go->GetTransform().SetLocalPosition(bone.Position);
    go->GetTransform().SetLocalRotation(bone.Rotation);
    skeleton->bones.emplace_back(&go->GetTransform());
  }
  return skeleton;
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// beats a direct second child. The root itself is not tested.
Transform* Skeleton::FindDescendant(Transform& root, std::string_view name) {
  for (int i = 0; i < root.ChildCount(); ++i) {
    Transform* child = root.GetChild(i);
    if (child->GetGameObject().Name() == name) return child;
    if (Transform* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

Transform* Skeleton::Bone(std::string_view name) const {
  const int index = definition.FindBone(name);
  if (index < 0 || static_cast<size_t>(index) >= bones.size()) return nullptr;
  return bones[static_cast<size_t>(index)].Get();
}

void Skeleton::ResetToRestPose() {
  for (size_t i = 0; i < bones.size(); ++i) {
    // A destroyed bone is skipped, but its entry stays so that later indices still match.
    if (Transform* t = bones[i].Get()) {
      t->SetLocalPosition(definition.Bones[i].Position);
      t->SetLocalRotation(definition.Bones[i].Rotation);
      t->SetLocalScale(Vector3::one());
    }
  }
}

}  // namespace sv
