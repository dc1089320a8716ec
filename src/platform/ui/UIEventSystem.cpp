/*
 * Tracks each pointer from its events and tells the handlers on the widget under it what happened.
 * Update drains the sources into one list and Process routes each event to its step, which changes
 * the PointerState first and then calls Notify. A press ties the pointer to one object, and later
 * drags and the release go to that object wherever the pointer is. Hover is followed only while a
 * pointer is up.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/Time.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace sv {
namespace {
// Set by Notify for the length of one delivery. The pointed-to state can be a local of
// OnScrollEvent, so handlers must not keep it.
const UIEventSystem::PointerState* currentPointer = nullptr;
UIEventSystem* currentSystem = nullptr;
}  // namespace

const UIEventSystem::PointerState* UIEventSystem::CurrentPointer() { return currentPointer; }
UIEventSystem* UIEventSystem::Current() { return currentSystem; }

// Calls f on each handler component of the target. A null target is accepted, so callers can pass
// on a missed hit or an object that is gone.
template <class F>
void UIEventSystem::Notify(GameObject* target, PointerState& pointer, F&& f) {
  if (!target || !target->ActiveInHierarchy() || target->IsDestroyed()) return;
  // Collected first: a handler may add components to the object it is told about.
  std::vector<std::pair<Component*, IPointerHandler*>> handlers;
  target->ForEachComponent([&](Component& c) {
    if (auto* h = dynamic_cast<IPointerHandler*>(&c)) handlers.push_back({&c, h});
  });
  // The previous values are put back afterwards, so a delivery started inside a handler does not
  // clear the pointer and system of the outer one.
  const PointerState* previousPointer = currentPointer;
  UIEventSystem* previousSystem = currentSystem;
  currentPointer = &pointer;
  currentSystem = this;
  for (auto [component, handler] : handlers) {
    // An earlier handler may have hidden the object or switched this one off.
    if (component->IsActiveAndEnabled() && !component->IsDestroyed()) f(*handler);
  }
  currentPointer = previousPointer;
  currentSystem = previousSystem;
}

void UIEventSystem::Update() {
  scratch.clear();
  for (auto& source : sources) source->Drain(scratch);
  // The events move to a local list, so a handler that leads to another Update cannot alter the
  // list being walked. The clear below returns the moved-from buffer to a known empty state.
  const std::vector<PointerEvent> events = std::move(scratch);
  scratch.clear();
  for (const PointerEvent& e : events) Process(e);
}

void UIEventSystem::OnDisable() { CancelAll(); }

void UIEventSystem::Process(const PointerEvent& event) {
  switch (event.type) {
    case PointerEvent::Type::Down: OnDown(event); break;
    case PointerEvent::Type::Move: OnMove(event); break;
    case PointerEvent::Type::Up: OnUp(event); break;
    case PointerEvent::Type::Scroll: OnScrollEvent(event); break;
  }
}

UIEventSystem::PointerState* UIEventSystem::Find(int id) {
  for (auto& p : pointers)
    if (p->id == id) return p.get();
  return nullptr;
}

UIEventSystem::PointerState& UIEventSystem::FindOrAdd(int id) {
  if (PointerState* p = Find(id)) return *p;
  pointers.push_back(std::make_unique<PointerState>());
  pointers.back()->id = id;
  return *pointers.back();
}

// Walks the widgets from the back, since the last collected is the topmost. Without a root there
// is nothing to hit.
UIWidget* UIEventSystem::HitTest(Vector2 screenPixels) const {
  const UIRoot* root = UIRoot::FindFor(*this);
  if (!root) return nullptr;
  const std::vector<UIWidget*> widgets = root->CollectWidgets();
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    if ((*it)->IsInteractive() && (*it)->ScreenRect().Contains(screenPixels)) return *it;
  return nullptr;
}

void UIEventSystem::OnDown(const PointerEvent& e) {
  if (PointerState* stale = Find(e.pointerId); stale && stale->down) {
    // A lost release: finish the old press before starting the new one.
    PointerEvent up = e;
    up.type = PointerEvent::Type::Up;
    // With the old position OnUp sees no movement, so this release cannot start a drag; it can
    // still count as a click. OnUp also drops the old state, and FindOrAdd then makes a fresh one.
    up.position = stale->position;
    OnUp(up);
  }
  PointerState& p = FindOrAdd(e.pointerId);
  // A held pointer carries no hover, so OnHover(false) comes before OnPress(true).
  SetHover(p, nullptr);
  p.position = p.pressPosition = e.position;
  p.delta = Vector2::zero();
  p.down = true;
  p.dragging = false;
  UIWidget* hit = HitTest(e.position);
  p.pressed = hit ? &hit->GetGameObject() : nullptr;
  // On a miss the pointer still counts as down with no pressed object, and the earlier selection
  // stays.
  if (!hit) return;
  selected = &hit->GetGameObject();
  Notify(p.pressed.Get(), p, [](IPointerHandler& h) { h.OnPress(true); });
}

void UIEventSystem::OnMove(const PointerEvent& e) {
  PointerState& p = FindOrAdd(e.pointerId);
  p.delta = e.position - p.position;
  p.position = e.position;
  if (!p.down) {
    UIWidget* hit = HitTest(e.position);
    SetHover(p, hit ? &hit->GetGameObject() : nullptr);
    return;
  }
  if (!p.dragging) {
    // With a threshold of 10, a press at x 100 and a move to 108 reports nothing. A move to 115
    // sends OnDragStart and OnDrag with 15, and a further move to 118 sends 3. A distance of
    // exactly 10 does not drag yet.
    if (Vector2::Distance(p.position, p.pressPosition) <= dragThreshold) return;
    p.dragging = true;
    // The first drag reports everything since the press, so the deltas add up to the movement.
    p.delta = p.position - p.pressPosition;
    Notify(p.pressed.Get(), p, [](IPointerHandler& h) { h.OnDragStart(); });
  }
  const Vector2 delta = p.delta;
  Notify(p.pressed.Get(), p, [delta](IPointerHandler& h) { h.OnDrag(delta); });
}

void UIEventSystem::OnUp(const PointerEvent& e) {
  PointerState* found = Find(e.pointerId);
  // A release without a tracked press is ignored.
  if (!found || !found->down) return;
  // A release at a new place is first handled as a move, so a quick swipe with no move events in
  // between still becomes a drag rather than a click.
  if (!(found->position == e.position)) {
    PointerEvent move = e;
    move.type = PointerEvent::Type::Move;
    OnMove(move);
  }
  PointerState& p = *found;
  GameObject* pressed = p.pressed.Get();
  const bool wasDragging = p.dragging;
  // Cleared before the handlers run, so TouchCount and DragCount no longer include this pointer
  // when they are asked from OnPress(false). The old drag flag is kept in wasDragging to choose
  // between drag end and click.
  p.down = false;
  p.dragging = false;
  Notify(pressed, p, [](IPointerHandler& h) { h.OnPress(false); });
  if (wasDragging) {
    Notify(pressed, p, [](IPointerHandler& h) { h.OnDragEnd(); });
  } else if (pressed) {
    // Tested after OnPress(false), so if that handler changed what lies under the pointer, no
    // click follows.
    UIWidget* hit = HitTest(e.position);
    if (hit && &hit->GetGameObject() == pressed) {
      Notify(pressed, p, [](IPointerHandler& h) { h.OnClick(); });
      const double now = Time::RealtimeSinceStartup();
      // With the default 0.25 s, clicks at 1.0 and 1.2 form a double click, and both send OnClick.
      // Another at 1.3 only starts a new pair, as lastClicked was reset.
      if (lastClicked.Get() == pressed && now - lastClickTime < doubleClickTime) {
        Notify(pressed, p, [](IPointerHandler& h) { h.OnDoubleClick(); });
        lastClicked.Reset();  // a third quick click starts a new pair
      } else {
        lastClicked = pressed;
        lastClickTime = now;
      }
    }
  }
  // A released pointer is forgotten; a mouse that keeps moving comes back as a free pointer.
  std::erase_if(pointers, [&](const std::unique_ptr<PointerState>& s) { return s.get() == &p; });
}

void UIEventSystem::OnScrollEvent(const PointerEvent& e) {
  UIWidget* hit = HitTest(e.position);
  if (!hit) return;
  // A temporary state serves CurrentPointer during the delivery; it never joins the tracked
  // pointers, so presses and hover are unaffected.
  PointerState p;
  p.id = e.pointerId;
  p.position = p.pressPosition = e.position;
  const float delta = e.scroll;
  Notify(&hit->GetGameObject(), p, [delta](IPointerHandler& h) { h.OnScroll(delta); });
}

void UIEventSystem::SetHover(PointerState& p, GameObject* over) {
  GameObject* old = p.hovered.Get();
  if (old == over) return;
  // Stored before notifying, so both handlers find the new object in the current pointer. The old
  // object hears of the leave before the new one hears of the enter.
  p.hovered = over;
  Notify(old, p, [](IPointerHandler& h) { h.OnHover(false); });
  Notify(over, p, [](IPointerHandler& h) { h.OnHover(true); });
}

void UIEventSystem::CancelAll() {
  // The list is emptied before any handler runs, so TouchCount and DragCount give 0 during these
  // releases.
  std::vector<std::unique_ptr<PointerState>> old = std::move(pointers);
  pointers.clear();
  for (auto& p : old) {
    if (!p->down) continue;
    GameObject* pressed = p->pressed.Get();
    p->down = false;
    Notify(pressed, *p, [](IPointerHandler& h) { h.OnPress(false); });
    if (p->dragging) {
      p->dragging = false;
      Notify(pressed, *p, [](IPointerHandler& h) { h.OnDragEnd(); });
    }
  }
}

int UIEventSystem::TouchCount(const UIWidget& widget) const {
  return static_cast<int>(PointersOn(widget).size());
}

int UIEventSystem::DragCount(const UIWidget& widget) const {
  int n = 0;
  for (const PointerState* p : PointersOn(widget)) n += p->dragging ? 1 : 0;
  return n;
}

std::vector<const UIEventSystem::PointerState*> UIEventSystem::PointersOn(const UIWidget& widget) const {
  std::vector<const PointerState*> out;
  for (const auto& p : pointers)
    if (p->down && p->pressed.Get() == &widget.GetGameObject()) out.push_back(p.get());
  return out;
}

// Searches from the most recently added pointer and skips those held down or over nothing.
GameObject* UIEventSystem::HoveredObject() const {
  for (auto it = pointers.rbegin(); it != pointers.rend(); ++it)
    if (!(*it)->down && (*it)->hovered) return (*it)->hovered.Get();
  return nullptr;
}

}  // namespace sv
