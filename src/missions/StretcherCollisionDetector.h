#pragma once
// The stretcher running into something: on the stretcher's trigger collider, under the player. When it
// meets a building, an obstacle, a vehicle or a person it jams the player (PlayerHandler's
// BlockMovement, with the input and look at that moment, which the walker's jam hold reads); when that
// contact ends the jam is over. The player's own body is not something to run into.

#include <string_view>

#include "platform/core/Component.h"

namespace sv {

class GameObject;
class PlayerHandler;

class StretcherCollisionDetector : public Behaviour {
 public:
  /// A blocking contact is in progress.
  bool _isMonitored = false;

  /// The tags of what the stretcher cannot pass through.
  static bool IsBlockingTag(std::string_view tag);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  /// Put down mid-jam (no contact end arrives for a hidden stretcher): the player is let go.
  void OnDisable() override;

 private:
  PlayerHandler* Pusher() const;
  bool Blocks(const GameObject& other) const;
};

}  // namespace sv
