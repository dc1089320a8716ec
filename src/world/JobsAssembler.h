#pragma once
// The ambulance jobs in the assembled game: the mission controller and the job driver, their interface
// taken from the bound layout (the call prompt with its radio and its accept and decline keys, the
// brief, the compass and distance, the patient's condition with the heart-rate monitor, "People Saved",
// the buttons the steps show and hide, the hint pointers), and each map's job sets read from
// `jobs/<map>/` of the content folder, kept under that map's root.

#include <filesystem>

namespace sv {

class GameObject;
struct FireEffects;
class InterfaceBinder;
class Scene;
struct GameServices;
struct Maps;
struct WorldContent;

/// Builds the jobs into `scene` on one object (their fires looking as `fireLooks` says), left inactive:
/// activate it with the managers. The contact reports the jobs answer come with each player vehicle (its
/// crash detector); the player on foot gets the flame reports (fire fails a job). A job file that fails
/// its check is logged and left out; the other jobs still play.
GameObject* AssembleJobs(Scene& scene, const std::filesystem::path& contentDir, const WorldContent& content,
                         const FireEffects& fireLooks, const InterfaceBinder& binder, const Maps& maps,
                         const GameServices& services);

}  // namespace sv
