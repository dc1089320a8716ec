#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "maps/CityCut.h"
#include "maps/CityGenerator.h"
#include "vehicles/VehicleRoster.h"
#include "world/CityBuilder.h"
#include "world/CityCells.h"
#include "world/VehicleModel.h"

namespace sv {
namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
  double Distance(Rgb o) const {
    return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
  }
};

std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

RenderDevice& Device() {
  static std::unique_ptr<RenderDevice> device = [] {
    RenderDevice::Settings s;
    s.headless = true;
    s.width = 320;
    s.height = 180;
    return RenderDevice::Create(s);
  }();
  if (!device) throw std::runtime_error("no headless OpenGL context");
  return *device;
}

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {double(rgba[i]), double(rgba[i + 1]), double(rgba[i + 2])};
  }
  /// Mean colour of [x0, x1) x [y0, y1), from the top-left corner.
  Rgb Mean(int x0, int y0, int x1, int y1) const {
    Rgb sum;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb c = At(x, y);
        sum.r += c.r, sum.g += c.g, sum.b += c.b;
      }
    const double n = double(x1 - x0) * double(y1 - y0);
    return {sum.r / n, sum.g / n, sum.b / n};
  }
  template <class P>
  int Count(P pred) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

class CityRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Device().SetHeadlessSize(320, 180); }

  /// `sunYaw` turns the sun about the up axis (0: shining north).
  Camera* AddCamera(Vector3 position, Vector3 lookAt, float sunYaw = 30.0f) {
    GameObject* go = scene.CreateGameObject("Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition(position);
    go->GetTransform().LookAt(lookAt);
    auto* camera = go->AddComponent<Camera>();
    camera->SetFarClipPlane(3000.0f);
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, sunYaw, 0.0f});
    sun->AddComponent<Light>();
    return camera;
  }
  Frame Draw() {
    scene.Frame(0.02f);
    return {Device().Width(), Device().Height(), Device().ReadPixels()};
  }

  Scene scene;
  Renderer& renderer = scene.AddSystem<Renderer>(Device(), scene);
};

const CityLayout& FullWrenfield() {
  static const CityLayout layout = GenerateCity(*ShippedMapSettings("Wrenfield"));
  return layout;
}

TEST_F(CityRenderTest, StreetCornerShowsSkyRoadAndBuildingsApart) {
  BuildCity(scene, CutCityLayout(FullWrenfield(), {{-300.0f, -300.0f}, {300.0f, 300.0f}}));
  // On the street south of the spawn junction, past the zebra crossing, looking north.
  AddCamera({-3.0f, 1.8f, -50.0f}, {-3.0f, 4.0f, 40.0f});
  renderer.SetPresentEnabled(false);
  const Frame f = Draw();
  const Rgb sky = f.Mean(140, 0, 180, 8);
  const Rgb road = f.Mean(150, 165, 190, 180);
  EXPECT_GT(sky.b, sky.r + 20) << "sky " << sky;
  // Tarmac: dark and grey.
  EXPECT_LT(road.g, 110) << "road " << road;
  EXPECT_LT(std::abs(road.r - road.b), 20) << "road " << road;
  // Walls: neither sky nor tarmac, and windows in them (some lit, some dark glass).
  for (int x0 : {0, 280}) {
    const Rgb wall = f.Mean(x0, 50, x0 + 40, 110);
    EXPECT_GT(wall.Distance(sky), 40) << "wall " << wall << " sky " << sky;
    int window = 0;
    for (int y = 50; y < 110; ++y)
      for (int x = x0; x < x0 + 40; ++x) window += f.At(x, y).Distance(wall) > 30 ? 1 : 0;
    EXPECT_GT(window, 240) << "x " << x0;
  }
  EXPECT_GT(f.Count([](Rgb c) { return c.r > 180 && c.g > 150 && c.b < c.r - 40; }), 40) << "lit windows";
  EXPECT_GT(sky.Distance(road), 60);
}

/// The share of the frame's pixels that are not the plain background and match `pred`.
template <class P>
double Share(const Frame& f, Rgb background, P pred) {
  const int vehicle = f.Count([&](Rgb c) { return c.Distance(background) > 30; });
  const int matching = f.Count([&](Rgb c) { return c.Distance(background) > 30 && pred(c); });
  return vehicle > 0 ? double(matching) / vehicle : 0.0;
}

