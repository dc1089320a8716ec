/*
 * Computes a widget's rectangle in local, world, root and screen space, and moves its sides to
 * follow anchors. Each space is derived from the one before on request, so nothing needs
 * refreshing after a move. Anchoring runs in numbered passes: a widget first brings its anchored
 * targets up to date, reads their edges in its own parent's space, then rewrites its size and
 * local position. The pass number keeps shared targets from being applied repeatedly.
 */
#include "platform/ui/UIWidget.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"

namespace sv {

void UIWidget::SetWidth(float value) { width = std::max(0.0f, value); }
void UIWidget::SetHeight(float value) { height = std::max(0.0f, value); }
void UIWidget::SetSize(float w, float h) {
  SetWidth(w);
  SetHeight(h);
}

Vector2 UIWidget::PivotOffset() const {
  switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

float UIWidget::FinalAlpha() const {
  const UIWidget* parent = ParentWidget();
  // Climbs the chain of widgets on each call, so a parent's fade shows at once: 0.5 under 0.5
  // under 1 gives 0.25.
  return parent ? color.a * parent->FinalAlpha() : color.a;
}

Color UIWidget::FinalColor() const {
  Color c = color;
  c.a = FinalAlpha();
  return c;
}

Rect UIWidget::LocalRect() const {
  const Vector2 po = PivotOffset();
  // The pivot lies at the local origin: a 100 x 40 widget spans -50..50 by -20..20 when centred,
  // and 0..100 by -40..0 with a TopLeft pivot.
  return {-po.x * width, -po.y * height, width, height};
}

std::array<Vector3, 4> UIWidget::WorldCorners() const {
  const Rect r = LocalRect();
  const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
  return {m.MultiplyPoint3x4({r.XMin(), r.YMin(), 0.0f}), m.MultiplyPoint3x4({r.XMin(), r.YMax(), 0.0f}),
          m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0.0f}), m.MultiplyPoint3x4({r.XMax(), r.YMin(), 0.0f})};
}

namespace {
// The axis-aligned box around four points, so a rotated widget reports a rectangle larger than
// itself.
Rect Bounds(const std::array<Vector2, 4>& p) {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vector2& v : p) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}
}  // namespace

Rect UIWidget::RootRect() const {
  const auto corners = WorldCorners();
  const UIRoot* root = Root();
  // The root normally sits at the scene origin unscaled: skip the inverse then.
  const Transform* rt = root ? &root->GetTransform() : nullptr;
  const bool identity =
      !rt || (rt->Parent() == nullptr && rt->LocalPosition() == Vector3::zero() &&
              rt->LocalScale() == Vector3::one() && rt->LocalRotation() == Quaternion::Identity());
  // Without a root the world coordinates pass through unchanged.
  const Matrix4x4 toRoot = identity ? Matrix4x4::Identity() : rt->WorldToLocalMatrix();
  std::array<Vector2, 4> p;
  for (int i = 0; i < 4; ++i) p[i] = toRoot.MultiplyPoint3x4(corners[i]).ToVector2();
  return Bounds(p);
}

Rect UIWidget::ScreenRect() const {
  const Rect r = RootRect();
  const UIRoot* root = Root();
  if (!root) return r;
  // Two opposite corners are enough, because RootToScreen only scales by a positive factor and
  // shifts.
  const Vector2 a = root->RootToScreen({r.XMin(), r.YMin()});
  const Vector2 b = root->RootToScreen({r.XMax(), r.YMax()});
  return Rect::MinMax(a.x, a.y, b.x, b.y);
}

// ---- anchors -----------------------------------------------------------------------------------

int UIWidget::NextAnchorPass() {
  static int pass = 0;
  // The first pass is 1, while a new widget's anchorPass is 0, so it never looks already applied.
  return ++pass;
}

void UIWidget::SetAnchor(Side side, UIWidget* target, float relative, float absolute) {
  const int i = static_cast<int>(side);
  anchors[i].enabled = true;
  anchors[i].target = target;
  anchors[i].relative = relative;
  anchors[i].absolute = absolute;
  anchoredToWidget[i] = target != nullptr;
}

void UIWidget::SetAnchor(Side side, const AnchorPoint& anchor) {
  const int i = static_cast<int>(side);
  anchors[i] = anchor;
  anchoredToWidget[i] = anchor.enabled && anchor.target;
}

void UIWidget::SetAnchorOffsets(Side side, float relative, float absolute) {
  // anchoredToWidget is left as it was because the target does not change; a side that lost its
  // widget must still hold its place.
  const int i = static_cast<int>(side);
  anchors[i].enabled = true;
  anchors[i].relative = relative;
  anchors[i].absolute = absolute;
}

void UIWidget::SetAnchors(UIWidget* target, float left, float bottom, float right, float top) {
  SetAnchor(Side::Left, target, left, 0.0f);
  SetAnchor(Side::Bottom, target, bottom, 0.0f);
  SetAnchor(Side::Right, target, right, 0.0f);
  SetAnchor(Side::Top, target, top, 0.0f);
}

void UIWidget::ClearAnchors() {
  // The size and position stay as the last anchor update left them.
  anchors = {};
  anchoredToWidget = {};
}

bool UIWidget::IsAnchored() const {
  return std::any_of(anchors.begin(), anchors.end(), [](const AnchorPoint& a) { return a.enabled; });
}

void UIWidget::UpdateAnchors() { ApplyAnchors(NextAnchorPass()); }

