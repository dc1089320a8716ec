#pragma once
// The scene owns every GameObject and runs the frame:
//   input poll → fixed steps (each: FixedUpdate, then the systems' physics step and callbacks)
//   → Update → routines waiting for a frame, time or a condition → LateUpdate
//   → the systems' after-LateUpdate work (particles) → render
//   → routines waiting for the end of the frame → deferred destruction.
// Start runs before a component's first FixedUpdate or Update.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace sv {

/// An engine service hooked into the frame (physics, input devices, rendering, audio).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnInputPoll() {}
  /// One physics step of `fixedDeltaTime` seconds, after FixedUpdate on every behaviour.
  virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
  /// Once per frame after every LateUpdate and before any OnRender: work that follows where the
  /// frame left the objects and must be done before anything is drawn (particles).
  virtual void OnAfterLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
};

class RoutineScheduler;

class Scene {
 public:
  /// Without a clock the scene keeps a manual one that each Frame advances by its frame time,
  /// so a run with a fixed frame time repeats exactly.
  explicit Scene(std::unique_ptr<Clock> clock = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The newest live scene (engine services that have no object to ask use it).
  static Scene* Current();

  /// A new active object, at the root or under `parent` (local pose zero).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  /// Runs one whole frame of `unscaledDt` seconds.
  void Frame(float unscaledDt);

  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component);

  /// An active object by name, or by a path from a root ("Canvas/Menu/Play").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : objects)
      if (!go->IsDestroyed() && (includeInactive || go->ActiveInHierarchy()))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& go : objects)
      if (!go->IsDestroyed() && (includeInactive || go->ActiveInHierarchy()))
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
  }
  size_t ObjectCount() const { return objects.size(); }

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& entry : systems)
      if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
    return nullptr;
  }

  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  /// Restarts Time::TimeSinceLevelLoad.
  void MarkLevelLoaded();

  Clock& GetClock() const { return *clock; }
  RoutineScheduler& Routines() const { return *routines; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<SceneSystem> system;
  };

  void OnAttached(Component& component);
  void Activate(GameObject& root);
  void Deactivate(GameObject& root);
  void EnsureAwake(Component& component);
  void SyncEnabled(Component& component);
  void Register(Behaviour& behaviour);
  void RunPendingStarts();
  template <void (Behaviour::*Method)()>
  void Dispatch();
  void MergePendingRegistrations();
  void ProcessDestruction();
  void Free(GameObject& root);
  void Free(Component& component);
  void MarkDestroyed(GameObject& root);

  std::unique_ptr<Clock> clock;
  ManualClock* manualClock = nullptr;  // set when the scene drives its own clock
  std::unique_ptr<RoutineScheduler> routines;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<SystemEntry> systems;
  std::vector<Behaviour*> behaviours;  // awoken, sorted by (ExecutionOrder, sequence); null = freed
  std::vector<Behaviour*> pendingRegistration;
  std::vector<Behaviour*> pendingStart;
  std::vector<Object*> destroyQueue;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double time;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  double fixedAccumulator = 0.0;
  double fixedTime = 0.0;
  uint64_t nextSequence = 0;
  int dispatchDepth = 0;
  bool tearingDown = false;
  bool destroying = false;
};

}  // namespace sv
