#pragma once
// Plays the running medical mini-game with the keys a player uses for them: Space to tap or hold,
// the arrows to push the handle along its track. It looks at the game on screen (the heart's size,
// the handle's place) and says which keys to hold for the next frame.

namespace sv {

class QTEComponent;

class MiniGamePlayer {
 public:
  struct Keys {
    bool Space = false;
    bool Left = false, Right = false, Up = false, Down = false;
  };
  /// The keys for the next frame while `game` runs (none for null). Once per frame.
  Keys Next(QTEComponent* game);

 private:
  const QTEComponent* current = nullptr;
  bool held = false;
  bool tapped = false;
};

}  // namespace sv
