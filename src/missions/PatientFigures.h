#pragma once
// The patient's figures, built from the game's people: the one lying at the scene, the ones carried on
// the stretcher, and the copies the vehicles show inside. Each carries an InjuredNPC with the patient's
// person index, so the figures of one patient find each other.

#include <memory>
#include <string_view>
#include <vector>

#include "vehicles/VehicleManager.h"

namespace sv {

class InjuredNPC;
class PeopleLibrary;
class Scene;
class Transform;

namespace PatientFigures {

/// The patient of `personIndex` lying at the scene under `parent` (on its origin, on its layer), stirring
/// on the ground ("Injured"), wearing `look` (empty: the patient's clothes). Null when the people content
/// lacks the look or the patient controller (logged by the library).
InjuredNPC* BuildLying(Scene& scene, const PeopleLibrary& people, Transform* parent, int personIndex,
                       std::string_view look = {});
/// The patient of `personIndex` carried on a stretcher or a vehicle's bed: lying still on its back
/// ("OnStretcher") with the head towards the parent's +z, on the parent's origin. Null as above.
InjuredNPC* BuildCarried(Scene& scene, const PeopleLibrary& people, Transform* parent, int personIndex,
                         std::string_view look = {});
/// The copies the vehicles lay inside, one for each person index below `count`; they keep `people`.
std::vector<VehicleManager::PatientLook> VehicleLooks(std::shared_ptr<const PeopleLibrary> people, int count);

}  // namespace PatientFigures
}  // namespace sv
