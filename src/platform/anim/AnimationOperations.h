#pragma once
// The named operations that clip events call. A component that wants to be called from animations
// derives from AnimationEventReceiver and lists its operations when asked:
//
//   class PlayerHandler : public Behaviour, public AnimationEventReceiver {
//     void AddAnimationOperations(AnimationOperations& ops) override {
//       ops.Add("PauseAnimatingForQTE", this, &PlayerHandler::PauseAnimatingForQTE);  // takes the text
//       ops.Add("AnimationComplete", this, &PlayerHandler::AnimationComplete);        // takes nothing
//     }
//   };
//
// An animator asks the components of its own object first, then those of each ancestor in turn, so the
// figure's owner may sit above it; the first to list a name wins.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

/// What the content check knows of an operation before any component exists.
struct AnimationOperationSignature {
  std::string Name;
  /// The event must carry a text argument (else it must carry none).
  bool TakesText = false;
};

class AnimationOperations {
 public:
  template <class T>
  void Add(std::string_view name, T* owner, void (T::*operation)()) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    entries.push_back({std::string(name), false, Ref<Component>(owner),
                       [owner, operation](const std::string&) { (owner->*operation)(); }});
  }
  template <class T>
  void Add(std::string_view name, T* owner, void (T::*operation)(const std::string&)) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    entries.push_back({std::string(name), true, Ref<Component>(owner),
                       [owner, operation](const std::string& text) { (owner->*operation)(text); }});
  }
  template <class T>
  void Add(std::string_view name, T* owner, void (T::*operation)(std::string)) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    entries.push_back({std::string(name), true, Ref<Component>(owner),
                       [owner, operation](const std::string& text) { (owner->*operation)(text); }});
  }

  struct Entry {
    std::string Name;
    bool TakesText = false;
    Ref<Component> Owner;
    std::function<void(const std::string&)> Call;
  };
  /// The first live entry of that name, or null.
  const Entry* Find(std::string_view name) const;
  /// Some owner was destroyed since the table was made.
  bool HasDeadOwner() const;
  void Clear() { entries.clear(); }
  size_t Size() const { return entries.size(); }

 private:
  std::vector<Entry> entries;
};

class AnimationEventReceiver {
 public:
  /// Lists this component's operations. Called when an animator on this object or below it first fires
  /// an event, and again whenever an event names an operation the animator's table lacks or one of the
  /// table's owners has been destroyed.
  virtual void AddAnimationOperations(AnimationOperations& operations) = 0;

 protected:
  ~AnimationEventReceiver() = default;
};

}  // namespace sv
