#pragma once
// Turns pointer input into notifications on widgets. Put it on the UI root's object (or below it).
// Each update it drains its sources, hit-tests interactive widgets that are active and enabled, and
// notifies the topmost (last in UIRoot::CollectWidgets order) through IPointerHandler.
//
//   down         → OnPress(true) on the hit object (or nothing when no widget is hit)
//   move         → past the drag threshold: OnDragStart, then OnDrag(delta) on the pressed object
//                  (the first delta covers the whole way since the press, so deltas add up)
//   up           → OnPress(false) on the pressed object; then OnDragEnd if it was dragging, else
//                  OnClick when released over the same object, and OnDoubleClick after it when the
//                  previous click on that object was less than DoubleClickTime ago (real time)
//   scroll       → OnScroll on the object under the position
//   free moves   → OnHover(true/false) as the object under the pointer changes
// A handler hears nothing while it is disabled or its object is inactive, including when an earlier
// handler of the same notification hid the object. Disabling the system releases held pointers
// (OnPress(false), then OnDragEnd for drags; never a click).

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerSource.h"

namespace sv {

class UIWidget;
class UIRoot;

class UIEventSystem : public Behaviour {
 public:
  /// One pointer the system is tracking.
  struct PointerState {
    int id = 0;
    Vector2 position;       ///< pixels
    Vector2 pressPosition;  ///< where it went down
    Vector2 delta;          ///< movement of the last event, pixels
    bool down = false;
    bool dragging = false;
    Ref<GameObject> pressed;  ///< the object it went down on
    Ref<GameObject> hovered;  ///< free pointers: the object under it
  };

  /// Runs before game behaviours, so a tap is seen by the frame in which it happens.
  int ExecutionOrder() const override { return -1000; }

  /// The system owns its sources and drains them in the order added.
  template <class T, class... Args>
  T& AddSource(Args&&... args) {
    auto source = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *source;
    sources.push_back(std::move(source));
    return ref;
  }
  /// Handles one event at once (sources are the usual way in).
  void Process(const PointerEvent& event);

  /// The topmost interactive widget at `screenPixels`, or null.
  UIWidget* HitTest(Vector2 screenPixels) const;

  /// Pointers down now that went down on `widget`'s object.
  int TouchCount(const UIWidget& widget) const;
  /// Of those, the ones dragging.
  int DragCount(const UIWidget& widget) const;
  /// The pointers down on `widget`'s object, in the order they went down.
  std::vector<const PointerState*> PointersOn(const UIWidget& widget) const;

  /// Under a free pointer, or null.
  GameObject* HoveredObject() const;
  /// The object last pressed, or null.
  GameObject* SelectedObject() const { return selected.Get(); }

  /// Pixels a pressed pointer must move before it drags instead of clicking; 10 by default.
  float DragThreshold() const { return dragThreshold; }
  void SetDragThreshold(float pixels) { dragThreshold = pixels; }
  /// Seconds of real time between two clicks of a double click; 0.25 by default.
  float DoubleClickTime() const { return doubleClickTime; }
  void SetDoubleClickTime(float seconds) { doubleClickTime = seconds; }

  /// The pointer whose notification is being delivered; null outside a delivery.
  static const PointerState* CurrentPointer();
  /// The system delivering now; null outside a delivery.
  static UIEventSystem* Current();

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  PointerState* Find(int id);
  PointerState& FindOrAdd(int id);
  /// Releases every pressed pointer (press up and drag end, no clicks), as when the system stops.
  void CancelAll();
  void OnDown(const PointerEvent& e);
  void OnMove(const PointerEvent& e);
  void OnUp(const PointerEvent& e);
  void OnScrollEvent(const PointerEvent& e);
  void SetHover(PointerState& p, GameObject* over);
  template <class F>
  void Notify(GameObject* target, PointerState& pointer, F&& f);

  std::vector<std::unique_ptr<PointerSource>> sources;
  std::vector<std::unique_ptr<PointerState>> pointers;  // stable addresses across deliveries
  std::vector<PointerEvent> scratch;
  Ref<GameObject> selected;
  Ref<GameObject> lastClicked;
  double lastClickTime = -1.0;
  float dragThreshold = 10.0f;
  float doubleClickTime = 0.25f;
};

}  // namespace sv
