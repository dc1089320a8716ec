#pragma once
// Plays whichever medical mini-game is running the way a person would, with the keys or with the
// pointer, and says each frame what to press or where to put the pointer. The caller hands the keys to
// the game (through the flow or straight to the QTE manager) and the pointer to the interface.

#include <cmath>

#include "medical/BreakingComponent.h"
#include "medical/BreatheComponent.h"
#include "medical/HeartComponent.h"
#include "medical/QTEClickable.h"
#include "medical/QTEDraggable.h"
#include "medical/SlidingComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace sv::test {

struct QTEPlan {
  // Keys.
  bool ConfirmDown = false;
  bool ConfirmUp = false;
  Vector2 Move;
  // Pointer, in screen pixels.
  enum class Pointer { None, Down, Move, Up } PointerAct = Pointer::None;
  Vector2 At;
};

class QTEAutoplay {
 public:
  enum class Mode { Keys, Pointer };
  explicit QTEAutoplay(Mode mode) : mode(mode) {}

  /// This frame's input for `game` (nothing for null). Call once per frame.
  QTEPlan Next(QTEComponent* game, const UIRoot& root) {
    QTEPlan plan;
    if (game != current) {
      current = game;
      held = false;
      tapped = false;
    }
    if (!game) return plan;
    if (auto* heart = dynamic_cast<HeartComponent*>(game)) {
      // One tap near the top of each beat.
      if (held) return Release(plan, root, *heart->heartObject);
      if (heart->InTapWindow() && !tapped) {
        tapped = true;
        return Press(plan, root, *heart->heartObject);
      }
      if (!heart->InTapWindow()) tapped = false;
      return plan;
    }
    if (auto* breaking = dynamic_cast<BreakingComponent*>(game))
      return held ? Release(plan, root, *breaking->growingObject) : Press(plan, root, *breaking->growingObject);
    if (auto* sliding = dynamic_cast<SlidingComponent*>(game)) {
      // All the way along, and let go near the end.
      if (sliding->PropProgress() > 0.92f) return Let(plan, root, *sliding);
      return Push(plan, root, *sliding, sliding->magnitude);
    }
    if (auto* breathe = dynamic_cast<BreatheComponent*>(game)) {
      const float gap = breathe->targetPosition - breathe->PropProgress();
      if (mode == Mode::Keys) {
        const float step = std::fabs(gap) < 0.03f ? 0.0f : (gap > 0.0f ? 1.0f : -1.0f);
        plan.Move = Vector2{breathe->direction.x, breathe->direction.y} * step;
        return plan;
      }
      return Push(plan, root, *breathe, breathe->targetPosition * breathe->magnitude);
    }
    return plan;
  }

 private:
  static Vector2 Px(const UIRoot& root, const Component& widget) {
    return root.RootToScreen(widget.GetGameObject().GetComponent<UIWidget>()->RootRect().Center());
  }
  QTEPlan Press(QTEPlan plan, const UIRoot& root, const Component& target) {
    held = true;
    if (mode == Mode::Keys) {
      plan.ConfirmDown = true;
    } else {
      plan.PointerAct = QTEPlan::Pointer::Down;
      plan.At = Px(root, target);
    }
    return plan;
  }
  QTEPlan Release(QTEPlan plan, const UIRoot& root, const Component& target) {
    held = false;
    if (mode == Mode::Keys) {
      plan.ConfirmUp = true;
    } else {
      plan.PointerAct = QTEPlan::Pointer::Up;
      plan.At = Px(root, target);
    }
    return plan;
  }
  // The handle towards `distance` along the track: keys push, the pointer drags it there.
  QTEPlan Push(QTEPlan plan, const UIRoot& root, QTETrackGame& game, float distance) {
    if (mode == Mode::Keys) {
      plan.Move = Vector2{game.direction.x, game.direction.y};
      return plan;
    }
    const Transform& panel = game.GetTransform();
    const Vector3 local = game.origin->LocalPosition() + game.direction * distance;
    const Vector3 world = panel.TransformPoint(local);
    const Vector3 inRoot = root.GetTransform().InverseTransformPoint(world);
    const Vector2 target = root.RootToScreen({inRoot.x, inRoot.y});
    if (!held) {
      held = true;
      plan.PointerAct = QTEPlan::Pointer::Down;
      plan.At = Px(root, *game.draggable);
      last = plan.At;
      return plan;
    }
    plan.PointerAct = QTEPlan::Pointer::Move;
    plan.At = target;
    last = target;
    return plan;
  }
  QTEPlan Let(QTEPlan plan, const UIRoot&, QTETrackGame&) {
    if (mode == Mode::Pointer && held) {
      plan.PointerAct = QTEPlan::Pointer::Up;
      plan.At = last;
    }
    held = false;
    return plan;
  }

  Mode mode;
  QTEComponent* current = nullptr;
  bool held = false;
  bool tapped = false;
  Vector2 last;
};

}  // namespace sv::test
