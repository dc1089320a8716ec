#pragma once
// The subscriptions one object holds on other objects' events, ended together (when it is destroyed).
// An event whose owner is gone by then is left alone: the owner took its listeners with it.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace sv {

class EventSubscriptions {
 public:
  EventSubscriptions() = default;
  EventSubscriptions(const EventSubscriptions&) = delete;
  EventSubscriptions& operator=(const EventSubscriptions&) = delete;
  ~EventSubscriptions() { Clear(); }

  /// Subscribes `listener`'s `method` to `event`, a member of `owner`. Main thread only.
  template <class Owner, class... Args, class T, class M>
  void Add(Owner& owner, Event<Args...>& event, T* listener, M method) {
    const Delegate<Args...> callback = Delegate<Args...>::Bind(listener, method);
    event.Subscribe(callback);
    Ref<Owner> alive(&owner);
    ends.push_back([alive, &event, callback] {
      if (alive.Get()) event.Unsubscribe(callback);
    });
  }

  /// Ends every subscription made here.
  void Clear() {
    std::vector<std::function<void()>> pending = std::move(ends);
    ends.clear();
    for (const auto& end : pending) end();
  }
  bool Empty() const { return ends.empty(); }

 private:
  std::vector<std::function<void()>> ends;
};

}  // namespace sv
