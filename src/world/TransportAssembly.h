#pragma once
// Treating and carrying patients in the assembled game: the medical mini-games' manager with its four
// panels over the in-game screen, the walker's trolley made the wheeled stretcher, every vehicle's
// rear-door zone and swinging doors, and the patient copies the vehicles lay inside.

namespace sv {

class InterfaceBinder;
class PeopleLibrary;
class Scene;
struct GameServices;
struct GameWorld;

/// Patients a stretcher or a vehicle can carry, by person index 0 and up (the two-patient jobs).
inline constexpr int kCarriedPatients = 2;

/// Builds it all into `scene` once the managers, the jobs and the player are there. The patient figures
/// are made of `people` (without them the stretcher and the vehicles carry none).
void AssembleTransport(Scene& scene, const PeopleLibrary* people, const InterfaceBinder& binder,
                       const GameServices& services, GameWorld& world);

}  // namespace sv
