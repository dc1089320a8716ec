#pragma once
// The medical tools the player holds in the first-person view: a med kit, a defibrillator, an epinephrine
// syringe and an oxygen bottle with its mask, each a few boxes and cylinders in the right hand of the
// first-person arms, so the treatment animations move them with the hand. All start hidden; the game
// shows the one in hand. The stretcher is carried separately (PlayerHandler::Stretcher).

#include <array>
#include <string_view>

namespace sv {

class GameObject;
class Transform;

struct FirstPersonTools {
  /// By the tools' names ("MED_KIT", "DEFIBRILLATOR", "SYRINGE", "OXYGEN").
  struct Entry {
    std::string_view ToolName;
    GameObject* Object = nullptr;
  };
  std::array<Entry, 4> Tools;

  /// The tool's object, or null for a name that has none.
  GameObject* Find(std::string_view toolName) const;
};

/// Builds the four tools under `hand` (the arms' right hand, in its pose at the time of the call), seen
/// upright from `eye`. Each is an inactive object named after the tool ("MedKit", ...).
FirstPersonTools BuildFirstPersonTools(Transform& hand, const Transform& eye);

}  // namespace sv
