#pragma once
// A headless frame to draw into: one EGL surfaceless device shared by the whole test program (a
// context per test would only slow the tests down), and per test a scene with a renderer, a camera
// at the origin looking along +z, a sun shining the same way, a single-colour sky and no fog, so
// expected colours can be worked out by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

namespace sv::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline RenderDevice& SharedDevice() {
  static std::unique_ptr<RenderDevice> device = [] {
    RenderDevice::Settings s;
    s.headless = true;
    s.width = 160;
    s.height = 120;
    return RenderDevice::Create(s);
  }();
  if (!device) throw std::runtime_error("no headless OpenGL context");
  return *device;
}

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  /// (x, y) from the top-left corner.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  /// Pixels in the box [x0, x1) x [y0, y1) for which `pred` holds.
  template <class P>
  int Count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

inline bool NearTol(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
/// Within 3 of 255 on every channel (rounding and dithering of the software renderer).
inline bool Near(Rgb a, Rgb b) { return NearTol(a, b, 3); }

inline Rgb ToRgb(Color c) {
  auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b)};
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct RenderTestScene {
  static constexpr Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

  explicit RenderTestScene(int width = 160, int height = 120) {
    SharedDevice().SetHeadlessSize(width, height);
    renderer = &scene.AddSystem<Renderer>(SharedDevice(), scene);
    RenderSettings& s = renderer->Settings();
    s.fog = false;
    s.skyTop = s.skyHorizon = s.skyGround = kSky;
    s.ambientLight = Color(0.2f, 0.2f, 0.2f);
    GameObject* camObject = scene.CreateGameObject("Camera");
    camObject->SetTag("MainCamera");
    camera = camObject->AddComponent<Camera>();
    sun = scene.CreateGameObject("Sun")->AddComponent<Light>();
    sun->SetColor(Color::white());
    sun->SetIntensity(0.5f);
  }

  GameObject* Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 position,
                  Vector3 scale = Vector3::one()) {
    GameObject* go = scene.CreateGameObject("Mesh");
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
  }

  Frame Draw() {
    scene.Frame(0.02f);
    return {SharedDevice().Width(), SharedDevice().Height(), SharedDevice().ReadPixels()};
  }

  Scene scene;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Light* sun = nullptr;
};

}  // namespace sv::test
