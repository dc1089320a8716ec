// What the draw pass leaves out and what it draws twice: meshes past the draw distance, a far mesh's
// small parts (level of detail), and the far side of a world that wraps round, drawn again across the
// edge the camera looks over.

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/render/MeshSetRenderer.h"

namespace sv::test {
namespace {

const Color kOrange(1.0f, 0.5f, 0.0f);

bool IsSky(Rgb c) { return Near(c, ToRgb(RenderTestScene::kSky)); }

TEST(Culling, NothingPastTheDrawDistanceIsDrawn) {
  RenderTestScene t;
  t.camera->SetFarClipPlane(1000.0f);
  GameObject* box = t.Add(Mesh::Box(), Material::Flat(kOrange), {0, 0, 300}, {40, 40, 1});
  t.renderer->Settings().drawDistance = 250.0f;
  const Frame far = t.Draw();
  EXPECT_PRED1(IsSky, far.At(80, 60));
  EXPECT_EQ(t.renderer->LastFrameStats().meshesDrawn, 0);
  EXPECT_EQ(t.renderer->LastFrameStats().meshesCulled, 1);
  // Measured to the nearest point of its bounds: a wide mesh whose near edge is in reach is drawn whole.
  box->GetTransform().SetLocalScale({40, 40, 110});
  const Frame reaching = t.Draw();
  EXPECT_FALSE(IsSky(reaching.At(80, 60)));
  t.renderer->Settings().drawDistance = 0.0f;
  box->GetTransform().SetLocalScale({40, 40, 1});
  EXPECT_FALSE(IsSky(t.Draw().At(80, 60))) << "0 draws as far as the far plane";
}

/// Two boxes in one mesh: its first indices the left one, the rest the right one.
std::shared_ptr<Mesh> LeftThenRight(int& leftIndices) {
  auto mesh = std::make_shared<Mesh>(*Mesh::Box());
  for (Vector3& p : mesh->positions) p.x -= 1.5f;
  leftIndices = static_cast<int>(mesh->indices.size());
  const Mesh right = *Mesh::Box();
  const auto base = static_cast<uint32_t>(mesh->positions.size());
  for (size_t i = 0; i < right.positions.size(); ++i) {
    mesh->positions.push_back(right.positions[i] + Vector3{1.5f, 0, 0});
    mesh->normals.push_back(right.normals[i]);
    mesh->uvs.push_back(right.uvs[i]);
  }
  for (uint32_t i : right.indices) mesh->indices.push_back(base + i);
  return mesh;
}

TEST(Culling, AFarMeshDrawsOnlyTheLeadingPartOfItsIndices) {
  RenderTestScene t;
  int left = 0;
  GameObject* go = t.Add(LeftThenRight(left), Material::Flat(kOrange), {0, 0, 6});
  auto* renderer = go->GetComponent<MeshRenderer>();
  renderer->SetLod(20.0f, left);
  const Frame near = t.Draw();
  EXPECT_FALSE(IsSky(near.At(60, 60)));
  EXPECT_FALSE(IsSky(near.At(100, 60)));
  // Farther than 20 m (and larger, so it covers the same pixels): only the left box is left.
  go->GetTransform().SetPosition({0, 0, 60});
  go->GetTransform().SetLocalScale({10, 10, 10});
  const Frame far = t.Draw();
  EXPECT_FALSE(IsSky(far.At(60, 60)));
  EXPECT_PRED1(IsSky, far.At(100, 60));
  renderer->SetLod(0.0f, 0);
  EXPECT_FALSE(IsSky(t.Draw().At(100, 60))) << "a distance of 0 turns it off";
}

TEST(Culling, AWrappingWorldShowsItsFarSideAcrossTheEdge) {
  RenderTestScene t;
  constexpr float period = 1000.0f;
  t.camera->SetFarClipPlane(1000.0f);
  // The camera stands 20 m short of the east edge looking east; the box stands just inside the west
  // edge, which lies beyond the east one for a world that wraps.
  t.camera->GetTransform().SetPosition({period * 0.5f - 20.0f, 0, 0});
  t.camera->GetTransform().SetEulerAngles({0, 90, 0});
  t.Add(Mesh::Box(), Material::Flat(kOrange), {-period * 0.5f + 10.0f, 0, 0}, {4, 4, 4});
  t.renderer->Settings().drawDistance = 200.0f;
  const Frame flat = t.Draw();
  EXPECT_PRED1(IsSky, flat.At(80, 60));
  t.renderer->Settings().wrapPeriod = period;
  const Frame wrapped = t.Draw();
  EXPECT_FALSE(IsSky(wrapped.At(80, 60)));
  EXPECT_EQ(t.renderer->LastFrameStats().wrapCopiesDrawn, 1);
  // The copy stands where the box would be one period on: it looks the same as a box put there.
  RenderTestScene there;
  there.camera->SetFarClipPlane(1000.0f);
  there.camera->GetTransform().SetPosition({period * 0.5f - 20.0f, 0, 0});
  there.camera->GetTransform().SetEulerAngles({0, 90, 0});
  there.Add(Mesh::Box(), Material::Flat(kOrange), {period * 0.5f + 10.0f, 0, 0}, {4, 4, 4});
  const Frame real = there.Draw();
  for (int x = 0; x < real.width; x += 7)
    for (int y = 0; y < real.height; y += 7) ASSERT_PRED2(Near, wrapped.At(x, y), real.At(x, y)) << x << ", " << y;
  // Away from the edge nothing is drawn twice.
  t.camera->GetTransform().SetPosition({0, 0, 0});
  t.Draw();
  EXPECT_EQ(t.renderer->LastFrameStats().wrapCopiesDrawn, 0);
}

TEST(Culling, AMeshSetDrawsEachPartWithItsMaterialAndCullsThemOneByOne) {
  RenderTestScene t;
  auto box = [](Vector3 at) {
    auto mesh = std::make_shared<Mesh>(*Mesh::Box());
    for (Vector3& p : mesh->positions) p += at;
    return mesh;
  };
  const Color blue(0.0f, 0.2f, 1.0f);
  auto* set = t.scene.CreateGameObject("Set")->AddComponent<MeshSetRenderer>();
  set->Add(box({-1.5f, 0, 6}), Material::Flat(kOrange));
  set->Add(box({1.5f, 0, 6}), Material::Flat(blue));
  set->Add(box({0, 0, -6}), Material::Flat(kOrange));  // behind the camera
  const Frame f = t.Draw();
  EXPECT_GT(f.At(60, 60).r, f.At(60, 60).b);
  EXPECT_GT(f.At(100, 60).b, f.At(100, 60).r);
  EXPECT_EQ(t.renderer->LastFrameStats().meshesDrawn, 2);
  EXPECT_EQ(t.renderer->LastFrameStats().meshesCulled, 1);
  // Switched off, none of them.
  set->SetEnabled(false);
  EXPECT_PRED1(IsSky, t.Draw().At(60, 60));
}

}  // namespace
}  // namespace sv::test
