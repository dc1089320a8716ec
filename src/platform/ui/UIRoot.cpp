/*
 * Converts between screen pixels and centred interface units, keeps atlases by name, and gives the
 * order in which widgets are drawn. Conversions go through one scale, PixelSizeAdjustment, worked
 * out on each call, so a changed screen or design size takes effect at once. LateUpdate then
 * re-applies the anchors of the widgets that follow them each frame.
 */
#include "platform/ui/UIRoot.h"

#include <algorithm>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIWidget.h"

namespace sv {

void UIRoot::SetDesignSize(float width, float height) {
  designWidth = std::max(1.0f, width);
  designHeight = std::max(1.0f, height);
}

// The safe area is overwritten here, so a caller with a notched screen must call SetSafeArea after
// this, not before.
void UIRoot::SetScreenSize(float widthPixels, float heightPixels) {
  screenSize = {std::max(1.0f, widthPixels), std::max(1.0f, heightPixels)};
  safeArea = {0.0f, 0.0f, screenSize.x, screenSize.y};
}

float UIRoot::PixelSizeAdjustment(Vector2 screenPixels) const {
  const float w = std::max(1.0f, screenPixels.x);
  const float h = std::max(1.0f, screenPixels.y);
  switch (scaling) {
    case Scaling::FitHeight: return designHeight / h;
    // The larger ratio wins so that neither design side is cut off: 1280 x 720 on a 1024 x 768
    // screen gives max(1.25, 0.9375) = 1.25, and RootRect becomes 1280 x 960.
    case Scaling::FitBoth: return std::max(designWidth / w, designHeight / h);
    case Scaling::Pixels: return 1.0f;
  }
  return 1.0f;
}

Rect UIRoot::RootRect() const {
  const float adj = PixelSizeAdjustment();
  const float w = screenSize.x * adj;
  const float h = screenSize.y * adj;
  return {-0.5f * w, -0.5f * h, w, h};
}

Vector2 UIRoot::ScreenToRoot(Vector2 screenPixels) const {
  return (screenPixels - screenSize * 0.5f) * PixelSizeAdjustment();
}

Vector2 UIRoot::RootToScreen(Vector2 rootUnits) const {
  return rootUnits / PixelSizeAdjustment() + screenSize * 0.5f;
}

void UIRoot::AddAtlas(UIAtlas atlas) {
  // The name is taken out before the atlas is moved from; an atlas already stored under that name
  // is replaced.
  std::string name = atlas.Name();
  atlases.insert_or_assign(std::move(name), std::move(atlas));
}

const UIAtlas* UIRoot::FindAtlas(std::string_view name) const {
  auto it = atlases.find(name);
  return it == atlases.end() ? nullptr : &it->second;
}

std::vector<UIWidget*> UIRoot::CollectWidgets() const {
  struct Entry {
    UIWidget* widget;
    int panelDepth;
    int depth;
  };
  std::vector<Entry> entries;
  for (UIWidget* w : GetGameObject().GetComponentsInChildren<UIWidget>()) {
    if (!w->IsActiveAndEnabled()) continue;
    const UIPanel* panel = w->OwningPanel();
    // A panel's depth orders its group; the panel itself goes first within it.
    const int depth = panel == w ? std::numeric_limits<int>::min() : w->Depth();
    // Widgets without a panel join group 0, and panels of equal depth share one group, so their
    // widgets interleave by own depth.
    entries.push_back({w, panel ? panel->PanelDepth() : 0, depth});
  }
  // Stable: equal depths keep hierarchy order, later children in front.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    return a.depth < b.depth;
  });
  std::vector<UIWidget*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.widget);
  return out;
}

void UIRoot::UpdateAllAnchors() {
  // One pass number covers the whole sweep, so a widget already applied as another's target is
  // skipped.
  const int pass = UIWidget::NextAnchorPass();
  for (UIWidget* w : GetGameObject().GetComponentsInChildren<UIWidget>())
    if (w->anchorUpdate == UIWidget::AnchorUpdate::OnUpdate && w->IsActiveAndEnabled() && w->IsAnchored() &&
        w->anchorPass != pass)
      w->ApplyAnchors(pass);
}

UIRoot* UIRoot::FindFor(const Component& component) {
  return component.GetGameObject().GetComponentInParent<UIRoot>();
}

void UIRoot::LateUpdate() { UpdateAllAnchors(); }

}  // namespace sv
