#pragma once
// Materials chosen by the device's graphics tier: a weaker device keeps the cheap look, a stronger one
// gets the richer material of the highest tier it reaches.

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace sv {

struct Material;

struct MaterialTier {
  std::shared_ptr<Material> material;
  /// The first graphics tier this material applies from (GraphicsTier::Lowest..Highest).
  int minimumTier = 1;
};

/// An authored list of tiers, in order; the last tier that qualifies wins.
struct TieredMaterial {
  std::vector<MaterialTier> materialTiers;
  /// The material for `activeTier`, or null when no tier qualifies.
  std::shared_ptr<Material> Choose(int activeTier) const;
};

/// Sets the materials of its object's renderer on creation, one TieredMaterial per material slot; an
/// empty entry leaves its slot as it is.
class TieredMaterialFactory : public Behaviour {
 public:
  std::vector<std::shared_ptr<const TieredMaterial>> tieredMaterials;

 protected:
  void Awake() override;
};

}  // namespace sv