void UIWidget::ResetAndUpdateAnchors() {
  const int pass = NextAnchorPass();
  ApplyAnchors(pass);
  // Unlike the root's sweep, this ignores the anchorUpdate mode and whether a widget is enabled,
  // so OnEnable widgets in the subtree move too.
  for (UIWidget* w : GetGameObject().GetComponentsInChildren<UIWidget>())
    if (w != this && w->IsAnchored() && w->anchorPass != pass) w->ApplyAnchors(pass);
}

std::array<float, 4> UIWidget::TargetEdges(const UIWidget* target) const {
  std::array<Vector3, 4> world;
  if (target) {
    world = target->WorldCorners();
  } else {
    const UIRoot* root = Root();
    // With no root above, a centred 1280 x 720 area stands for the screen.
    const Rect r = root ? root->RootRect() : Rect(-640.0f, -360.0f, 1280.0f, 720.0f);
    const std::array<Vector3, 4> local = {Vector3(r.XMin(), r.YMin()), Vector3(r.XMin(), r.YMax()),
                                          Vector3(r.XMax(), r.YMax()), Vector3(r.XMax(), r.YMin())};
    for (int i = 0; i < 4; ++i) world[i] = root ? root->GetTransform().TransformPoint(local[i]) : local[i];
  }
  const Transform* parent = GetTransform().Parent();
  // Edges are wanted in the parent's space because that is where the widget's local position is
  // measured. If the parent is rotated relative to the target, Bounds gives the enclosing box.
  const Matrix4x4 toParent = parent ? parent->WorldToLocalMatrix() : Matrix4x4::Identity();
  std::array<Vector2, 4> p;
  for (int i = 0; i < 4; ++i) p[i] = toParent.MultiplyPoint3x4(world[i]).ToVector2();
  const Rect b = Bounds(p);
  return {b.XMin(), b.YMin(), b.XMax(), b.YMax()};
}

void UIWidget::ApplyAnchors(int pass) {
  // With A anchored to B and B to A, applying A calls B, whose call back to A returns here, so B
  // reads A's previous edges.
  if (applyingAnchors || !IsAnchored()) return;  // a cycle of anchors settles on the next pass
  applyingAnchors = true;
  // Targets go first, since TargetEdges reads their current rectangle. Indices follow the order of
  // Side: 0 left, 1 bottom, 2 right, 3 top; edges uses the same order.
  for (int i = 0; i < 4; ++i) {
    UIWidget* target = anchors[i].target.Get();
    if (anchors[i].enabled && target && target != this && target->anchorPass != pass && target->IsAnchored())
      target->ApplyAnchors(pass);
  }

  const Vector2 po = PivotOffset();
  Vector3 pos = GetTransform().LocalPosition();
  // Current edges in the parent's space (the widget's own scale and rotation are not part of anchoring).
  float edges[4] = {pos.x - po.x * width, pos.y - po.y * height, pos.x + (1.0f - po.x) * width,
                    pos.y + (1.0f - po.y) * height};
  const UIWidget* cachedTarget = nullptr;
  std::array<float, 4> t{};
  bool cached = false;
  for (int i = 0; i < 4; ++i) {
    const AnchorPoint& a = anchors[i];
    if (!a.enabled) continue;
    UIWidget* target = a.target.Get();
    // The target widget is gone, so this side keeps its current edge instead of jumping to the
    // screen's.
    if (anchoredToWidget[i] && !target) continue;
    // A widget cannot follow its own edges, so a side aimed at itself uses the screen.
    if (target == this) target = nullptr;
    if (!cached || cachedTarget != target) {  // usually all four sides share one target
      t = TargetEdges(target);
      cachedTarget = target;
      cached = true;
    }
    const bool horizontal = (i == 0 || i == 2);
    const float lo = horizontal ? t[0] : t[1];
    const float hi = horizontal ? t[2] : t[3];
    // For a target spanning -100..300, relative 0.5 and absolute 10 put the side at -100 + 400 *
    // 0.5 + 10 = 110.
    edges[i] = lo + (hi - lo) * a.relative + a.absolute;
  }
  // A side without an anchor kept its old edge, so anchoring one side stretches the widget rather
  // than moving it. If the edges cross, the size becomes 0 and the left or bottom edge decides the
  // position.
  width = std::max(0.0f, edges[2] - edges[0]);
  height = std::max(0.0f, edges[3] - edges[1]);
  pos.x = edges[0] + po.x * width;
  pos.y = edges[1] + po.y * height;
  GetTransform().SetLocalPosition(pos);
  // Marked after the move, so that a matching pass number means the rectangle is already up to
  // date.
  anchorPass = pass;
  applyingAnchors = false;
}

void UIWidget::OnEnable() {
  if (IsAnchored()) UpdateAnchors();
}

void UIWidget::Start() {
  // Targets created after this widget are in place by now.
  if (IsAnchored()) UpdateAnchors();
}

// ---- hierarchy -------------------------------------------------------------------------------

UIWidget* UIWidget::ParentWidget() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (UIWidget* w = t->GetGameObject().GetComponent<UIWidget>()) return w;
  return nullptr;
}

UIPanel* UIWidget::OwningPanel() const { return GetGameObject().GetComponentInParent<UIPanel>(); }

UIRoot* UIWidget::Root() const { return UIRoot::FindFor(*this); }

}  // namespace sv
