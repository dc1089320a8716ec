#pragma once
// The bones of the game's people, by name: the whole-body "Human" skeleton every figure is built on,
// and the "Arms" skeleton of the on-foot player's first-person arms. Clips in content/anim name these
// bones; the driver's arms and the limb solver find them here.
//
// The figure's root stands on the ground (or the seat's floor, the stretcher's mattress) at its feet,
// facing +z, about 1.87 m tall at height 1. Left is -x. Each limb hangs straight down at rest with identity
// rotations, so a bone turned by -90° about x points forward. Names carry "_L" / "_R", and only the
// clavicles carry "Clavicle": the driver's arms take the hand, the forearm ("LowerArm") as the elbow
// and the clavicle as the shoulder when they search the figure by name.
//
//   Hips ─ Spine ─ Head
//        │       ├ Clavicle_L ─ UpperArm_L ─ LowerArm_L ─ Hand_L   (and _R)
//        ├ UpperLeg_L ─ LowerLeg_L ─ Foot_L                       (and _R)
//
// The "Arms" skeleton hangs the two clavicle-to-hand chains (same names) under a root at the eyes.

#include <string_view>

#include "platform/anim/Skeleton.h"

namespace sv {

namespace HumanBones {
inline constexpr std::string_view Hips = "Hips";  ///< The pelvis, 0.95 m above the root.
inline constexpr std::string_view Spine = "Spine";  ///< The torso.
inline constexpr std::string_view Head = "Head";  ///< At the base of the neck.
inline constexpr std::string_view ClavicleL = "Clavicle_L";
inline constexpr std::string_view UpperArmL = "UpperArm_L";  ///< The shoulder joint.
inline constexpr std::string_view LowerArmL = "LowerArm_L";  ///< The elbow, 0.29 m below the shoulder.
inline constexpr std::string_view HandL = "Hand_L";  ///< The wrist, 0.26 m below the elbow.
inline constexpr std::string_view ClavicleR = "Clavicle_R";
inline constexpr std::string_view UpperArmR = "UpperArm_R";
inline constexpr std::string_view LowerArmR = "LowerArm_R";
inline constexpr std::string_view HandR = "Hand_R";
inline constexpr std::string_view UpperLegL = "UpperLeg_L";  ///< The hip joint.
inline constexpr std::string_view LowerLegL = "LowerLeg_L";  ///< The knee, 0.42 m below the hip.
inline constexpr std::string_view FootL = "Foot_L";  ///< The ankle, 0.40 m below the knee, 0.08 m up.
inline constexpr std::string_view UpperLegR = "UpperLeg_R";
inline constexpr std::string_view LowerLegR = "LowerLeg_R";
inline constexpr std::string_view FootR = "Foot_R";
}  // namespace HumanBones

/// Skeleton names the clips bind to.
inline constexpr std::string_view kHumanSkeletonName = "Human";
inline constexpr std::string_view kArmsSkeletonName = "Arms";

/// Metres: upper arm and forearm, upper and lower leg.
inline constexpr float kUpperArmLength = 0.29f;
inline constexpr float kLowerArmLength = 0.26f;
inline constexpr float kUpperLegLength = 0.42f;
inline constexpr float kLowerLegLength = 0.40f;

/// The whole body at rest: standing, arms hanging.
const SkeletonDefinition& HumanSkeleton();
/// The first-person arms: clavicles 0.19 m below and 0.08 m behind the eyes, arms hanging at rest.
const SkeletonDefinition& ArmsSkeleton();

}  // namespace sv
