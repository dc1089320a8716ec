// CPU time per rendered frame: about 200 boxes (buildings with windows, cars), roads with markings,
// street-lamp and siren glows, a smoke emitter and a HUD of panels, sprites and markup labels, at
// 1280 x 720 under whatever GL the machine has headless (llvmpipe on a desktop without a GPU).
// Each iteration waits for the frame to finish, so the wall time includes the rasteriser's threads.
// Set SV_RENDER_BENCH_SHOT=file.png to keep a picture of the scene.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv {
namespace {

// Fills a scene with a city and a HUD and draws it on a headless device in two ways. One benchmark
// waits for the device after each frame and reports time and draw statistics; the other lets the
// frames run on and reports how far resident memory grew. In both, the Renderer system is added
// before the scene is filled. The speed label that BuildHud returns gets a new text before each
// timed frame, so its text is never the one just drawn.
void BuildCity(Scene& scene) {
  // The buildings' colours and heights come from this seed. Another Random call ahead of them
  // would shift the sequence and make a different city, whose timings don't compare with earlier
  // ones.
  Random::InitState(3);
  auto box = Mesh::Box();
  auto plane = Mesh::Plane();
  auto wheel = Mesh::Cylinder(0.5f, 1.0f, 12);
  auto road = Material::Flat(Color(0.22f, 0.22f, 0.24f));
  road->pattern = Material::Pattern::RoadMarkings;
  road->patternColor = Color(0.95f, 0.95f, 0.9f);
  auto grass = Material::Flat(Color(0.30f, 0.50f, 0.25f));
  auto pavement = Material::Flat(Color(0.6f, 0.6f, 0.58f));

  // Places one mesh by position and scale. Mesh and material are shared pointers, so the many
  // parts can use the same box, plane or wheel instead of a copy each.
  auto add = [&](std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vector3 p, Vector3 s) {
    GameObject* go = scene.CreateGameObject("Part");
    go->GetTransform().SetPosition(p);
    go->GetTransform().SetLocalScale(s);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    return go;
  };
  // The ground planes are kept at slightly different heights: grass at -0.01, long roads at 0,
  // cross roads at 0.005. At equal heights they would fight for the same depth and flicker where
  // they overlap.
  add(plane, grass, {0, -0.01f, 60}, {400, 1, 400});
  for (int i = -2; i <= 2; ++i) {
    add(plane, road, {static_cast<float>(i) * 40.0f, 0, 60}, {10, 1, 300});
    // The cross roads lie at z = 20, 60, 100, 140 and 180. Each is built lengthwise like the
    // others, then turned a quarter about the vertical.
    GameObject* cross =
        add(plane, road, {0, 0.005f, 20.0f + static_cast<float>(i + 2) * 40.0f}, {10, 1, 200});
    cross->GetTransform().SetEulerAngles({0, 90, 0});
  }
  // Buildings: 8 x 20 blocks of varied heights with windows.
  for (int bx = 0; bx < 8; ++bx)
    for (int bz = 0; bz < 20; ++bz) {
      // Each building has a material of its own because its colour is its own, while the pavement
      // material is shared by all 160.
      auto wall = Material::Flat(Color::HSVToRGB(Random::Range(0.0f, 1.0f), 0.2f, Random::Range(0.5f, 0.9f)));
      wall->pattern = Material::Pattern::Windows;
      wall->patternColor = Color(1.0f, 0.9f, 0.55f);
      wall->patternAmount = 0.4f;
      const float h = Random::Range(6.0f, 40.0f);
      const float x = -70.0f + static_cast<float>(bx) * 20.0f;
      const float z = 10.0f + static_cast<float>(bz) * 14.0f;
      // The centre is at half the height, so the wall stands on the ground whatever h is: h = 20
      // puts the centre at 10 and the wall from 0 to 20.
      add(box, wall, {x, h * 0.5f, z}, {8, h, 10});
      add(box, pavement, {x, 0.08f, z}, {16, 0.16f, 13});
    }
  // Cars with wheels and an ambulance light bar.
  for (int c = 0; c < 12; ++c) {
    // Odd and even cars take the lanes at x = 2 and x = -2, each 9 further on than the last, so
    // the twelfth is at z = 113.
    const Vector3 p(-2.0f + static_cast<float>(c % 2) * 4.0f, 0.8f, 14.0f + static_cast<float>(c) * 9.0f);
    add(box, Material::Flat(Color::HSVToRGB(static_cast<float>(c) / 12.0f, 0.7f, 0.8f)), p,
        {1.9f, 1.0f, 4.2f});
    for (int w = 0; w < 4; ++w) {
      // The low bit of w picks the side and the next one front or rear: w = 3 is x + 1.0, z + 1.3.
      // The centre is 0.8 - 0.45 = 0.35 high, half the 0.7 diameter, so the wheel just touches the
      // road.
      GameObject* wh =
          add(wheel, Material::Flat(Color(0.1f, 0.1f, 0.1f)),
              p + Vector3((w % 2) ? 1.0f : -1.0f, -0.45f, (w / 2) ? 1.3f : -1.3f), {0.7f, 0.25f, 0.7f});
      // The cylinder's axis is its y, the one scaled to 0.25; the quarter turn about z lays it
      // across the car.
      wh->GetTransform().SetEulerAngles({0, 0, 90});
    }
  }
  for (int l = 0; l < 16; ++l) {
    GameObject* lamp = scene.CreateGameObject("Lamp");
    lamp->GetTransform().SetPosition({l % 2 ? 5.3f : -5.3f, 5.0f, 12.0f + static_cast<float>(l) * 16.0f});
    auto* flare = lamp->AddComponent<LensFlare>();
    // The first two flares are blue as the siren's glow, the other fourteen are warm street lamps.
    flare->SetColor(l < 2 ? Color(0.2f, 0.4f, 1.0f) : Color(1.0f, 0.85f, 0.6f));
    add(box, Material::Flat(Color(0.2f, 0.2f, 0.2f)), lamp->GetTransform().Position() - Vector3(0, 2.5f, 0),
        {0.15f, 5.0f, 0.15f});
  }
  auto* line = scene.CreateGameObject("Rope")->AddComponent<LineRenderer>();
  line->SetPositions({{-1, 1, 12}, {0, 1.5f, 16}, {1, 1, 20}});
  line->SetWidth(0.05f, 0.05f);
  GameObject* smoke = scene.CreateGameObject("Smoke");
  smoke->GetTransform().SetPosition({3, 1, 30});
  // A reference to the component's own settings, so the two assignments below change the emitter
  // itself.
  ParticleSystem::Settings& smokeLook = smoke->AddComponent<ParticleSystem>()->GetSettings();
  smokeLook.startColor = Color(0.5f, 0.5f, 0.5f, 0.6f);
  smokeLook.direction = Vector3::up();

  GameObject* cam = scene.CreateGameObject("Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 6, -4});
  cam->GetTransform().SetEulerAngles({12, 0, 0});
  cam->AddComponent<Camera>()->SetFarClipPlane(500.0f);
  GameObject* sun = scene.CreateGameObject("Sun");
  sun->GetTransform().SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();
}

// Builds the HUD under one panel and returns only the speed label, the one widget the benchmarks
// change later. The others keep the text and look given here.
UILabel* BuildHud(Scene& scene) {
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  rootObject->AddComponent<UIRoot>();
  // The first argument is a null pointer that only carries the widget's type, since a generic
  // lambda can't easily be called with an explicit template argument. It is never dereferenced.
  auto widget = [&](auto* type, const char* name, Vector2 at, float w, float h, GameObject* parent) {
    using T = std::remove_pointer_t<decltype(type)>;
    GameObject* go = scene.CreateGameObject(name, &parent->GetTransform());
    go->GetTransform().SetLocalPosition({at.x, at.y, 0});
    T* t = go->template AddComponent<T>();
    t->SetSize(w, h);
    return t;
  };
  auto* panel = widget(static_cast<UIPanel*>(nullptr), "Hud", {0, 0}, 1280, 720, rootObject);
  panel->SetAlpha(0.9f);
  GameObject* hud = &panel->GetGameObject();
  auto* back = widget(static_cast<UISprite*>(nullptr), "SpeedBack", {-520, -300}, 220, 90, hud);
  back->SetColor(Color(0, 0, 0, 0.5f));
  auto* speed = widget(static_cast<UILabel*>(nullptr), "Speed", {-520, -300}, 200, 80, hud);
  speed->SetFontSize(48);
  speed->SetAlignment(UILabel::Alignment::Center);
  auto* siren = widget(static_cast<UILabel*>(nullptr), "Siren", {520, -300}, 220, 60, hud);
  siren->SetFontSize(32);
  siren->SetText("[FF3030][b]SIREN[/b][-] ON");
  auto* brief = widget(static_cast<UILabel*>(nullptr), "Brief", {0, 300}, 900, 60, hud);
  brief->SetFontSize(28);
  brief->SetAlignment(UILabel::Alignment::Center);
  brief->SetText("Drive to the [FFAA11]patient[-] at 5th Avenue  [c]2[sup]nd[/sup][/c] call");
  auto* bar = widget(static_cast<UISprite*>(nullptr), "Heart", {0, 250}, 400, 16, hud);
  bar->SetType(UISprite::Type::Filled);
  bar->SetFillAmount(0.6f);
  bar->SetColor(Color(0.9f, 0.2f, 0.2f));
  return speed;
}

void BM_RenderCityFrame(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  RenderDevice::Settings settings;
  settings.headless = true;
  settings.width = 1280;
  settings.height = 720;
  // The device is declared before the scene, so the scene and the Renderer that was given *device
  // are destroyed before it.
  auto device = RenderDevice::Create(settings);
  if (!device) {
    state.SkipWithError("no headless OpenGL context");
    // SkipWithError only marks the run as failed and does not leave the function, so without this
    // return the empty device would be dereferenced below.
    return;
  }
  Scene scene;
  Renderer& renderer = scene.AddSystem<Renderer>(*device, scene);
  BuildCity(scene);
  UILabel* speed = BuildHud(scene);
  int frame = 0;
  for (auto _ : state) {
    // The speed label changes every frame, as it does while driving.
    speed->SetText("[FFFFFF]" + std::to_string(30 + frame % 40) + "[-] [AAAAAA]mph[-]");
    scene.Frame(1.0f / 60.0f);
    device->Finish();
    ++frame;
  }
  // These three describe the last frame drawn and are not averages over the run.
  state.counters["meshes"] = renderer.LastFrameStats().meshesDrawn;
  state.counters["culled"] = renderer.LastFrameStats().meshesCulled;
  state.counters["drawCalls"] = renderer.LastFrameStats().drawCalls;
  // Taken after the timed loop, so saving the picture does not count towards the frame time.
  if (const char* shot = std::getenv("SV_RENDER_BENCH_SHOT")) renderer.Screenshot(shot);
  state.SetLabel(device->GLRenderer());
}
BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Kilobytes from a "Name:   123 kB" line of /proc/self/status (VmRSS now, VmHWM the peak).
double StatusMB(const char* name) {
  // Looks for the line that starts with name, which must include the colon: stod skips the blanks
  // after it and stops at " kB", but would throw on a colon. "VmRSS:   2048 kB" gives 2.0. Where
  // no line matches, or the file can't be opened, the result is 0.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name, 0) == 0) return std::stod(line.substr(std::strlen(name))) / 1024.0;
  }
  return 0.0;
}

// The game's own way of drawing: present and go on, never waiting for the frame. Memory must stay
// flat however long it runs (the software renderer once queued every frame until it ran out of room).
void BM_PresentedFramesMemory(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  RenderDevice::Settings settings;
  settings.headless = true;
  auto device = RenderDevice::Create(settings);
  if (!device) {
    state.SkipWithError("no headless OpenGL context");
    return;
  }
  Scene scene;
  scene.AddSystem<Renderer>(*device, scene);
  BuildCity(scene);
  UILabel* speed = BuildHud(scene);
  for (int i = 0; i < 300; ++i) scene.Frame(1.0f / 60.0f);  // shaders compiled, caches warm
  // Waits for the warm-up frames still under way, so that memory they hold is not in flux when the
  // baseline is read.
  device->Finish();
  const double before = StatusMB("VmRSS:");
  int frame = 0;
  for (auto _ : state) {
    speed->SetText("[FFFFFF]" + std::to_string(30 + frame % 40) + "[-] [AAAAAA]mph[-]");
    scene.Frame(1.0f / 60.0f);
    ++frame;
  }
  // Finishes as the warm-up did, so both readings are taken with no frame pending. What a backlog
  // held for a while shows in the peak rather than in the growth.
  device->Finish();
  state.counters["residentGrowthMB"] = StatusMB("VmRSS:") - before;
  // The peak belongs to the whole process, so it includes the warm-up and whatever benchmarks ran
  // earlier. Run this one alone to read it as its own.
  state.counters["peakResidentMB"] = StatusMB("VmHWM:");
}
// A fixed count makes the growth always that of 600 frames; with a count chosen by time, a faster
// machine would draw more frames and the figures would not compare.
BENCHMARK(BM_PresentedFramesMemory)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace sv
