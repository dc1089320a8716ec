/*
 * Assembles people from boxes hung on skeleton bones. A build makes the root, then the skeleton
 * below it, then the parts, each a child of its bone, and finally the animator that poses the
 * bones. The whole figure and the first-person arms share the same arm parts, which works because
 * both skeletons use the same arm bone names. Materials come in ready made through FigurePaint,
 * and box meshes come from a common store, so a further figure of the same look adds objects but
 * no new meshes or materials.
 */
#include "people/FigureBuilder.h"

#include <map>
#include <tuple>

#include "people/HumanBones.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace sv {

namespace {

// Box meshes are shared by size: every figure is made of the same few dozen.
std::shared_ptr<Mesh> BoxOf(Vector3 size) {
  // Keyed by the exact dimensions and kept until the program ends. Since a mesh is shared,
  // changing one would change every part of that size.
  static std::map<std::tuple<float, float, float>, std::shared_ptr<Mesh>> boxes;
  auto& mesh = boxes[{size.x, size.y, size.z}];
  if (!mesh) mesh = Mesh::Box(size);
  return mesh;
}

// Holds references only, so the skeleton and the paint must outlive it; both builders below use it
// as a local.
class PartBuilder {
 public:
  PartBuilder(const Skeleton& skeleton, const FigurePaint& paint) : skeleton(skeleton), paint(paint) {}

  void Box(std::string_view bone, const char* name, Vector3 centre, Vector3 size,
           const std::shared_ptr<Material>& material) {
    // The bone must exist in the skeleton, as the result is used unchecked. The centre given is in
    // the bone's frame, so the part swings with the joint and not about its own middle.
    Transform* parent = skeleton.Bone(bone);
    GameObject* go = parent->GetGameObject().GetScene().CreateGameObject(name, parent);
    go->SetLayer(parent->GetGameObject().Layer());
    go->GetTransform().SetLocalPosition(centre);
    go->AddComponent<MeshRenderer>(BoxOf(size), material);
  }

  void Arm(char side, bool longSleeves) {
    const std::string tail = std::string("_") + side;
    // Boxes run slightly past the joints so that no gap shows: the sleeve spans 0.01 m above the
    // shoulder to 0.29 m below, where the elbow sits, and the forearm starts 0.005 m above that.
    Box("UpperArm" + tail, "Sleeve", {0, -0.14f, 0}, {0.1f, 0.3f, 0.1f}, paint.Top);
    Box("LowerArm" + tail, longSleeves ? "Sleeve" : "Skin", {0, -0.13f, 0}, {0.09f, 0.27f, 0.09f},
        longSleeves ? paint.Top : paint.Skin);
    Box("Hand" + tail, "Palm", {0, -0.07f, 0}, {0.06f, 0.14f, 0.09f}, paint.Skin);
  }

  void Leg(char side, bool bands) {
    const std::string tail = std::string("_") + side;
    Box("UpperLeg" + tail, "Thigh", {0, -0.21f, 0}, {0.15f, 0.44f, 0.16f}, paint.Trousers);
    Box("LowerLeg" + tail, "Shin", {0, -0.2f, 0}, {0.12f, 0.42f, 0.13f}, paint.Trousers);
    // A centimetre wider and deeper than the shin, so the band stands 5 mm proud on each side
    // instead of lying hidden inside it.
    if (bands) Box("LowerLeg" + tail, "Band", {0, -0.26f, 0}, {0.13f, 0.05f, 0.14f}, paint.Bands);
    // The ankle is 0.08 m up: the shoe's sole rests on the ground, its toe ahead.
    Box("Foot" + tail, "Shoe", {0, -0.045f, 0.05f}, {0.11f, 0.07f, 0.25f}, paint.Shoes);
  }

 private:
  const Skeleton& skeleton;
  const FigurePaint& paint;
};

std::shared_ptr<Material> Paint(Color c) { return Material::Flat(c); }

Animator* Animate(GameObject& root, std::shared_ptr<const AnimatorController> controller,
                  std::string_view skeleton) {
  if (!controller) return nullptr;
  // A controller's clips name the bones of one skeleton. On a mismatch the figure is still built,
  // but stays in its rest pose without an Animator.
  if (controller->Skeleton != skeleton) {
    Log::Error("people: " + root.Name() + ": the controller \"" + controller->Name + "\" is for the skeleton \"" +
               controller->Skeleton + "\"");
    return nullptr;
  }
  auto* animator = root.AddComponent<Animator>(std::move(controller));
  // A step of no time puts the bones into the default state at once, before any frame has passed.
  animator->Advance(0.0f);
  return animator;
}

GameObject* NewRoot(Scene& scene, Transform* parent, std::string name) {
  GameObject* root = scene.CreateGameObject(std::move(name), parent);
  if (parent) root->SetLayer(parent->GetGameObject().Layer());
  return root;
}

}  // namespace

