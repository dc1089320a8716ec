#pragma once
// Multicast events. A Delegate bound to the same object and member compares equal to another such
// Delegate, so subscribe and unsubscribe pair up the way the game code expects. Changing the list
// while it is being invoked is safe: a callback removed during an invocation does not run, one added
// runs from the next invocation on.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace sv {

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  template <class T>
  static Delegate Bind(T* object, void (T::*method)(Args...)) {
    return BindMember<T>(object, method);
  }
  template <class T>
  static Delegate Bind(const T* object, void (T::*method)(Args...) const) {
    return BindMember<const T>(object, method);
  }
  static Delegate Bind(void (*function)(Args...)) {
    Delegate d;
    d.StoreMethod(function);
    d.thunk = [](const Delegate& self, Args... args) {
      self.template LoadMethod<void (*)(Args...)>()(args...);
    };
    return d;
  }
  /// A lambda or other callable. It compares equal only to copies of this same Delegate.
  static Delegate FromFunction(std::function<void(Args...)> function) {
    Delegate d;
    d.function = std::make_shared<std::function<void(Args...)>>(std::move(function));
    d.object = d.function.get();
    d.thunk = [](const Delegate& self, Args... args) { (*self.function)(args...); };
    return d;
  }

  explicit operator bool() const { return thunk != nullptr; }
  void operator()(Args... args) const { thunk(*this, args...); }
  /// The bound object (the callable's storage for lambdas); null for free functions.
  const void* Target() const { return object; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.thunk == b.thunk && a.object == b.object &&
           std::memcmp(a.method, b.method, sizeof(a.method)) == 0;
  }

 private:
  using Thunk = void (*)(const Delegate&, Args...);

  template <class T, class M>
  static Delegate BindMember(T* object, M method) {
    Delegate d;
    d.object = const_cast<std::remove_const_t<T>*>(object);
    d.StoreMethod(method);
    d.thunk = [](const Delegate& self, Args... args) {
      (static_cast<T*>(self.object)->*self.template LoadMethod<M>())(args...);
    };
    return d;
  }
  template <class M>
  void StoreMethod(M m) {
    static_assert(sizeof(M) <= sizeof(method), "member pointer too large for a Delegate");
    std::memcpy(method, &m, sizeof(M));
  }
  template <class M>
  M LoadMethod() const {
    M m;
    std::memcpy(&m, method, sizeof(M));
    return m;
  }

  void* object = nullptr;
  alignas(void*) unsigned char method[16] = {};
  std::shared_ptr<std::function<void(Args...)>> function;
  Thunk thunk = nullptr;
};

template <class T, class... Args>
Delegate<Args...> MakeDelegate(T* object, void (T::*method)(Args...)) {
  return Delegate<Args...>::Bind(object, method);
}

template <class... Args>
class Event {
 public:
  using Callback = Delegate<Args...>;
  using Handle = Callback;

  void Subscribe(const Callback& callback) {
    if (callback) entries.push_back({callback, true});
  }
  template <class T, class M>
  void Subscribe(T* object, M method) {
    Subscribe(Callback::Bind(object, method));
  }
  /// Removes the most recently added live entry equal to `callback`; nothing if there is none.
  void Unsubscribe(const Callback& callback) {
    for (size_t i = entries.size(); i-- > 0;) {
      if (entries[i].live && entries[i].callback == callback) {
        Kill(i);
        return;
      }
    }
  }
  template <class T, class M>
  void Unsubscribe(T* object, M method) {
    Unsubscribe(Callback::Bind(object, method));
  }
  Event& operator+=(const Callback& callback) {
    Subscribe(callback);
    return *this;
  }
  Event& operator-=(const Callback& callback) {
    Unsubscribe(callback);
    return *this;
  }
  /// Adds a lambda; keep the returned handle to remove it again.
  Handle Add(std::function<void(Args...)> function) {
    Callback callback = Callback::FromFunction(std::move(function));
    Subscribe(callback);
    return callback;
  }
  void Remove(const Handle& handle) { Unsubscribe(handle); }

  void Invoke(Args... args) {
    ++depth;
    const size_t count = entries.size();  // callbacks added meanwhile wait for the next invocation
    for (size_t i = 0; i < count; ++i) {
      if (entries[i].live) entries[i].callback(args...);
    }
    if (--depth == 0 && deadCount > 0) Compact();
  }

  void Clear() {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].live) Kill(i);
  }
  size_t Count() const { return entries.size() - deadCount; }
  bool Empty() const { return Count() == 0; }
  bool Contains(const Callback& callback) const {
    for (const Entry& e : entries)
      if (e.live && e.callback == callback) return true;
    return false;
  }

 private:
  struct Entry {
    Callback callback;
    bool live;
  };
  void Kill(size_t i) {
    entries[i].live = false;
    ++deadCount;
    if (depth == 0) Compact();
  }
  void Compact() {
    std::erase_if(entries, [](const Entry& e) { return !e.live; });
    deadCount = 0;
  }

  std::vector<Entry> entries;
  size_t deadCount = 0;
  int depth = 0;
};

}  // namespace sv
