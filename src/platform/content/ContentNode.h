#pragma once
// Writing JSON content: the map and lane generators, the save tool and caches build a tree of nodes and
// dump it. Members keep the order they were set in, so generated files diff well. A document can also be
// parsed into a tree and changed at a place (tools and tests that derive one file from another).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

class ContentNode {
 public:
  /// null.
  ContentNode();
  ContentNode(bool value);
  ContentNode(int value);
  ContentNode(int64_t value);
  ContentNode(uint32_t value);
  ContentNode(double value);
  /// Written in the shortest form that reads back as the same float (0.1f as 0.1).
  ContentNode(float value);
  ContentNode(std::string_view value);
  ContentNode(const char* value);
  ContentNode(const std::string& value);
  static ContentNode Object();
  static ContentNode Array();

  ContentNode(const ContentNode& other);
  ContentNode(ContentNode&& other) noexcept;
  ContentNode& operator=(const ContentNode& other);
  ContentNode& operator=(ContentNode&& other) noexcept;
  ~ContentNode();

  /// Sets a member of an object (replacing one of the same name); returns this object.
  ContentNode& Set(std::string_view key, ContentNode value);
  /// Appends to an array; returns this array.
  ContentNode& Push(ContentNode value);

  /// The tree of a JSON text; nothing when the text is not JSON.
  static std::optional<ContentNode> Parse(std::string_view text);
  /// Places as the reader names them: "screens[1].widgets[0].color", the root "$". SetAt replaces the
  /// value there or adds the member to its object; EraseAt removes a member or an array item. Both
  /// are false (and change nothing) when the place does not lead to a value's parent.
  bool SetAt(std::string_view place, ContentNode value);
  bool EraseAt(std::string_view place);

  /// The tree as JSON text; `indent` < 0 writes it on one line.
  std::string Dump(int indent = 2) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace sv
