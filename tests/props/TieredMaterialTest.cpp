/*
 * Checks which material a renderer holds after a factory component has applied tiered materials to
 * it for the active graphics tier. Both tests build the object inactive, fill in the fields and
 * then activate it, and read the renderer straight afterwards without running a frame. Materials
 * are compared by pointer, so an equal copy would not pass.
 */
#include <gtest/gtest.h>

#include "TestNames.h"
#include "platform/core/Scene.h"
#include "platform/render/GraphicsTier.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "props/TieredMaterial.h"

namespace sv {
namespace {

struct TierCase {
  int activeTier;
  const char* expected;  // which material the renderer ends with
};

class TieredMaterials : public ::testing::TestWithParam<TierCase> {
 protected:
  // The active tier is static and outlives each scene, so it is put back to the highest to keep
  // one case from affecting the next test.
  void TearDown() override { GraphicsTier::SetActive(GraphicsTier::Highest); }
};

TEST_P(TieredMaterials, TheLastQualifyingTierWins) {
  auto original = std::make_shared<Material>();
  auto basic = std::make_shared<Material>();
  auto rich = std::make_shared<Material>();
  auto tiers = std::make_shared<TieredMaterial>();
  // Each entry pairs a material with its lowest tier. Tier 1 meets neither, tier 2 meets only
  // basic, and tier 3 meets both, where the later entry wins.
  tiers->materialTiers = {{basic, 2}, {rich, 3}};

  GraphicsTier::SetActive(GetParam().activeTier);
  Scene scene;
  GameObject* go = scene.CreateGameObject("Trailer");
  go->SetActive(false);  // fields first, then creation, as the world builds objects
  auto* renderer = go->AddComponent<MeshRenderer>(nullptr, original);
  go->AddComponent<TieredMaterialFactory>()->tieredMaterials = {tiers};
  go->SetActive(true);

  const std::string name = GetParam().expected;
  const auto& expected = name == "rich" ? rich : name == "basic" ? basic : original;
  EXPECT_EQ(renderer->GetMaterial(), expected);
}

INSTANTIATE_TEST_SUITE_P(Tiers, TieredMaterials,
                         ::testing::Values(TierCase{1, "original"}, TierCase{2, "basic"},
                                           TierCase{3, "rich"}),
                         [](const auto& i) {
                           return sv::test::ParamName("Tier", i.param.activeTier, i.param.expected);
                         });

TEST(TieredMaterial, AnEmptyEntryLeavesTheSlotAlone) {
  auto original = std::make_shared<Material>();
  Scene scene;
  GameObject* go = scene.CreateGameObject("Prop");
  go->SetActive(false);
  auto* renderer = go->AddComponent<MeshRenderer>(nullptr, original);
  // A null entry must be skipped without being dereferenced, and must not clear the renderer's
  // material.
  go->AddComponent<TieredMaterialFactory>()->tieredMaterials = {nullptr};
  go->SetActive(true);
  EXPECT_EQ(renderer->GetMaterial(), original);
}

}  // namespace
}  // namespace sv
