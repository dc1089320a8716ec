#pragma once
// The base of everything on the 2D interface: a rectangle with a pivot, a depth, a colour and alpha,
// and anchors that tie each of its sides to another widget or to the screen. The rectangle lives in
// the object's local space (UI units); the object's Transform places it, so parent objects carry
// their children. A plain UIWidget draws nothing: it groups, anchors and catches pointers.

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Rect.h"

namespace sv {

class UIPanel;
class UIRoot;

class UIWidget : public Behaviour {
 public:
  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  enum class Side { Left, Bottom, Right, Top };
  enum class AnchorUpdate {
    OnEnable,  ///< Applied when the widget is enabled and whenever code asks.
    OnUpdate,  ///< Also re-applied every frame by the root (the default).
  };

  /// One anchored side. The side sits at `relative` of the way across the target's matching span
  /// (0 = the target's left/bottom edge, 1 = its right/top edge; values outside 0..1 reach beyond
  /// it), then `absolute` UI units further right/up.
  struct AnchorPoint {
    bool enabled = false;
    /// Null with `enabled`: the whole screen of the UI root.
    Ref<UIWidget> target;
    float relative = 0.0f;
    float absolute = 0.0f;
  };

  float Width() const { return width; }
  float Height() const { return height; }
  /// UI units; negative sizes are raised to 0.
  void SetWidth(float value);
  void SetHeight(float value);
  void SetSize(float w, float h);

  Pivot GetPivot() const { return pivot; }
  /// Keeps the local position: the rectangle moves around it.
  void SetPivot(Pivot value) { pivot = value; }
  /// The pivot as a fraction of the size: (0, 0) lower-left, (1, 1) upper-right.
  Vector2 PivotOffset() const;

  /// Draw order within the widget's panel: higher is in front.
  int Depth() const { return depth; }
  void SetDepth(int value) { depth = value; }

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  float Alpha() const { return color.a; }
  void SetAlpha(float value) { color.a = value; }
  /// This widget's alpha times the final alpha of the nearest widget (panels included) above it.
  float FinalAlpha() const;
  /// The colour with FinalAlpha: what a renderer multiplies the widget's pixels by.
  Color FinalColor() const;

  /// The part of the rectangle that is drawn, as fractions of it (progress bars shrink it);
  /// (0, 0, 1, 1) by default.
  Rect DrawRegion() const { return drawRegion; }
  void SetDrawRegion(Rect fractions) { drawRegion = fractions; }

  /// Interactive widgets take part in pointer hit tests.
  bool IsInteractive() const { return interactive; }
  void SetInteractive(bool value) { interactive = value; }

  /// Whether a renderer has anything to draw for this widget (sprites, labels, textures do).
  virtual bool IsDrawable() const { return false; }

  /// The rectangle in the object's local space, placed around the pivot.
  Rect LocalRect() const;
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> WorldCorners() const;
  /// The bounds of the world corners in root space (UI units).
  Rect RootRect() const;
  /// The bounds on the screen in pixels (lower-left origin, y up).
  Rect ScreenRect() const;

  const AnchorPoint& GetAnchor(Side side) const { return anchors[static_cast<int>(side)]; }
  /// Anchors one side; `target` null means the screen. Takes effect at the next anchor update.
  /// A side whose target is destroyed later stays where it last was.
  void SetAnchor(Side side, UIWidget* target, float relative, float absolute);
  /// Puts back an anchor read earlier with GetAnchor (an unanchored one included).
  void SetAnchor(Side side, const AnchorPoint& anchor);
  /// Moves an anchored side's position, keeping its target; an unanchored side becomes anchored to
  /// the screen.
  void SetAnchorOffsets(Side side, float relative, float absolute);
  /// Anchors all four sides to `target` (null: the screen) at the given relative positions, offset 0.
  void SetAnchors(UIWidget* target, float left, float bottom, float right, float top);
  void ClearAnchors();
  bool IsAnchored() const;
  AnchorUpdate GetAnchorUpdate() const { return anchorUpdate; }
  void SetAnchorUpdate(AnchorUpdate value) { anchorUpdate = value; }
  /// Applies this widget's anchors now: anchored sides move, the others stay, and the size and local
  /// position follow. A target whose own anchors were not yet applied in this pass is applied first.
  void UpdateAnchors();
  /// UpdateAnchors on this widget, then on every anchored widget in its subtree, parents first, so
  /// children that follow it land in the same call.
  void ResetAndUpdateAnchors();

  /// The nearest widget on an ancestor object (not this object), or null.
  UIWidget* ParentWidget() const;
  /// The nearest panel on this object or an ancestor, or null.
  UIPanel* OwningPanel() const;
  /// The root above this widget, or null when the widget is not under one.
  UIRoot* Root() const;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  friend class UIRoot;
  static int NextAnchorPass();
  void ApplyAnchors(int pass);
  /// The four edges of `target` (or the screen) in the space of this widget's parent:
  /// left, bottom, right, top.
  std::array<float, 4> TargetEdges(const UIWidget* target) const;

  float width = 100.0f;
  float height = 100.0f;
  Pivot pivot = Pivot::Center;
  int depth = 0;
  Color color = Color::white();
  Rect drawRegion{0.0f, 0.0f, 1.0f, 1.0f};
  bool interactive = false;
  std::array<AnchorPoint, 4> anchors;
  std::array<bool, 4>
      anchoredToWidget{};  // set with a target: a destroyed one must not fall back to the screen
  AnchorUpdate anchorUpdate = AnchorUpdate::OnUpdate;
  int anchorPass = 0;  // the pass in which anchors were last applied
  bool applyingAnchors = false;
};

}  // namespace sv
