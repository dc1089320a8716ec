#pragma once
// A value or the reason there is none. Parsers of outside data return this instead of throwing,
// so a bad save is one log line and a default, never an exception across the game.

#include <optional>
#include <string>
#include <utility>

namespace sv {

template <class T>
class Expected {
 public:
  Expected(T value) : value(std::move(value)) {}  // NOLINT: implicit on purpose, `return result;` reads well

  static Expected Failure(std::string reason) {
    Expected e;
    e.reason = std::move(reason);
    return e;
  }

  bool HasValue() const { return value.has_value(); }
  explicit operator bool() const { return value.has_value(); }
  /// Only when HasValue().
  const T& Value() const& { return *value; }
  T& Value() & { return *value; }
  T&& Value() && { return std::move(*value); }
  /// Empty when HasValue().
  const std::string& Error() const { return reason; }

 private:
  Expected() = default;
  std::optional<T> value;
  std::string reason;
};

}  // namespace sv
