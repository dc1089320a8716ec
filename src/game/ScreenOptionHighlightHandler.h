#pragma once
// Controller navigation of one screen (or of the dialog): the menu-navigation input walks a highlight
// through Buttons, wrapping at both ends, and the confirm input runs the highlighted button's action
// (the first shown one when nothing is highlighted). Without a controller in use nothing is highlighted;
// the dialog still takes confirm then.

#include <vector>

#include "game/ScreenButtons.h"
#include "platform/core/Component.h"
#include "screens/ScreenManager.h"

namespace sv {

class UISprite;

class ScreenOptionHighlightHandler : public Behaviour {
 public:
  static constexpr Color TileHighlightColor{0.89f, 0.6f, 0.24f, 1.0f};
  /// The ring drawn around a highlighted button (a child named "HighlightFrame" of its sprite).
  static constexpr Color FrameColor{1.0f, 0.84f, 0.2f, 1.0f};
  /// A highlighted button keeps its own colour, brighter and opaque, so each stays recognisable and
  /// its caption readable.
  static Color HighlightColorFor(Color normal);

  /// The entries in navigation order (scene).
  std::vector<ScreenButtons> Buttons;
  /// The entry highlighted first.
  int StartingSelection = 0;
  /// This handler serves the dialog: it works while the dialog is open.
  bool IsPopupMessage = false;
  /// The screen it serves: it works while that screen is in front and no dialog is open.
  ScreenManager::ScreenType ScreenType = ScreenManager::ScreenType::Menu;

  /// −1 while nothing is highlighted.
  int SelectedID() const { return selectedID; }
  bool IsSetup() const { return isSetup; }
  /// Colours every entry for the current selection.
  void ChangeSelection();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool IsInFront() const;
  void Select(int id);
  bool IsShown(int id) const;
  int Step(int from, int direction) const;
  /// The frame around an entry's sprite, made on first use.
  static void ShowFrame(UISprite& sprite, bool shown);
  /// The first entry that is showing, or −1.
  int FirstShown() const;
  /// Runs an entry's button or house-advert tile; nothing for an id outside the list.
  void Confirm(int id);

  int selectedID = -1;
  bool isSetup = false;
};

}  // namespace sv
