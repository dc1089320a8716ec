#pragma once
// The on-foot side of the assembled game: the player who walks, the drivers at the wheels, and the rooms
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
struct CityObjects;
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

/// Opens the rooms of a map's town to the player: each room carries the player in and out
/// (InteriorController) through a walk-through doorway before its street door and one inside at its
/// entrance. `town` is what BuildCity made of `layout`.
void OpenInteriors(const CityLayout& layout, const CityObjects& town);

}  // namespace sv
