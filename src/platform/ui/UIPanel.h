#pragma once
// A panel groups widgets: its alpha multiplies every widget below it (through FinalAlpha), and its
// depth orders its widgets against other panels' before their own depths are compared. A panel
// draws nothing; its rectangle matters only to widgets anchored to it.

#include "platform/ui/UIWidget.h"

namespace sv {

class UIPanel : public UIWidget {
 public:
  /// The panel's depth (the widget depth of the panel object) is the first sort key of its widgets.
  int PanelDepth() const { return Depth(); }
};

}  // namespace sv
