#pragma once
// The medical tools the player holds in the first-person view: a med kit, a defibrillator, an epinephrine
// syringe and an oxygen bottle with its mask, each a few boxes and cylinders in the right hand of the
// first-person arms, so the treatment animations move them with the hand. All start hidden; the game
// shows the one in hand. The stretcher is pushed in front: a trolley under the walker's stretcher carrier,
// its handle bar where the hands rest.

#include <array>
#include <string_view>

namespace sv {

class GameObject;
class Transform;

struct FirstPersonTools {
  /// By the tools' names ("STRETCHER", "MED_KIT", "DEFIBRILLATOR", "SYRINGE", "OXYGEN").
  struct Entry {
    std::string_view ToolName;
    GameObject* Object = nullptr;
  };
  std::array<Entry, 5> Tools;

  /// The tool's object, or null for a name that has none.
  GameObject* Find(std::string_view toolName) const;
};

/// Builds the four hand-held tools under `hand` (the arms' right hand, in its pose at the time of the
/// call), seen upright from `eye`, each an inactive object named after the tool ("MedKit", ...), and the
/// trolley under `stretcher` (the walker's carrier, level with the eyes; made inactive: it is the
/// STRETCHER tool's object) with its handle bar through the hand's wrist.
FirstPersonTools BuildFirstPersonTools(Transform& hand, const Transform& eye, Transform& stretcher);

}  // namespace sv
