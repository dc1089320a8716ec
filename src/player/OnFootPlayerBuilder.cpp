/*
 * Assembles the walking player as an inactive object tree and wires its parts into the
 * PlayerHandler. The root carries the view, and the head, body and two carriers hang below it.
 * Arms, arm reach and tools are added only when people are given, and they need the head and
 * stretcher carrier to exist already. The footsteps come last, with their audio source on the
 * head.
 */
#include "player/OnFootPlayerBuilder.h"

#include "people/HumanBones.h"
#include "people/PeopleLibrary.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/FixedIKController.h"
#include "player/PlayerFootsteps.h"
#include "player/PlayerHandler.h"

namespace sv {

namespace {

// Copies the parent's layer at creation, so the parent's layer must be set before its children are
// made.
GameObject* Child(Scene& scene, GameObject& parent, const char* name) {
  GameObject* go = scene.CreateGameObject(name, &parent.GetTransform());
  go->SetLayer(parent.Layer());
  return go;
}

// While the stretcher is in hand, each arm follows its grip on the bar as the view tilts the trolley:
// upper arm and forearm reach for the wrist's place on the bar.
void ReachForHandles(Scene& scene, const Skeleton& arms, Transform& stretcher) {
  for (char side : {'L', 'R'}) {
    const std::string tail = std::string("_") + side;
    Transform* upper = arms.Bone("UpperArm" + tail);
    Transform* lower = arms.Bone("LowerArm" + tail);
    Transform* wrist = arms.Bone("Hand" + tail);
    // An arm lacking one of its three bones gets no grip and keeps its animated pose.
    if (!upper || !lower || !wrist) continue;
    GameObject* grip = scene.CreateGameObject(std::string("Grip") + side, &stretcher);
    // Placed where the wrist is at build time; as a child of the stretcher, the grip then moves
    // with it and draws the arm along.
    grip->GetTransform().SetPosition(wrist->Position());
    auto* reach = grip->AddComponent<FixedIKController>();
    reach->joints = {&upper->GetGameObject(), &lower->GetGameObject()};
    reach->destination = grip;
  }
}

}  // namespace

OnFootPlayer BuildOnFootPlayer(Scene& scene, const PeopleLibrary* people, SoundSynth* synth) {
  OnFootPlayer out;
  out.Root = scene.CreateGameObject("Player");
  out.Root->SetActive(false);  // built whole before it first wakes
  out.Root->SetTag("Player");
  // A negative index means the project has no such layer, and the root then keeps its default one.
  if (const int layer = Layers::NameToLayer("Player"); layer >= 0) out.Root->SetLayer(layer);

  GameObject* head = Child(scene, *out.Root, "Head");
  out.Head = &head->GetTransform();

  GameObject* body = Child(scene, *out.Root, "Body");
  body->SetTag("Player");
  auto* capsule = body->AddComponent<CapsuleCollider>();
  capsule->SetRadius(kPlayerBodyRadius);
  capsule->SetHeight(kPlayerBodyHeight);
  // The centre is at 0.75 - 0.725 = 0.025 and half the height is 0.725, so the top lies 0.75 above
  // the body's origin. PlayerHandler keeps that origin 0.75 below the eyes, so the two figures
  // must change together.
  capsule->SetCenter({0.0f, 0.75f - kPlayerBodyHeight * 0.5f, 0.0f});  // the top at the eyes
  out.Body = body->AddComponent<Rigidbody>();
  // PlayerHandler writes the body's pose itself every step, so forces and gravity must not move it
  // as well.
  out.Body->SetIsKinematic(true);
  out.Body->SetUseGravity(false);

  auto* handler = out.Root->AddComponent<PlayerHandler>();
  out.Handler = handler;
  handler->CameraTransform = out.Head;
  handler->SelfRigidbody = out.Body;
  handler->Stretcher = &Child(scene, *out.Root, "Stretcher")->GetTransform();
  handler->DetCollider = &Child(scene, *out.Root, "DetCollider")->GetTransform();

  if (people) {
    out.Arms = people->BuildFirstPersonArms(*out.Head, PeopleNames::Paramedic);
    handler->Animator = out.Arms.Animation;
    // Tools and arm reach depend on the right hand bone; without it the arms remain but both are
    // left out, and Tools keeps its default value.
    if (out.Arms.Bones)
      if (Transform* hand = out.Arms.Bones->Bone(HumanBones::HandR)) {
        ReachForHandles(scene, *out.Arms.Bones, *handler->Stretcher);
        out.Tools = BuildFirstPersonTools(*hand, *out.Head, *handler->Stretcher);
      }
  }

  auto* source = head->AddComponent<AudioSourceComponent>();
  source->Source().SetSpatial(false);  // at the listener: heard centred, not panned
  out.Footsteps = out.Root->AddComponent<PlayerFootsteps>();
  out.Footsteps->Player = handler;
  out.Footsteps->Source = source;
  if (synth) out.Footsteps->LoadClips(*synth);
  return out;
}

}  // namespace sv
