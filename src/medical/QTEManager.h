#pragma once
// Starts the medical mini-games (quick-time events) by name and tells whoever waits that one was won.
// A mini-game's name is the name of its panel object. There is no losing: a mini-game runs until it
// is won (FinishQTE) or abandoned when the level is left (FailQTE).
//
// Wiring: the treatment animation's pause calls StartQTE(name) and subscribes its resume to
// QTEComplete; the break-free step calls StartQTE("Break") with the object's Explode subscribed; the
// level clean-up calls FailQTE(); the game flow calls SetInputs each frame and SetPromptKeys when the
// control method changes.

#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "medical/QTEInputs.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace sv {

class QTEComponent;
class Transform;

class QTEManager : public Behaviour {
 public:
  using QTECompleteAction = Delegate<>;

  /// The name the break-free step starts; the only name fixed by code.
  static constexpr std::string_view BreakName = "Break";

  /// The newest manager (a later one replaces an earlier one); cleared when that one is destroyed.
  static QTEManager* Instance;

  /// Runs once when the running mini-game is won, then is emptied; FailQTE empties it unheard.
  Event<> QTEComplete;
  /// The mini-game panels present in the interface, searched in order by StartQTE (scene).
  std::vector<Ref<QTEComponent>> QTEs;
  /// Where the mini-games' sounds play: the player's camera (scene). Empty: plain 2D sound.
  Ref<Transform> PlayerCamera;

  /// The running mini-game, or null.
  QTEComponent* ActiveQTE() const { return activeQTE.Get(); }

  /// Starts the first entry of QTEs whose object is named exactly `name` and makes it the active one.
  /// A name that matches no panel does nothing (whoever waits on QTEComplete keeps waiting).
  void StartQTE(std::string_view name);
  /// Called by the running mini-game when it is won: the active one is cleared and QTEComplete is
  /// emptied, then the subscribers it held run once each (so one of them may start the next
  /// mini-game and subscribe again). The mini-game closes its panel right after.
  void FinishQTE();
  /// Abandons the running mini-game: its panel is closed, none is active, and QTEComplete is emptied
  /// without running. Safe with no mini-game running.
  void FailQTE();

  /// This frame's keys and pad controls. Call once per frame before the mini-games update (they run
  /// at execution order 100: any Update of a lower order will do). Values count only in the frame
  /// they are given, so a frame without a call reads as no input.
  void SetInputs(const QTEInputs& inputs);
  /// The inputs given this frame, or none.
  QTEInputs Inputs() const;

  /// The key names the panels show, in the terms of the device in use: the confirm key for taps and
  /// presses ("Space", "A", "Tap") and the control that moves the handles ("Arrows", "Stick",
  /// "Drag"). The running panel follows at its next update.
  void SetPromptKeys(std::string confirmKey, std::string moveKey);
  const std::string& ConfirmKey() const { return confirmKey; }
  const std::string& MoveKey() const { return moveKey; }

  /// Plays `sound` once through the sound manager at PlayerCamera (pitch 1, volume 1). Nothing
  /// without a sound manager.
  void PlaySoundAtPlayer(SoundManager::SoundList sound) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<QTEComponent> activeQTE;
  QTEInputs inputs;
  long long inputsFrame = -1;
  std::string confirmKey = "Tap";
  std::string moveKey = "Drag";
};

}  // namespace sv
