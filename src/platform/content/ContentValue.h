#pragma once
// Reading the game's JSON content (and any other JSON document: a feed from the network, a cached copy)
// through typed accessors that know where they are in the file. An accessor that finds the wrong thing
// throws a ContentError naming its place; ReadContent turns the first one into the one error line every
// loader reports: "<file>: <place>: <what is wrong>". Places read like "roads[3].center", the root "$".
//
//   std::string error = ReadContentFile(path, [&](const ContentValue& root) {
//     root.OnlyKeys({"version", "speed"});
//     root["version"].Int(1, 1);
//     settings.Speed = root.Float("speed", 12.0f, 0.0f, 50.0f);  // optional, with its default
//   });

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

/// The first fault found in a document: where and what.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string place, std::string what);
  const std::string& Place() const { return place; }
  const std::string& What() const { return what; }

 private:
  std::string place;
  std::string what;
};

/// One value of a parsed document. Cheap to copy; valid while the document it came from is (inside the
/// reader callback of ReadContent).
class ContentValue {
 public:
  const std::string& Place() const { return place; }
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;
  bool IsNull() const;

  /// Objects. operator[] fails with "missing "key"" when the member is absent.
  bool Has(std::string_view key) const;
  ContentValue operator[](std::string_view key) const;
  std::optional<ContentValue> Find(std::string_view key) const;
  /// Member names in the order they were written.
  std::vector<std::string> Keys() const;
  /// Fails on the first member not in `allowed` ("unknown field "x"").
  void OnlyKeys(std::initializer_list<std::string_view> allowed) const;

  /// Arrays. Size() and Items() fail when this is not an array.
  size_t Size() const;
  ContentValue operator[](size_t index) const;
  std::vector<ContentValue> Items() const;
  /// An array of `min`..`max` items.
  std::vector<ContentValue> Items(size_t min, size_t max) const;

  /// Scalars: each fails when the value has another type or lies outside [min, max].
  std::string String() const;
  bool Bool() const;
  double Number(double min, double max) const;
  float Float(float min, float max) const;
  /// A whole number (1.5 fails).
  int Int(int min, int max) const;
  int64_t Int64(int64_t min, int64_t max) const;
  /// [x, y] / [x, y, z], each component within ±limit.
  Vector2 Vec2(float limit) const;
  Vector3 Vec3(float limit) const;

  /// Optional members with their defaults: absent (or null) gives the default, present must be right.
  std::string String(std::string_view key, std::string_view fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  float Float(std::string_view key, float fallback, float min, float max) const;
  int Int(std::string_view key, int fallback, int min, int max) const;

  /// The value written back as compact JSON (for caching a checked document).
  std::string Dump() const;

  /// Throws a ContentError at this place.
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  friend struct ContentRoot;
  ContentValue(const void* node, std::string place) : node(node), place(std::move(place)) {}
  const void* node;
  std::string place;
};

/// `name` in double quotes, as error lines show names ("unknown field "x"").
std::string Quoted(std::string_view name);

/// Limits for documents from outside the game (a network feed): checked while parsing, so a hostile
/// document costs no more than the limits allow.
struct ContentLimits {
  size_t MaxBytes = 64u << 20;
  int MaxDepth = 64;
  /// Values in the whole document (every member and item).
  size_t MaxValues = 4u << 20;
};

/// Parses `text` and calls `read` with its root. Returns "" on success; otherwise one line
/// "<fileLabel>: <place>: <what is wrong>" (a parse error's place is "byte N"). Logs nothing.
std::string ReadContent(std::string_view text, std::string_view fileLabel,
                        const std::function<void(const ContentValue& root)>& read, const ContentLimits& limits = {});
/// The same for a file; a file that cannot be read gives "<file>: the file cannot be read".
std::string ReadContentFile(const std::filesystem::path& file,
                            const std::function<void(const ContentValue& root)>& read,
                            const ContentLimits& limits = {});

}  // namespace sv
