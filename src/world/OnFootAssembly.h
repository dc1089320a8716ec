#pragma once
// The on-foot side of the assembled game: the player who walks, the drivers at the wheels, and the shops
// one can walk into. The scene assembler calls these once each, after the managers exist and before they
// wake.

#include <vector>

namespace sv {

class CameraManager;
class GameManager;
class InterfaceBinder;
class PeopleLibrary;
class Scene;
class SoundSynth;
class VehicleManager;
struct CityLayout;
struct Maps;
struct MapSpec;
struct VehicleRosterEntry;

/// Builds the walker and hands it to the game flow (its Player and tools), to the walking camera (the
/// head) and to the drag area behind the HUD (the widget with the role "PlayerDragListener"); its
/// controls feed it while walking. Without people it walks with no arms or tools.
void AssembleOnFootPlayer(Scene& scene, const PeopleLibrary* people, SoundSynth* synth,
                          const InterfaceBinder& binder, GameManager& game, CameraManager& camera);

/// Seats a driver at the wheel of every vehicle of `vehicles` (built from `roster`, in its order): a
/// paramedic, a firefighter in the fire engines, eyes at the driver's-eye camera point.
void SeatDrivers(Scene& scene, const PeopleLibrary& people, const std::vector<VehicleRosterEntry>& roster,
                 VehicleManager& vehicles);

/// Shops with a doorway on the street for the buildings nearest each map's spawn point, their rooms
/// standing apart under the town; part of their map (shown and hidden with it).
void BuildMapInteriors(Scene& scene, const std::vector<MapSpec>& specs, const std::vector<CityLayout>& cities,
                       const Maps& maps);

/// How many shops each map gets.
inline constexpr int kShopsPerMap = 3;

}  // namespace sv
