/*
 * Turns a siren type into its label text, with "None" for a value outside the enum.
 */
#include "vehicles/VehicleData.h"

namespace sv {

const char* SirenTypeName(SirenTypes type) {
  switch (type) {
    case SirenTypes::None: return "None";
    case SirenTypes::Stinger: return "Stinger";
    case SirenTypes::Wail: return "Wail";
    case SirenTypes::Yelp: return "Yelp";
  }
  return "None";
}

}  // namespace sv
