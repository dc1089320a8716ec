#pragma once
// The base of the medical mini-games. Each sits on its own interface panel object, which is inactive
// while the mini-game is not running: StartComponent shows it, Close hides it. A mini-game subscribes
// to its widget once, when its panel is first shown (Awake), and keeps that subscription.

#include <string>

#include "medical/QTEInputs.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class QTEManager;
class UILabel;
class UIWidget;
struct Color;

class QTEComponent : public Behaviour {
 public:
  /// Shows the panel and starts the mini-game, remembering `qteManager` for FinishQTE.
  virtual void StartComponent(QTEManager& qteManager) = 0;
  /// Hides the panel.
  virtual void Close() = 0;

  /// Shows which key plays this mini-game on the current device (scene; may be empty).
  Ref<UILabel> keyLabel;

  /// After the game flow's Update, which hands the manager this frame's inputs.
  int ExecutionOrder() const override { return 100; }

 protected:
  /// Which of the manager's key names the panel shows.
  enum class PromptKind { Confirm, Move };

  /// Remembers the manager, shows the key and activates the panel object.
  void Open(QTEManager& manager, PromptKind prompt);
  /// Deactivates the panel object.
  void Hide();
  /// Won: tells the manager (its subscribers run), closes, then plays AudioFeedback when asked.
  void Win(bool feedbackSound);
  /// This frame's keys and pad controls (none without a manager).
  QTEInputs Inputs() const;
  /// Brings keyLabel in line with the manager's key names (cheap when nothing changed).
  void RefreshKeyLabel();
  /// Sets the widget's colour to `rgb`, keeping its alpha; nothing for a null widget.
  static void Tint(UIWidget* widget, Color rgb);

  Ref<QTEManager> qteManager;

 private:
  PromptKind prompt = PromptKind::Confirm;
};

}  // namespace sv