TEST_F(CityRenderTest, AmbulanceReadsWhiteAndFireEngineRed) {
  renderer.Settings().fog = false;
  renderer.Settings().skyTop = renderer.Settings().skyHorizon =
      renderer.Settings().skyGround = {0.2f, 0.6f, 0.3f, 1.0f};
  const Rgb background{51, 153, 77};
  VehicleRosterEntry ambulance;
  ambulance.Name = "City Ambulance";
  VehicleRosterEntry fire;
  fire.Name = "Fire Engine";
  fire.IsFireEngine = true;
  fire.BodySize = {2.4f, 2.6f, 7.6f};
  fire.HalfTrack = 1.0f;
  fire.HalfBase = 2.4f;
  fire.WheelRadius = 0.5f;
  GameObject* a = scene.CreateGameObject("Ambulance");
  a->GetTransform().SetPosition({0, 0, 200});
  const VehicleModel am = BuildVehicleModel(*a, VehicleLookFor(ambulance));
  GameObject* e = scene.CreateGameObject("FireEngine");
  e->GetTransform().SetPosition({0, 0, -200});
  const VehicleModel fm = BuildVehicleModel(*e, VehicleLookFor(fire));
  EXPECT_EQ(am.Ladder, nullptr);
  EXPECT_NE(fm.Ladder, nullptr);

  auto white = [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; };
  auto red = [](Rgb c) { return c.r > 90 && c.g < c.r * 0.4 && c.b < c.r * 0.4; };
  // The sun behind the camera, on the vehicles' right sides.
  Camera* camera = AddCamera({9.0f, 1.8f, 200.0f}, {0, 1.3f, 200.0f}, -90.0f);
  const Frame side = Draw();
  const double ambulanceWhite = Share(side, background, white), ambulanceRed = Share(side, background, red);
  camera->GetTransform().SetPosition({11.0f, 1.8f, -200.0f});
  camera->GetTransform().LookAt({0, 1.5f, -200.0f});
  const Frame engine = Draw();
  const double engineWhite = Share(engine, background, white), engineRed = Share(engine, background, red);
  // Mostly white against mostly red; each has some of the other colour in its livery.
  EXPECT_GT(ambulanceWhite, 0.35);
  EXPECT_GT(engineRed, 0.35);
  EXPECT_GT(ambulanceWhite, 2.0 * engineWhite);
  EXPECT_GT(engineRed, 2.0 * ambulanceRed);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

/// The whole of a map, built once for the test program, drawn from wherever a test puts the camera.
class WholeMap {
 public:
  explicit WholeMap(const CityLayout& layout) : layout(layout) {
    Device().SetHeadlessSize(320, 180);
    renderer = &scene.AddSystem<Renderer>(Device(), scene);
    renderer->SetPresentEnabled(false);
    city = BuildCity(scene, layout);
    GameObject* go = scene.CreateGameObject("Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<Camera>();
    camera->SetFarClipPlane(1500.0f);
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<Light>();
  }
  Frame Look(Vector3 eye, Vector3 at) {
    Device().SetHeadlessSize(320, 180);
    camera->GetTransform().SetPosition(eye);
    camera->GetTransform().LookAt(at);
    scene.Frame(0.02f);
    return {Device().Width(), Device().Height(), Device().ReadPixels()};
  }
  const CityLayout& layout;
  Scene scene;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  CityObjects city;
};

WholeMap& Wrenfield() {
  static WholeMap map(FullWrenfield());
  return map;
}

/// A street with a block of `district` on one side: the camera stands at its start looking along it.
bool StreetIn(const CityLayout& l, CityDistrict district, Vector3& eye, Vector3& at) {
  for (const CityRoad& r : l.Roads) {
    if (r.Length < 70.0f) continue;
    for (const CityBlock& b : l.Blocks) {
      if (b.District != district || (b.Buildings.empty() && district != CityDistrict::Park)) continue;
      if (!b.Area.Grown(1.0f).Overlaps(r.Area())) continue;
      // Past the zebra crossing at its start.
      const Vector2 along = r.AlongX ? Vector2{8.0f, 0.0f} : Vector2{0.0f, 8.0f};
      const Vector2 s = r.Start() + along, e = r.End();
      const Vector2 side = r.AlongX ? Vector2{0.0f, -r.Width * 0.25f} : Vector2{r.Width * 0.25f, 0.0f};
      eye = {s.x + side.x, 1.8f, s.y + side.y};
      at = {e.x + side.x, 4.0f, e.y + side.y};
      return true;
    }
  }
  return false;
}

TEST(CityDistrictRender, EachDistrictShowsRoadBuildingsAndSky) {
  WholeMap& map = Wrenfield();
  const std::pair<const char*, CityDistrict> districts[] = {
      {"centre", CityDistrict::Centre},         {"residential", CityDistrict::Residential},
      {"industrial", CityDistrict::Industrial}, {"docks", CityDistrict::Docks},
      {"waterfront", CityDistrict::Waterfront}, {"park", CityDistrict::Park},
      {"countryside", CityDistrict::Countryside}};
  for (const auto& [name, district] : districts) {
    SCOPED_TRACE(name);
    Vector3 eye, at;
    ASSERT_TRUE(StreetIn(map.layout, district, eye, at));
    const Frame f = map.Look(eye, at);
    const Rgb sky = f.Mean(140, 0, 180, 8), road = f.Mean(140, 165, 180, 180);
    EXPECT_GT(sky.b, sky.r + 15) << "sky " << sky;
    EXPECT_LT(road.g, 120) << "road " << road;
    EXPECT_LT(std::abs(road.r - road.b), 25) << "road " << road;
    // Beside the street: something that is neither sky nor tarmac (walls, windows, trees).
    const int beside = f.Count([&](Rgb c) { return c.Distance(sky) > 45 && c.Distance(road) > 45; });
    EXPECT_GT(beside, 320 * 180 / 12);
    const Renderer::Stats& stats = map.renderer->LastFrameStats();
    // The whole map is there, but only the cells in view cost a draw.
    EXPECT_GT(stats.meshesCulled, stats.meshesDrawn * 4);
    EXPECT_LT(stats.drawCalls, 160);
  }
}

double MeanDifference(const Frame& a, const Frame& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return sum / static_cast<double>(a.rgba.size());
}

TEST(CityWrapRender, CrossingTheEdgeShowsTheSameViewAsBeforeIt) {
  WholeMap& map = Wrenfield();
  const float size = map.layout.GroundSize, h = size * 0.5f;
  ASSERT_GT(map.renderer->Settings().wrapPeriod, 0.0f) << "the city turned the wrap-around drawing on";
  // On Marsh Road, just short of the east edge looking on east; then the same view after the wrap moved
  // everything by one map's width.
  const Vector3 eye{h - 0.5f, 1.8f, -2.0f}, at{h + 80.0f, 2.5f, -2.0f};
  const Frame before = map.Look(eye, at);
  const Frame after = map.Look(eye - Vector3{size, 0, 0}, at - Vector3{size, 0, 0});
  EXPECT_LT(MeanDifference(before, after), 2.0);
  // Without it the world would end at the edge.
  map.renderer->Settings().wrapPeriod = 0.0f;
  const Frame ended = map.Look(eye, at);
  map.renderer->Settings().wrapPeriod = size;
  EXPECT_GT(MeanDifference(before, ended), 4.0);
  // The road goes on over the edge: tarmac straight ahead below the horizon.
  const Rgb ahead = before.Mean(150, 110, 170, 130);
  EXPECT_LT(ahead.g, 140) << ahead;
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(CityView, TheMapInPlaySetsTheDrawDistanceAndTheWrapAndTakesThemAway) {
  Device().SetHeadlessSize(64, 36);
  Scene scene;
  Renderer& renderer = scene.AddSystem<Renderer>(Device(), scene);
  renderer.Settings().fogEnd = 400.0f;
  CityLayout wraps = CutCityLayout(FullWrenfield(), {{-60.0f, -60.0f}, {60.0f, 60.0f}});
  wraps.Wraps = true;
  const CityLayout bounded = CutCityLayout(FullWrenfield(), {{-60.0f, -60.0f}, {60.0f, 60.0f}});
  GameObject* first = scene.CreateGameObject("First");
  GameObject* second = scene.CreateGameObject("Second");
  BuildCity(scene, wraps, &first->GetTransform());
  BuildCity(scene, bounded, &second->GetTransform());
  first->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(renderer.Settings().wrapPeriod, 0.0f);
  EXPECT_EQ(renderer.Settings().drawDistance, 0.0f);
  first->SetActive(true);
  EXPECT_EQ(renderer.Settings().wrapPeriod, wraps.GroundSize);
  EXPECT_NEAR(renderer.Settings().drawDistance, 420.0f, 1e-3f) << "just past the fog";
  // Switching maps the way the game does, the next one on before the last one off.
  second->SetActive(true);
  first->SetActive(false);
  EXPECT_EQ(renderer.Settings().wrapPeriod, 0.0f);
  EXPECT_GT(renderer.Settings().drawDistance, 0.0f);
  second->SetActive(false);
  EXPECT_EQ(renderer.Settings().drawDistance, 0.0f);
}

}  // namespace
}  // namespace sv
