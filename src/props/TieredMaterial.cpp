#include "props/TieredMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/render/GraphicsTier.h"
#include "platform/render/MeshRenderer.h"

namespace sv {

std::shared_ptr<Material> TieredMaterial::Choose(int activeTier) const {
  std::shared_ptr<Material> chosen;
  for (const MaterialTier& tier : materialTiers)
    if (tier.minimumTier <= activeTier) chosen = tier.material;
  return chosen;
}

void TieredMaterialFactory::Awake() {
  // Our renderers have one material slot: slot 0 is the only one a tier list can fill.
  auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
  if (!renderer || tieredMaterials.empty() || !tieredMaterials[0]) return;
  if (auto material = tieredMaterials[0]->Choose(GraphicsTier::Active()))
    renderer->SetMaterial(std::move(material));
}

}  // namespace sv
