/*
 * Lays out the two skeletons as lists of bones, each with its parent's name and its offset from
 * that parent. Each list is built on the first call and the same object is returned from then on.
 * Both use AddArm, so arm names and lengths agree between them, and parents are listed before
 * their children.
 */
#include "people/HumanBones.h"

#include <string>

namespace sv {

namespace {

void AddArm(SkeletonDefinition& s, const std::string& parent, Vector3 clavicle, float side, char suffix) {
  const std::string tail = std::string("_") + suffix;
  s.Bones.push_back({"Clavicle" + tail, parent, clavicle, {}});
  // Side is -1 for left and 1 for right. With the clavicle 0.06 m out, the shoulder is 0.23 m from
  // the middle.
  s.Bones.push_back({"UpperArm" + tail, "Clavicle" + tail, {side * 0.17f, 0, 0}, {}});
  s.Bones.push_back({"LowerArm" + tail, "UpperArm" + tail, {0, -kUpperArmLength, 0}, {}});
  s.Bones.push_back({"Hand" + tail, "LowerArm" + tail, {0, -kLowerArmLength, 0}, {}});
}

void AddLeg(SkeletonDefinition& s, float side, char suffix) {
  const std::string tail = std::string("_") + suffix;
  // The hip joint is at 0.95 - 0.05 = 0.90 m; less 0.42 and 0.40 that leaves the ankle 0.08 m up,
  // the height the shoe is built for.
  s.Bones.push_back({"UpperLeg" + tail, std::string(HumanBones::Hips), {side * 0.1f, -0.05f, 0}, {}});
  s.Bones.push_back({"LowerLeg" + tail, "UpperLeg" + tail, {0, -kUpperLegLength, 0}, {}});
  s.Bones.push_back({"Foot" + tail, "LowerLeg" + tail, {0, -kLowerLegLength, 0}, {}});
}

}  // namespace

const SkeletonDefinition& HumanSkeleton() {
  static const SkeletonDefinition skeleton = [] {
    SkeletonDefinition s{std::string(kHumanSkeletonName), {}};
    const std::string spine(HumanBones::Spine);
    s.Bones.push_back({std::string(HumanBones::Hips), "", {0, 0.95f, 0}, {}});
    s.Bones.push_back({spine, std::string(HumanBones::Hips), {0, 0.08f, 0}, {}});
    s.Bones.push_back({std::string(HumanBones::Head), spine, {0, 0.52f, 0}, {}});
    AddArm(s, spine, {-0.06f, 0.46f, 0}, -1.0f, 'L');
    AddArm(s, spine, {0.06f, 0.46f, 0}, 1.0f, 'R');
    AddLeg(s, -1.0f, 'L');
    AddLeg(s, 1.0f, 'R');
    return s;
  }();
  return skeleton;
}

const SkeletonDefinition& ArmsSkeleton() {
  static const SkeletonDefinition skeleton = [] {
    SkeletonDefinition s{std::string(kArmsSkeletonName), {}};
    // At rest the wrists hang 0.74 m below the eyes (0.19 + 0.29 + 0.26); it takes an animated
    // pose to bring them into view.
    AddArm(s, "", {-0.06f, -0.19f, -0.08f}, -1.0f, 'L');
    AddArm(s, "", {0.06f, -0.19f, -0.08f}, 1.0f, 'R');
    return s;
  }();
  return skeleton;
}

}  // namespace sv
