#include "player/FirstPersonTools.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerHandler.h"

namespace sv {

namespace {

// Parts are placed in the eye's axes (x right, y up, z ahead) about the palm.
class ToolBuilder {
 public:
  ToolBuilder(Transform& hand, const Transform& eye) : hand(hand), eye(eye) {}

  GameObject* Tool(const char* name) {
    Scene& scene = hand.GetGameObject().GetScene();
    GameObject* tool = scene.CreateGameObject(name, &hand);
    tool->SetLayer(hand.GetGameObject().Layer());
    tool->GetTransform().SetPositionAndRotation(hand.TransformPoint({0.0f, -0.07f, 0.0f}), eye.Rotation());
    tool->SetActive(false);
    current = tool;
    return tool;
  }
  /// Parts from here on hang under `object` instead, in its own axes.
  void Under(GameObject& object) { current = &object; }
  void Box(Vector3 centre, Vector3 size, Color color) { Part(Mesh::Box(size), centre, {}, color); }
  /// A cylinder whose axis is turned from up by `euler` (degrees).
  void Cylinder(Vector3 centre, float radius, float height, Vector3 euler, Color color) {
    Part(Mesh::Cylinder(radius, height, 14), centre, euler, color);
  }

 private:
  void Part(std::shared_ptr<Mesh> mesh, Vector3 centre, Vector3 euler, Color color) {
    GameObject* go = hand.GetGameObject().GetScene().CreateGameObject("Part", &current->GetTransform());
    go->SetLayer(current->Layer());
    go->GetTransform().SetLocalPosition(centre);
    go->GetTransform().SetLocalEulerAngles(euler);
    go->AddComponent<MeshRenderer>(std::move(mesh), Material::Flat(color));
  }

  Transform& hand;
  const Transform& eye;
  GameObject* current = nullptr;
};

const Color kWhite{0.95f, 0.95f, 0.95f, 1.0f};
const Color kDark{0.12f, 0.12f, 0.13f, 1.0f};

// A trolley stretcher pushed from its foot end, its bar at `grip` (the wrist, in the carrier's axes): the
// bar and its posts, a frame with a mattress, legs and castors.
void Trolley(ToolBuilder& b, GameObject& carrier, Vector3 grip) {
  b.Under(carrier);
  const Color steel{0.7f, 0.72f, 0.75f, 1.0f};
  const float handles = grip.y, top = handles - 0.12f, spread = std::fabs(grip.x), reach = grip.z;
  b.Box({0.0f, handles, reach}, {2.0f * spread + 0.1f, 0.035f, 0.035f}, kDark);
  for (float x : {-spread, spread})
    b.Box({x, (handles + top) * 0.5f, reach + 0.03f}, {0.03f, 0.12f, 0.03f}, steel);
  b.Box({0.0f, top, reach + 1.05f}, {0.62f, 0.05f, 2.0f}, steel);
  b.Box({0.0f, top + 0.07f, reach + 1.1f}, {0.56f, 0.1f, 1.85f}, {0.2f, 0.35f, 0.7f, 1.0f});
  b.Box({0.0f, top + 0.16f, reach + 1.8f}, {0.45f, 0.08f, 0.3f}, kWhite);  // the pillow
  const float legs = PlayerHandler::EyeHeight + top;
  for (float x : {-0.26f, 0.26f})
    for (float z : {reach + 0.25f, reach + 1.85f}) {
      b.Box({x, top - legs * 0.5f, z}, {0.04f, legs, 0.04f}, steel);
      b.Cylinder({x, top - legs + 0.06f, z}, 0.06f, 0.04f, {0.0f, 0.0f, 90.0f}, kDark);
    }
}

}  // namespace

GameObject* FirstPersonTools::Find(std::string_view toolName) const {
  for (const Entry& e : Tools)
    if (e.ToolName == toolName) return e.Object;
  return nullptr;
}

FirstPersonTools BuildFirstPersonTools(Transform& hand, const Transform& eye, Transform& stretcher) {
  ToolBuilder b(hand, eye);
  FirstPersonTools out;

  GameObject* kit = b.Tool("MedKit");  // a red case hanging from its handle
  b.Box({0.0f, -0.14f, 0.03f}, {0.3f, 0.2f, 0.1f}, {0.78f, 0.1f, 0.1f, 1.0f});
  b.Box({0.0f, -0.14f, -0.021f}, {0.1f, 0.03f, 0.005f}, kWhite);
  b.Box({0.0f, -0.14f, -0.021f}, {0.03f, 0.1f, 0.005f}, kWhite);
  b.Box({0.0f, -0.02f, 0.03f}, {0.1f, 0.025f, 0.025f}, kDark);

  GameObject* defib = b.Tool("Defibrillator");  // a yellow unit with a screen and a paddle on top
  b.Box({0.0f, -0.1f, 0.05f}, {0.24f, 0.18f, 0.12f}, {0.95f, 0.75f, 0.1f, 1.0f});
  b.Box({0.0f, -0.08f, -0.011f}, {0.12f, 0.07f, 0.005f}, {0.1f, 0.35f, 0.3f, 1.0f});
  b.Box({0.0f, 0.0f, 0.04f}, {0.1f, 0.03f, 0.12f}, kDark);

  GameObject* syringe = b.Tool("Syringe");  // barrel, plunger and needle pointing ahead
  b.Cylinder({0.0f, 0.0f, 0.06f}, 0.012f, 0.11f, {90.0f, 0.0f, 0.0f}, {0.75f, 0.85f, 0.95f, 1.0f});
  b.Cylinder({0.0f, 0.0f, -0.01f}, 0.005f, 0.05f, {90.0f, 0.0f, 0.0f}, kWhite);
  b.Cylinder({0.0f, 0.0f, 0.14f}, 0.0015f, 0.05f, {90.0f, 0.0f, 0.0f}, {0.7f, 0.7f, 0.72f, 1.0f});

  GameObject* oxygen = b.Tool("Oxygen");  // a green bottle with its valve and a clear mask
  b.Cylinder({0.0f, -0.12f, 0.04f}, 0.045f, 0.3f, {}, {0.15f, 0.55f, 0.25f, 1.0f});
  b.Cylinder({0.0f, 0.05f, 0.04f}, 0.015f, 0.05f, {}, {0.7f, 0.7f, 0.72f, 1.0f});
  b.Box({0.07f, 0.02f, 0.06f}, {0.07f, 0.07f, 0.04f}, {0.85f, 0.92f, 0.95f, 1.0f});

  GameObject& carrier = stretcher.GetGameObject();
  Trolley(b, carrier, stretcher.InverseTransformPoint(hand.Position()));
  carrier.SetActive(false);

  out.Tools = {FirstPersonTools::Entry{"STRETCHER", &carrier},
               {"MED_KIT", kit},
               {"DEFIBRILLATOR", defib},
               {"SYRINGE", syringe},
               {"OXYGEN", oxygen}};
  return out;
}

}  // namespace sv
