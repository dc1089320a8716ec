#pragma once
// Everything the game needs to put people in the scene: the looks of content/people.json, the clips
// and controllers of content/anim/, and builders that dress and animate a figure by those names.
// Loaded once by the world builder; the vehicles (driver, patient copy), the missions (patients, the
// stretcher's figure) and the on-foot player (first-person arms) build their figures through it.
//
// Controllers of the game and what drives them:
//   "Person"          Idle and Walk; bool "Walking". Walk covers 7 m/s at speed 1 (its clip's
//                     groundSpeed): set the animator's speed to the figure's speed over 7. Its
//                     "Footstep" curve is 1 as a foot lands.
//   "Patient"         Injured (lying, stirring) and Laying (lying still) on bool "Laying", and
//                     OnStretcher on bool "OnStretcher" (the stretcher's and the ambulance's copy).
//   "Driver"          Sitting, hands forward at the wheel.
//   "FirstPersonArms" Idle; the treatments add a state each, started by a trigger named after the
//                     tool ("MED_KIT", ...), whose clip calls PauseAnimatingForQTE(name) and ends
//                     with AnimationComplete. The player disables the animator at that last key,
//                     so a treatment clip ends in the Idle pose. Adding a treatment is a clip file
//                     and a state and an AnyState transition on its trigger in
//                     FirstPersonArms.controller.json; no code changes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "people/FigureBuilder.h"
#include "people/FigureLook.h"
#include "platform/anim/AnimationLibrary.h"

namespace sv {

namespace PeopleNames {
inline constexpr std::string_view Paramedic = "Paramedic";
inline constexpr std::string_view Firefighter = "Firefighter";
inline constexpr std::string_view PatientLook = "Patient";
inline constexpr std::string_view PersonController = "Person";
inline constexpr std::string_view PatientController = "Patient";
inline constexpr std::string_view DriverController = "Driver";
inline constexpr std::string_view ArmsController = "FirstPersonArms";
inline constexpr std::string_view Walking = "Walking";
inline constexpr std::string_view Laying = "Laying";
inline constexpr std::string_view OnStretcher = "OnStretcher";
}  // namespace PeopleNames

struct PeopleLibraryLoad;

class PeopleLibrary {
 public:
  /// Reads `contentDirectory`/people.json and `contentDirectory`/anim/. Logs the error once on failure.
  static PeopleLibraryLoad Load(const std::filesystem::path& contentDirectory);
  /// The skeletons the game's clips bind to and the operations its components take from clip events
  /// ("PauseAnimatingForQTE" with the quick-time event's name, "AnimationComplete" with nothing).
  static AnimationContentRules AnimationRules();

  const std::vector<FigureLook>& Looks() const { return looks; }
  /// Null when absent.
  const FigureLook* FindLook(std::string_view name) const;
  const AnimationLibrary& Animations() const { return animations; }

  /// A figure named `name` under `parent` wearing `look`, animated by `controller` (empty: none).
  /// An unknown look or controller is logged and the figure is not built (Root null).
  Figure Build(Scene& scene, Transform* parent, std::string name, std::string_view look,
               std::string_view controller) const;
  /// The first-person arms under `eye` in the sleeves of `look`, animated by "FirstPersonArms".
  Figure BuildFirstPersonArms(Transform& eye, std::string_view look) const;

 private:
  PeopleLibrary(std::vector<FigureLook> looks, AnimationLibrary animations);
  /// Index of the look, or -1 (logged).
  int LookIndex(std::string_view name) const;
  std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;

  std::vector<FigureLook> looks;
  std::vector<FigurePaint> paints;  // one per look
  AnimationLibrary animations;
};

struct PeopleLibraryLoad {
  std::optional<PeopleLibrary> Library;
  /// Empty on success; otherwise the one error line of the first file at fault.
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

}  // namespace sv
