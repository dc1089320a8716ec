#pragma once
// Builds people as low-poly figures: boxes for the head, torso, pelvis, upper and lower arms, hands,
// upper and lower legs and feet, each the child of one bone of the Human skeleton and following it
// (rigid skinning). The first-person arms are the same sleeves and hands on the Arms skeleton.
//
// The meshes' objects are named after the body part ("Torso", "Sleeve", "Palm", "Shoe" ...), never
// with the words the driver's arms look for in bone names ("hand", "arm", "clavicle", ...), so a
// search of the figure by name only ever finds its bones.

#include <memory>
#include <string>

#include "people/FigureLook.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/render/Material.h"

namespace sv {

class GameObject;
class Scene;
class Transform;

/// The materials of one look, shared by every figure that wears it.
struct FigurePaint {
  std::shared_ptr<Material> Skin, Hair, Top, Trousers, Shoes, Bands, Hat, Eyes;
  static FigurePaint For(const FigureLook& look);
};

struct Figure {
  GameObject* Root = nullptr;
  Skeleton* Bones = nullptr;
  /// Null when the figure was built without a controller.
  Animator* Animation = nullptr;
};

/// Builds a person named `name` under `parent` (the scene root when null), on the parent's layer,
/// standing at the parent's origin and facing its +z. With a controller the figure gets an Animator
/// already posed in the controller's default state (a driver sits, a patient lies from the first
/// frame). Call while building the scene or later, from the main thread.
Figure BuildFigure(Scene& scene, Transform* parent, std::string name, const FigureLook& look,
                   const FigurePaint& paint, std::shared_ptr<const AnimatorController> controller);

/// Builds the on-foot player's arms as "FirstPersonArms" under `eye` (the head transform the walking
/// camera follows), on its layer; posed like BuildFigure. The hands sit about 0.45 m ahead of the
/// eyes and 0.2 m below them, so a camera there needs its near plane under 0.3 m to show the sleeves.
Figure BuildFirstPersonArms(Transform& eye, const FigureLook& look, const FigurePaint& paint,
                            std::shared_ptr<const AnimatorController> controller);

}  // namespace sv
