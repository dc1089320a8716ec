/*
 * Draws small scenes on the shared headless device and checks single pixels or pixel counts
 * against colours worked out by hand. Most tests build a fresh RenderTestScene, add meshes, lines
 * or glows, call Draw and look at pixel (80, 60), the middle of the 160 x 120 frame. The expected
 * values rest on that scene's fixed light: 0.2 ambient plus 0.5 sun gives 0.7 on a face turned to
 * the camera, and the sky is (51, 102, 204) in bytes. Together they cover sky, materials, fog,
 * culling, cameras, blending, lines and glows.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/render/LensFlare.h"
#include "platform/render/LineRenderer.h"

namespace sv::test {
namespace {

TEST(SceneRender, SkyAboveAndTheLitBoxInTheMiddle) {
  RenderTestScene t;
  t.Add(Mesh::Box(), Material::Flat(Color(1.0f, 0.5f, 0.0f)), {0, 0, 5});
  const Frame f = t.Draw();
  EXPECT_PRED2(Near, f.At(80, 2), ToRgb(RenderTestScene::kSky));
  // Ambient 0.2 plus the sun's 0.5 straight on the front face.
  EXPECT_PRED2(Near, f.At(80, 60), ToRgb(Color(0.7f, 0.35f, 0.0f)));
  // The count covers the whole mesh, including the faces turned away from the camera.
  EXPECT_EQ(t.renderer->LastFrameStats().trianglesDrawn, 12);  // a box's six faces
}

TEST(SceneRender, SkyGradientRunsFromHorizonToTop) {
  RenderTestScene t;
  RenderSettings& s = t.renderer->Settings();
  s.skyTop = Color(0.0f, 0.0f, 1.0f);
  s.skyHorizon = Color(1.0f, 1.0f, 1.0f);
  s.skyGround = Color(0.0f, 0.0f, 0.0f);
  // A negative pitch turns the camera upwards.
  t.camera->GetTransform().SetEulerAngles({-80, 0, 0});  // looking almost straight up
  const Frame up = t.Draw();
  t.camera->GetTransform().SetEulerAngles({0, 0, 0});
  const Frame level = t.Draw();
  // Red tells the three sky colours apart: it is 1 at the horizon and 0 in both the top and the
  // ground colour.
  EXPECT_LT(up.At(80, 60).r, 40);      // near the zenith: the top colour
  EXPECT_GT(level.At(80, 58).r, 200);  // at the horizon: the horizon colour
  EXPECT_LT(level.At(80, 119).r, 60);  // below it: the ground colour
}

struct MaterialCase {
  const char* name;
  std::shared_ptr<Material> material;
  Color expected;
};

TEST(SceneRender, MaterialsShadeAsDescribed) {
  auto vertexColored = Material::VertexColors();
  vertexColored->color = Color(1.0f, 1.0f, 0.5f);
  auto unlit = Material::Flat(Color(0.2f, 0.6f, 0.4f));
  unlit->lit = false;
  auto glowing = Material::Flat(Color(0.2f, 0.2f, 0.2f));
  glowing->emissive = Color(0.5f, 0.0f, 0.0f);
  // Lit colours are the base times 0.7, so 0.4, 0.8, 1.0 becomes 0.28, 0.56, 0.7. Emission is
  // added after the light: 0.2 * 0.7 + 0.5 = 0.64 in red. The emissive preset comes out at twice
  // its colour, with blue held at 1.0.
  const MaterialCase cases[] = {
      {"flat", Material::Flat(Color(0.4f, 0.8f, 1.0f)), Color(0.28f, 0.56f, 0.7f)},
      {"vertex colours", vertexColored, Color(0.0f, 0.7f, 0.0f)},  // green vertices times the base
      {"unlit", unlit, Color(0.2f, 0.6f, 0.4f)},
      {"emissive", glowing, Color(0.14f + 0.5f, 0.14f, 0.14f)},
      {"emissive preset", Material::Emissive(Color(0.1f, 0.3f, 0.9f)), Color(0.2f, 0.6f, 1.0f)},
  };
  for (const MaterialCase& c : cases) {
    RenderTestScene t;
    auto mesh = Mesh::Box();
    // Every mesh is given green vertices, so the other cases also show that their materials ignore
    // vertex colours.
    mesh->SetColor(Color::green());
    t.Add(mesh, c.material, {0, 0, 5});
    EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(c.expected)) << c.name;
  }
}

TEST(SceneRender, FogFadesFarObjectsLinearly) {
  struct Case {
    float distance;  // of the front face
    float fog;       // expected share of the fog colour
  };
  // The share is (distance - 10) / (110 - 10), held between 0 and 1: 60 m gives 0.5, and 300 m
  // stays at 1. At 60 m the lit red (0.7, 0, 0) is mixed halfway with white to (0.85, 0.5, 0.5).
  const Case cases[] = {{5.0f, 0.0f}, {60.0f, 0.5f}, {110.0f, 1.0f}, {300.0f, 1.0f}};
  for (const Case& c : cases) {
    RenderTestScene t;
    RenderSettings& s = t.renderer->Settings();
    s.fog = true;
    s.fogStart = 10.0f;
    s.fogEnd = 110.0f;
    s.fogColor = Color(1.0f, 1.0f, 1.0f);
    t.camera->SetFarClipPlane(1000.0f);
    // Scaled with distance so the box fills the same part of the view.
    const float size = c.distance * 0.2f;
    // The centre is pushed back by half the box's depth so that its front face lies at the stated
    // distance. For 60 m the size is 12, the centre 66 and the face 60.
    t.Add(Mesh::Box(), Material::Flat(Color(1.0f, 0.0f, 0.0f)), {0, 0, c.distance + size * 0.5f},
          Vector3::one() * size);
    const Color lit(0.7f, 0.0f, 0.0f);
    EXPECT_PRED3(NearTol, t.Draw().At(80, 60), ToRgb(Color::Lerp(lit, s.fogColor, c.fog)), 4) << c.distance;
  }
}

TEST(SceneRender, MaterialCanOptOutOfFog) {
  RenderTestScene t;
  RenderSettings& s = t.renderer->Settings();
  s.fog = true;
  s.fogStart = 0.0f;
  // The box's front face is 4.5 m away, well past the end of the fog, so a fogged material would
  // come out white.
  s.fogEnd = 1.0f;
  s.fogColor = Color::white();
  auto m = Material::Flat(Color::red());
  m->fogged = false;
  t.Add(Mesh::Box(), m, {0, 0, 5});
  EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(Color(0.7f, 0.0f, 0.0f)));
}

TEST(SceneRender, EveryPrimitiveShowsItsOutsideToTheCamera) {
  // Back faces are culled, so a primitive wound the wrong way would show the sky here.
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 euler;
  };
  const Case cases[] = {
      {"box", Mesh::Box(), {0, 0, 0}},
      {"cylinder", Mesh::Cylinder(), {0, 0, 0}},
      {"cylinder cap", Mesh::Cylinder(), {-90, 0, 0}},  // its top turned towards the camera
      {"sphere", Mesh::Sphere(), {0, 0, 0}},
      {"plane", Mesh::Plane(), {-90, 0, 0}},  // stood up, facing the camera
  };
  for (const Case& c : cases) {
    RenderTestScene t;
    GameObject* go = t.Add(c.mesh, Material::Flat(Color::red()), {0, 0, 3});
    go->GetTransform().SetEulerAngles(c.euler);
    const Rgb centre = t.Draw().At(80, 60);
    // The sky has red 51 and blue 204, so both limits fail if the surface is missing. They are
    // loose because tilted and curved faces catch the sun differently.
    EXPECT_GT(centre.r, 100) << c.name;
    EXPECT_LT(centre.b, 20) << c.name;
  }
}

TEST(SceneRender, MalformedMeshIsSkippedWithOneLogLine) {
  RenderTestScene t;
  auto bad = Mesh::Box();
  // Three indices keep the count a multiple of three; only 1000 is out of range.
  bad->indices.push_back(1000);
  bad->indices.push_back(0);
  bad->indices.push_back(1);
  t.Add(bad, Material::Flat(Color::red()), {0, 0, 5});
  LogCapture log;
  EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(RenderTestScene::kSky));
  t.Draw();
  // Two frames were drawn, so the warning must not be repeated for every frame.
  EXPECT_EQ(log.Count("render: a mesh with mismatched arrays"), 1);
}

TEST(SceneRender, PackedMeshDrawsLikeItsArraysAndComesBackAfterBeingOutOfView) {
  RenderTestScene t;
  auto packed = Mesh::Box();
  packed->Pack();
  GameObject* box = t.Add(packed, Material::Flat(Color(1.0f, 0.5f, 0.0f)), {0, 0, 5});
  EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(Color(0.7f, 0.35f, 0.0f)));
  // Out of view long enough for its GPU copy to be let go, then back.
  box->GetTransform().SetPosition({0, 0, -50});
  for (int i = 0; i < 250; ++i) t.Draw();
  EXPECT_EQ(t.renderer->LastFrameStats().meshesOnGpu, 0);
  box->GetTransform().SetPosition({0, 0, 5});
  EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(Color(0.7f, 0.35f, 0.0f)));
  // Pack emptied the arrays, so the mesh has to be sent to the GPU again from its packed copy,
  // without being unpacked.
  EXPECT_TRUE(packed->IsPacked());
}

// The camera sits at the centre of a 4 m box and sees only the backs of its faces, which are
// culled.
TEST(SceneRender, InsideABoxTheCameraSeesOut) {
  RenderTestScene t;
  t.Add(Mesh::Box(), Material::Flat(Color::red()), {0, 0, 0}, Vector3::one() * 4.0f);
  EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(RenderTestScene::kSky));
}

TEST(SceneRender, CullingMaskSkipsOtherLayers) {
  RenderTestScene t;
  GameObject* box = t.Add(Mesh::Box(), Material::Flat(Color::red()), {0, 0, 5});
  box->SetLayer(5);
  // The mask has one bit per layer. Clearing bit 5 hides the box but not the sky; the second mask
  // keeps bit 5 alone, and the box appears.
  t.camera->SetCullingMask(Layers::AllLayers & ~(1u << 5));
  EXPECT_PRED2(Near, t.Draw().At(80, 60), ToRgb(RenderTestScene::kSky));
  t.camera->SetCullingMask(1u << 5);
  EXPECT_GT(t.Draw().At(80, 60).r, 150);
}

TEST(SceneRender, SolidColourClearAndSecondCameraOverlay) {
  RenderTestScene t;
  t.camera->SetClearFlags(Camera::ClearFlags::SolidColor);
  t.camera->SetBackgroundColor(Color(0.0f, 1.0f, 0.0f));
  // A second camera, drawn later, adds a box over the first camera's picture without clearing it.
  GameObject* overlay = t.scene.CreateGameObject("Overlay");
  auto* cam2 = overlay->AddComponent<Camera>();
  // The higher depth makes this camera draw after the first one.
  cam2->SetDepth(1.0f);
  cam2->SetClearFlags(Camera::ClearFlags::DepthOnly);
  t.Add(Mesh::Box(), Material::Flat(Color::red()), {0, 0, 5}, {0.5f, 0.5f, 0.5f});
  const Frame f = t.Draw();
  // The corner is still the first camera's green only if the second camera left the colours
  // uncleared.
  EXPECT_PRED2(Near, f.At(5, 5), (Rgb{0, 255, 0}));
  EXPECT_GT(f.At(80, 60).r, 150);
  EXPECT_EQ(t.renderer->LastFrameStats().cameras, 2);
}

TEST(SceneRender, WorldToScreenPointLandsOnTheDrawnObject) {
  RenderTestScene t;
  const Vector3 p(2.0f, -1.0f, 12.0f);
  t.Add(Mesh::Box(), Material::Flat(Color::red()), p, Vector3::one() * 0.4f);
  const Frame f = t.Draw();
  const Vector3 s = t.camera->WorldToScreenPoint(p, 160, 120);
  EXPECT_NEAR(s.z, 12.0f, 1e-3f);
  // Screen points count y from the bottom while Frame::At counts rows from the top, hence the
  // flip: a y of 40 is row 79.
  EXPECT_GT(f.At(static_cast<int>(s.x), 119 - static_cast<int>(s.y)).r, 150);
  EXPECT_GT(s.x, 80.0f);  // right of centre
  EXPECT_LT(s.y, 60.0f);  // below centre
}

TEST(SceneRender, TransparentMaterialBlendsWithWhatIsBehind) {
  RenderTestScene t;
  auto glass = Material::Flat(Color(1.0f, 0.0f, 0.0f, 0.5f));
  glass->lit = false;
  t.Add(Mesh::Box(), glass, {0, 0, 5});
  const Rgb sky = ToRgb(RenderTestScene::kSky);
  // Half red over the sky: (255 + 51) / 2 = 153, 102 / 2 = 51 and 204 / 2 = 102. This holds
  // because only the front face is blended; with the back face as well, red would reach 204.
  EXPECT_PRED2(Near, t.Draw().At(80, 60), (Rgb{(255 + sky.r) / 2, sky.g / 2, sky.b / 2}));
}

TEST(SceneRender, WindowsAndRoadMarkingsBreakUpAFlatSurface) {
  auto windows = Material::Flat(Color(0.6f, 0.6f, 0.6f));
  windows->pattern = Material::Pattern::Windows;
  windows->patternScale = 3.0f;
  windows->patternAmount = 0.5f;
  windows->patternColor = Color(1.0f, 0.9f, 0.3f);
  auto road = Material::Flat(Color(0.2f, 0.2f, 0.2f));
  road->pattern = Material::Pattern::RoadMarkings;
  road->patternColor = Color::white();
  road->patternScale = 2.0f;
  for (auto material : {windows, road}) {
    RenderTestScene t;
    GameObject* go =
        t.Add(material == road ? Mesh::Plane() : Mesh::Box(), material, {0, 0, 30}, {24, 24, 24});
    // A plane lies flat with its normal up, so it is stood up to face the camera.
    if (material == road) go->GetTransform().SetEulerAngles({-90, 0, 0});
    const Frame f = t.Draw();
    auto bright = [](Rgb c) { return c.r > 160; };                         // markings: white at 0.7 light
    auto dull = [](Rgb c) { return c.r < 150 && c.r > 20 && c.b < 150; };  // not the sky
    // The counted area is 100 x 100 pixels. Lit road is about 0.2 * 0.7 * 255 = 36 and lit wall
    // about 107, both in the dull range, while the sky's blue of 204 keeps it out.
    EXPECT_GT(f.Count(30, 10, 130, 110, bright), 30);
    EXPECT_GT(f.Count(30, 10, 130, 110, dull), 1000);
  }
}

TEST(SceneRender, LineWidthIsInMetres) {
  auto redPixels = [](float width) {
    RenderTestScene t;
    auto* line = t.scene.CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 5}, {3, 0, 5}});
    line->SetWidth(width, width);
    line->SetColors(Color::red(), Color::red());
    return t.Draw().Count(0, 0, 160, 120, [](Rgb c) { return c.r > 200 && c.b < 100; });
  };
  const int thin = redPixels(0.1f), thick = redPixels(0.4f);
  EXPECT_GT(thin, 50);
  // The line keeps one distance from the camera, so its pixel count grows with its width: 0.4 /
  // 0.1 = 4. The tolerance allows for whole pixels at the edges of the thin line.
  EXPECT_NEAR(static_cast<float>(thick) / static_cast<float>(thin), 4.0f, 1.0f);
}

TEST(SceneRender, GlowBrightensAroundTheLampAndDisappearsAtZeroBrightness) {
  RenderTestScene t;
  auto* flare = t.scene.CreateGameObject("Siren")->AddComponent<LensFlare>();
  flare->GetTransform().SetPosition({0, 0, 5});
  flare->SetColor(Color(1.0f, 0.0f, 0.0f));
  flare->SetSize(0.5f);
  const Rgb sky = ToRgb(RenderTestScene::kSky);
  const Rgb lit = t.Draw().At(80, 60);
  EXPECT_GT(lit.r, sky.r + 100);  // additive over the sky
  // Ordinary blending with red would lower the sky's blue; adding light cannot.
  EXPECT_GE(lit.b, sky.b);
  flare->SetBrightness(0.0f);
  EXPECT_PRED2(Near, t.Draw().At(80, 60), sky);
}

TEST(SceneRender, GlowIsHiddenBehindAWall) {
  RenderTestScene t;
  t.Add(Mesh::Box(), Material::Flat(Color(0.0f, 0.0f, 1.0f)), {0, 0, 4}, {3, 3, 0.2f});
  auto* flare = t.scene.CreateGameObject("Siren")->AddComponent<LensFlare>();
  flare->GetTransform().SetPosition({0, 0, 8});
  flare->SetColor(Color::red());
  // The wall has no red at all, so red here would mean that the glow shows through. The sky's red
  // of 51 would fail too, so the wall must really be drawn.
  EXPECT_LT(t.Draw().At(80, 60).r, 10);
}

}  // namespace
}  // namespace sv::test
