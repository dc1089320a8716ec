#include "player/FirstPersonTools.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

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

}  // namespace

GameObject* FirstPersonTools::Find(std::string_view toolName) const {
  for (const Entry& e : Tools)
    if (e.ToolName == toolName) return e.Object;
  return nullptr;
}

FirstPersonTools BuildFirstPersonTools(Transform& hand, const Transform& eye) {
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

  out.Tools = {FirstPersonTools::Entry{"MED_KIT", kit},
               {"DEFIBRILLATOR", defib},
               {"SYRINGE", syringe},
               {"OXYGEN", oxygen}};
  return out;
}

}  // namespace sv
