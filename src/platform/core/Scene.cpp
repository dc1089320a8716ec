/*
 * Drives objects and components from creation through Awake, OnEnable, Start and the per-frame
 * callbacks to their destruction. Waking a behaviour queues it for Start and for the sorted list
 * that Dispatch walks. Callbacks can create and destroy objects at any point, so additions to that
 * list wait until no dispatch or destruction is running. Destroying only marks and queues, and the
 * memory is released at the end of the frame by ProcessDestruction.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace sv {
namespace {
Scene* currentScene = nullptr;

// Lists a parent before its children. Activate and Deactivate depend on that order, since each
// object reads the activity its parent was given a moment earlier.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  Transform& t = root.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) CollectSubtree(t.GetChild(i)->GetGameObject(), out);
}

bool RunsEarlier(const Behaviour* a, const Behaviour* b);
}  // namespace

Scene::Scene(std::unique_ptr<Clock> sceneClock) : clock(std::move(sceneClock)) {
  if (!clock) {
    auto manual = std::make_unique<ManualClock>();
    // The raw pointer is kept so that Frame can advance this clock; ownership moves to the clock
    // member, and a clock passed in by the caller is never advanced here.
    manualClock = manual.get();
    clock = std::move(manual);
  }
  routines = std::make_unique<RoutineScheduler>();
  Time::Reset(clock.get());
  currentScene = this;
}

Scene::~Scene() {
  // Makes SyncEnabled treat every component as unwanted, so the pass below sends OnDisable to
  // those still enabled.
  tearingDown = true;
  std::vector<GameObject*> all;
  for (auto& go : objects)
    if (!go->GetTransform().Parent()) CollectSubtree(*go, all);
  for (GameObject* go : all) go->destroyPending = true;
  for (GameObject* go : all)
    for (auto& c : go->components) c->destroyPending = true;
  // All OnDisable calls finish before the first OnDestroy, so no component is torn down while
  // another is still enabled.
  for (GameObject* go : all) go->ForEachComponentUnchecked([&](Component& c) { SyncEnabled(c); });
  for (GameObject* go : all)
    go->ForEachComponentUnchecked([](Component& c) {
      if (c.awoken) c.OnDestroy();
    });
  // Coroutine frames go first, while their owners still exist, and the systems outlive the
  // objects.
  routines->Clear();
  objects.clear();
  systems.clear();
  if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() { return currentScene; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* go = objects.back().get();
  if (parent) {
    go->GetTransform().parent = parent;
    parent->children.push_back(&go->GetTransform());
    // An object created under an inactive parent starts inactive, so its components do not wake
    // until Activate reaches them.
    go->activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
  }
  return go;
}

// ---- lifecycle -------------------------------------------------------------------------------

void Scene::OnAttached(Component& component) {
  if (!component.owner->ActiveInHierarchy()) return;  // Awake waits for the first activation
  EnsureAwake(component);
  SyncEnabled(component);
}

void Scene::EnsureAwake(Component& c) {
  if (c.awoken || c.IsDestroyed() || !c.owner->ActiveInHierarchy()) return;
  // Set before Awake runs, so a callback that leads back here cannot wake the component twice.
  // Registering before Awake also places a behaviour ahead of those its own Awake creates with the
  // same execution order.
  c.awoken = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) Register(*b);
  c.Awake();
}

void Scene::SyncEnabled(Component& c) {
  // A destroyed component stays enabled until the deferred destruction disables it.
  const bool want = c.awoken && !tearingDown && c.IsActiveAndEnabled();
  // The state is switched before each callback, so a nested call sees the new state and does not
  // send the same callback again.
  if (want && !c.enabledState) {
    c.enabledState = true;
    c.OnEnable();
  } else if (!want && c.enabledState) {
    c.enabledState = false;
    c.OnDisable();
  }
  // Gathers the conditions into one flag, so Dispatch has a single test per behaviour. It stays
  // false until Start has been reached.
  if (auto* b = dynamic_cast<Behaviour*>(&c))
    b->runnable = b->started && b->enabledState && !b->IsDestroyed();
}

void Scene::Register(Behaviour& b) {
  b.order = b.ExecutionOrder();
  b.sequence = nextSequence++;
  pendingStart.push_back(&b);
  // The list must not move under a running dispatch or hold freed slots when sorted into.
  pendingRegistration.push_back(&b);
  if (dispatchDepth == 0 && !destroying) MergePendingRegistrations();
}

void Scene::MergePendingRegistrations() {
  for (Behaviour* b : pendingRegistration) {
    // Inserting after equal orders keeps registration order among them: with orders 0, 0, 5 a new
    // 0 lands at index 2.
    auto it = std::upper_bound(behaviours.begin(), behaviours.end(), b, RunsEarlier);
    behaviours.insert(it, b);
  }
  pendingRegistration.clear();
}

namespace {
bool RunsEarlier(const Behaviour* a, const Behaviour* b) {
  return a->ExecutionOrderCached() < b->ExecutionOrderCached();
}
}  // namespace

void Scene::Activate(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // The flags of the whole subtree are settled before any callback runs, so an Awake sees its
  // children's final activity.
  for (GameObject* go : subtree) {
    const Transform* p = go->GetTransform().Parent();
    go->activeInHierarchy = go->activeSelf && (!p || p->GetGameObject().activeInHierarchy);
  }
  // Awake runs in execution order across the whole subtree, then each component is enabled.
  std::vector<Component*> toWake, all;
  for (GameObject* go : subtree) {
    if (!go->activeInHierarchy) continue;
    for (auto& c : go->components) {
      all.push_back(c.get());
      if (!c->awoken) toWake.push_back(c.get());
    }
  }
  // Components that are not behaviours count as order 0. The stable sort leaves equal orders in
  // hierarchy order, parents first.
  std::stable_sort(toWake.begin(), toWake.end(), [](Component* a, Component* b) {
    auto* ba = dynamic_cast<Behaviour*>(a);
    auto* bb = dynamic_cast<Behaviour*>(b);
    return (ba ? ba->ExecutionOrder() : 0) < (bb ? bb->ExecutionOrder() : 0);
  });
  // Each component gets its Awake and then its OnEnable before the next one wakes.
  for (Component* c : toWake) {
    EnsureAwake(*c);
    SyncEnabled(*c);
  }
  // Covers components that woke in an earlier activation and now only need OnEnable; for those
  // just handled nothing changes.
  for (Component* c : all) SyncEnabled(*c);
}

void Scene::Deactivate(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  std::vector<GameObject*> turnedOff;
  for (GameObject* go : subtree) {
    const Transform* p = go->GetTransform().Parent();
    const bool now = go->activeSelf && (!p || p->GetGameObject().activeInHierarchy);
    // Only objects that were active and no longer are get callbacks; a child that was already off
    // is left alone.
    if (go->activeInHierarchy && !now) turnedOff.push_back(go);
    go->activeInHierarchy = now;
  }
  for (GameObject* go : turnedOff) {
    go->ForEachComponentUnchecked([&](Component& c) {
      SyncEnabled(c);
      // Routines end when the object is deactivated. SyncEnabled alone does not stop them.
      if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
    });
  }
}

void Scene::RunPendingStarts() {
  // Start may create components whose Start also belongs before this frame's updates.
  for (int round = 0; round < 16 && !pendingStart.empty(); ++round) {
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->order < b->order; });
    int started = 0;
    for (Behaviour* b : batch) {
      if (b->IsDestroyed()) continue;
      // Tested right before each Start, because an earlier one in the batch may have disabled this
      // behaviour.
      if (!b->enabledState) {
        pendingStart.push_back(b);  // starts when it is first enabled and active
        continue;
      }
      b->started = true;
      ++started;
      b->Start();
      // Worked out after Start, which may have disabled or destroyed its own behaviour.
      b->runnable = b->started && b->enabledState && !b->IsDestroyed();
    }
    // When only disabled behaviours remain, each round would put the same ones back, so a round
    // without a start ends the loop.
    if (started == 0) break;
  }
}

// Calls one frame method on the behaviours that are runnable at the moment their turn comes, so
// one disabled or destroyed earlier in the same pass is skipped. Those registered meanwhile wait
// in pendingRegistration and join when the outermost dispatch ends.
template <void (Behaviour::*Method)()>
void Scene::Dispatch() {
  ++dispatchDepth;
  const size_t count = behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours[i];
    if (b && b->runnable) (b->*Method)();
  }
  if (--dispatchDepth == 0 && !destroying && !pendingRegistration.empty()) MergePendingRegistrations();
}

// ---- the frame -------------------------------------------------------------------------------

void Scene::Frame(float unscaledDt) {
  // The clock moves before the frame begins, so real-time waits checked in this frame already
  // include its duration.
  if (manualClock) manualClock->Advance(unscaledDt);
  Time::BeginFrame(unscaledDt);
  // Systems are walked by index: a callback they deliver may add one (the first particle system
  // or collider of the scene adds its world), which joins the walk at once.
  auto forEachSystem = [this](auto hook) {
    for (size_t i = 0; i < systems.size(); ++i) hook(*systems[i].system);
  };

  forEachSystem([](SceneSystem& s) { s.OnInputPoll(); });
  RunPendingStarts();

  // Time not used up by whole steps carries over to the next frame: 0.05 s with a step of 0.02 s
  // runs two steps and leaves 0.01 s. The accumulated time is scaled, so a time scale of 0 adds
  // none.
  fixedAccumulator += Time::DeltaTime();
  const double step = Time::FixedDeltaTime();
  // The small tolerance lets a sum that rounding left just under a full step still count as one.
  while (fixedAccumulator + 1e-7 >= step) {
    fixedAccumulator -= step;
    fixedTime += step;
    // Until this is switched off below, Time reports the fixed step and the fixed time, both to
    // FixedUpdate and to the systems' step.
    Time::SetInFixedStep(true, fixedTime);
    Dispatch<&Behaviour::FixedUpdate>();
    forEachSystem([step](SceneSystem& s) { s.OnFixedStep(static_cast<float>(step)); });
    Time::SetInFixedStep(false, fixedTime);
  }

  // Behaviours created during the fixed steps get their Start here, before their first Update.
  RunPendingStarts();
  Dispatch<&Behaviour::Update>();
  routines->ResumeFrameWaits();
  Dispatch<&Behaviour::LateUpdate>();
  forEachSystem([](SceneSystem& s) { s.OnAfterLateUpdate(); });
  forEachSystem([](SceneSystem& s) { s.OnRender(); });
  routines->ResumeEndOfFrameWaits();
  forEachSystem([](SceneSystem& s) { s.OnEndOfFrame(); });
  // Comes last, so objects destroyed during the frame stay allocated for all the phases above.
  ProcessDestruction();
}

// ---- destruction -----------------------------------------------------------------------------

void Scene::MarkDestroyed(GameObject& root) {
  // Marks the whole subtree at once, which hides it from Find and stops its updates, while its
  // memory stays valid until the queue is processed.
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* go : subtree) {
    go->destroyPending = true;
    for (auto& c : go->components) {
      c->destroyPending = true;
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->runnable = false;
    }
  }
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  if (delaySeconds > 0.0f) {
    // The due time is in scaled game time, so the countdown stands still while the time scale is
    // 0.
    delayedDestroys.push_back({Ref<GameObject>(object), Time::GameTime() + delaySeconds});
    return;
  }
  MarkDestroyed(*object);
  // Only the root is queued; Free collects the descendants itself.
  destroyQueue.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("scene: a Transform cannot be destroyed; destroy its GameObject instead");
    return;
  }
  component->destroyPending = true;
  if (auto* b = dynamic_cast<Behaviour*>(component)) b->runnable = false;
  destroyQueue.push_back(component);
}

void Scene::ProcessDestruction() {
  const double now = Time::GameTime();
  // Destroy is called without a delay here, so it adds to destroyQueue and leaves the vector being
  // walked unchanged.
  for (auto& d : delayedDestroys)
    if (d.time <= now && d.object) Destroy(d.object.Get());
  std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) { return d.time <= now || !d.object; });

  // OnDestroy may destroy more; keep going until the queue is empty.
  destroying = true;
  bool freedAny = false;
  while (!destroyQueue.empty()) {
    // Swapping the queue out lets callbacks add to it while this batch is walked; the additions
    // form the next batch.
    std::vector<Object*> batch;
    batch.swap(destroyQueue);
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        Free(*go);
      } else {
        Free(*static_cast<Component*>(o));
      }
      freedAny = true;
    }
  }
  // Freed objects keep their storage until the whole queue is done, so pointers to them in later
  // batches can still be read.
  if (freedAny) {
    std::erase(behaviours, nullptr);
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& go) { return go->freed; });
  }
  destroying = false;
  if (!pendingRegistration.empty() && dispatchDepth == 0) MergePendingRegistrations();
}

// Sends the last callbacks and removes the component from every list that holds a raw pointer to
// it. Erasing it from its owner comes last, because that deletes it.
void Scene::Free(Component& c) {
  if (c.freed) return;
  c.freed = true;
  if (c.enabledState) {
    c.enabledState = false;
    c.OnDisable();
  }
  if (c.awoken) c.OnDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->StopAllRoutines();
    // The slot is set to null rather than erased, so the positions of the others do not shift;
    // ProcessDestruction removes the nulls afterwards.
    std::replace(behaviours.begin(), behaviours.end(), b, static_cast<Behaviour*>(nullptr));
    std::erase(pendingStart, b);
    std::erase(pendingRegistration, b);
  }
  auto& list = c.owner->components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void Scene::Free(GameObject& root) {
  if (root.freed) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // The whole subtree is disabled before any of it receives OnDestroy, as in the scene's
  // destructor.
  for (GameObject* go : subtree) {
    go->ForEachComponentUnchecked([&](Component& c) {
      if (c.enabledState) {
        c.enabledState = false;
        c.OnDisable();
      }
    });
  }
  for (GameObject* go : subtree) {
    go->ForEachComponentUnchecked([&](Component& c) {
      // Skips a component whose own Free is already under way or done, so OnDestroy is sent once.
      if (c.freed) return;
      c.freed = true;
      if (c.awoken) c.OnDestroy();
      if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->StopAllRoutines();
        std::replace(behaviours.begin(), behaviours.end(), b, static_cast<Behaviour*>(nullptr));
        std::erase(pendingStart, b);
        std::erase(pendingRegistration, b);
      }
    });
  }
  // Without this a surviving parent would keep a pointer to a deleted child.
  if (Transform* p = root.GetTransform().Parent()) std::erase(p->children, &root.GetTransform());
  root.GetTransform().parent = nullptr;
  root.GetTransform().Invalidate();
  for (GameObject* go : subtree) go->freed = true;
}

// ---- queries and messages ------------------------------------------------------------------

GameObject* Scene::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  // Objects are tried in creation order. A plain name matches at any depth, while a path must
  // begin at a root: "Canvas/Menu/Play" looks for a root "Canvas" and asks its transform for
  // "Menu/Play". If that fails, later roots of the same name are still tried.
  for (const auto& go : objects) {
    if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
    if (slash == std::string_view::npos) {
      if (go->Name() == nameOrPath) return go.get();
    } else if (!go->GetTransform().Parent() && go->Name() == nameOrPath.substr(0, slash)) {
      Transform* t = go->GetTransform().Find(nameOrPath.substr(slash + 1));
      if (t && t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
    }
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects)
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->CompareTag(tag)) return go.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects)
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->CompareTag(tag)) out.push_back(go.get());
  return out;
}

void Scene::SendApplicationFocus(bool hasFocus) {
  // Walked by index with the size read afresh, because a handler may create objects and move the
  // vector; new ones are reached too.
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->ActiveInHierarchy())
      objects[i]->ForEachComponent([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Scene::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->ActiveInHierarchy())
      objects[i]->ForEachComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  // Unlike focus and pause, quitting is also announced to inactive objects.
  for (size_t i = 0; i < objects.size(); ++i)
    objects[i]->ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::MarkLevelLoaded() { Time::MarkLevelLoaded(); }

}  // namespace sv
