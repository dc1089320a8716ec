#pragma once
// Drive the patient to the hospital's drop-off zone against the clock. What it does comes with the
// stretcher and patient transport; it has no data of its own.

#include "missions/BaseAmbulanceDestinationComponent.h"

namespace sv {

class HospitalDestination : public BaseAmbulanceDestinationComponent {
 public:
  HospitalDestination() : BaseAmbulanceDestinationComponent(ComponentType::HospitalDestination) {}
  using BaseAmbulanceDestinationComponent::BaseAmbulanceDestinationComponent;
};

}  // namespace sv
