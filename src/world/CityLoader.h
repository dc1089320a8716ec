#pragma once
// Builds a map's town the first time the map comes into play, under the map's root: the start-up
// builds no town, and a map never entered never takes the memory of one. On the map's root, added
// while the root is inactive; the map's layout is read from the scene's MapAtlas.

#include <optional>

#include "platform/core/Component.h"
#include "world/CityBuilder.h"

namespace sv {

class CityLoader : public Behaviour {
 public:
  /// The map's id in the scene's MapAtlas. Set before the root is first activated.
  int MapId = 0;

  /// The town as built, or null before the map first came into play (or when the atlas has no such map).
  const CityObjects* City() const { return city ? &*city : nullptr; }

 protected:
  /// The first time only: builds the town, so that everything below the root is there by the time
  /// the activation that brought the map into play returns.
  void OnEnable() override;

 private:
  std::optional<CityObjects> city;
};

}  // namespace sv