FigurePaint FigurePaint::For(const FigureLook& look) {
  FigurePaint p;
  p.Skin = Paint(look.Skin);
  p.Hair = Paint(look.Hair);
  p.Top = Paint(look.Top);
  p.Trousers = Paint(look.Trousers);
  p.Shoes = Paint(look.Shoes);
  // Bands and Hat stay null when the look has none, so a figure must be built with the paint made
  // from its own look, or from one with the same extras.
  if (look.Bands) p.Bands = Paint(*look.Bands);
  if (look.Hat) p.Hat = Paint(*look.Hat);
  p.Eyes = Paint({0.08f, 0.07f, 0.07f, 1.0f});
  return p;
}

Figure BuildFigure(Scene& scene, Transform* parent, std::string name, const FigureLook& look,
                   const FigurePaint& paint, std::shared_ptr<const AnimatorController> controller) {
  Figure figure;
  figure.Root = NewRoot(scene, parent, std::move(name));
  // Scaling the root scales bones and boxes together, so the proportions hold: at 0.9 the hips
  // stand at 0.855 m instead of 0.95.
  figure.Root->GetTransform().SetLocalScale(Vector3::one() * look.Height);
  figure.Bones = Skeleton::Build(*figure.Root, HumanSkeleton());
  PartBuilder parts(*figure.Bones, paint);
  const bool bands = look.Bands.has_value();

  parts.Box(HumanBones::Hips, "Pelvis", {0, -0.02f, 0}, {0.34f, 0.2f, 0.2f}, paint.Trousers);
  parts.Box(HumanBones::Spine, "Torso", {0, 0.24f, 0}, {0.4f, 0.5f, 0.22f}, paint.Top);
  if (bands) {
    parts.Box(HumanBones::Spine, "Band", {0, 0.33f, 0}, {0.41f, 0.06f, 0.23f}, paint.Bands);
    parts.Box(HumanBones::Spine, "Band", {0, 0.15f, 0}, {0.41f, 0.06f, 0.23f}, paint.Bands);
  }
  parts.Box(HumanBones::Head, "Neck", {0, 0.02f, 0}, {0.1f, 0.1f, 0.1f}, paint.Skin);
  parts.Box(HumanBones::Head, "Face", {0, 0.17f, 0.01f}, {0.2f, 0.24f, 0.22f}, paint.Skin);
  // The face's front is at z 0.12, so an eye centred there sticks out by 5 mm.
  for (float x : {-0.05f, 0.05f}) parts.Box(HumanBones::Head, "Eye", {x, 0.19f, 0.12f}, {0.04f, 0.03f, 0.01f}, paint.Eyes);
  // The helmet replaces the hair, since both take up the top of the head. Its second, flatter box
  // is the brim.
  if (look.Hat) {
    parts.Box(HumanBones::Head, "Helmet", {0, 0.3f, 0}, {0.25f, 0.1f, 0.27f}, paint.Hat);
    parts.Box(HumanBones::Head, "Helmet", {0, 0.26f, -0.02f}, {0.29f, 0.02f, 0.33f}, paint.Hat);
  } else {
    parts.Box(HumanBones::Head, "Hair", {0, 0.3f, 0}, {0.21f, 0.06f, 0.23f}, paint.Hair);
    parts.Box(HumanBones::Head, "Hair", {0, 0.22f, -0.1f}, {0.21f, 0.14f, 0.04f}, paint.Hair);
  }
  parts.Arm('L', look.LongSleeves);
  parts.Arm('R', look.LongSleeves);
  parts.Leg('L', bands);
  parts.Leg('R', bands);

  figure.Animation = Animate(*figure.Root, std::move(controller), kHumanSkeletonName);
  return figure;
}

// The look's height is not applied here: the arms keep their size whoever wears them, and only the
// sleeves and skin of the look show.
Figure BuildFirstPersonArms(Transform& eye, const FigureLook& look, const FigurePaint& paint,
                            std::shared_ptr<const AnimatorController> controller) {
  Figure figure;
  figure.Root = NewRoot(eye.GetGameObject().GetScene(), &eye, "FirstPersonArms");
  figure.Bones = Skeleton::Build(*figure.Root, ArmsSkeleton());
  PartBuilder parts(*figure.Bones, paint);
  parts.Arm('L', look.LongSleeves);
  parts.Arm('R', look.LongSleeves);
  // Checked against the Arms skeleton, so a controller made for the whole body is refused here.
  figure.Animation = Animate(*figure.Root, std::move(controller), kArmsSkeletonName);
  return figure;
}

}  // namespace sv
