/*
 * Builds, edits and writes JSON trees on top of nlohmann's ordered_json, which Impl keeps out of
 * the header. Each node owns its whole subtree, so putting one node into another transfers values
 * and leaves no link between the two. Edits by place run in two stages: Steps splits the text into
 * keys and indexes, then Walk follows all but the last of them to the parent, where SetAt or
 * EraseAt makes the change.
 */
#include "platform/content/ContentNode.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

namespace sv {

using Json = nlohmann::ordered_json;

struct ContentNode::Impl {
  Json value;
};

namespace {

// The shortest decimal that reads back as this float, as the double the tree stores.
double ShortestFloat(float value) {
  // Widening 0.1f directly gives the double 0.10000000149011612, which would be dumped with all
  // those digits. Going through the float's own shortest text, "0.1", gives the double 0.1
  // instead.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return value;
  double shortest = value;
  std::from_chars(text, end, shortest);
  return shortest;
}

/// "a.b[2].c" → a, b, 2, c; nothing for a place that does not parse. "$" is the root (no steps).
using Step = std::variant<std::string, size_t>;
std::optional<std::vector<Step>> Steps(std::string_view place) {
  std::vector<Step> steps;
  if (place == "$") return steps;
  size_t i = 0;
  while (i < place.size()) {
    if (place[i] == '[') {
      const size_t close = place.find(']', i);
      if (close == std::string_view::npos) return std::nullopt;
      size_t index = 0;
      // The index must fill the brackets completely: "[]", "[-1]" and "[2x]" are all refused, the
      // last because parsing ends before the closing bracket.
      const auto [end, error] = std::from_chars(place.data() + i + 1, place.data() + close, index);
      if (error != std::errc() || end != place.data() + close) return std::nullopt;
      steps.emplace_back(index);
      i = close + 1;
      if (i < place.size() && place[i] == '.') ++i;
      continue;
    }
    // A key ends at a dot or a bracket. In "a.b[2].c" the dot after "a" is skipped below, while
    // the bracket after "b" stays for the next pass to read as an index.
    const size_t stop = place.find_first_of(".[", i);
    const std::string_view key = place.substr(i, stop == std::string_view::npos ? stop : stop - i);
    // Reached by a leading or doubled dot, as in ".a" or "a..b".
    if (key.empty()) return std::nullopt;
    steps.emplace_back(std::string(key));
    i = stop == std::string_view::npos ? place.size() : stop;
    if (i < place.size() && place[i] == '.') ++i;
  }
  return steps;
}

/// The value the steps lead to, or null.
Json* Walk(Json& root, const std::vector<Step>& steps, size_t count) {
  Json* at = &root;
  for (size_t i = 0; i < count; ++i) {
    if (const auto* key = std::get_if<std::string>(&steps[i])) {
      // The contains test has to come first, since operator[] on a mutable object would insert a
      // null member for a missing key.
      if (!at->is_object() || !at->contains(*key)) return nullptr;
      at = &(*at)[*key];
    } else {
      const size_t index = std::get<size_t>(steps[i]);
      if (!at->is_array() || index >= at->size()) return nullptr;
      at = &(*at)[index];
    }
  }
  return at;
}

}  // namespace

ContentNode::ContentNode() : impl(std::make_unique<Impl>()) {}
ContentNode::ContentNode(bool value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(int value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(int64_t value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(uint32_t value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(double value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(float value) : impl(std::make_unique<Impl>(Impl{ShortestFloat(value)})) {}
ContentNode::ContentNode(std::string_view value) : impl(std::make_unique<Impl>(Impl{std::string(value)})) {}
// Without this overload a string literal would convert to bool, which C++ prefers over building a
// string_view.
ContentNode::ContentNode(const char* value) : ContentNode(std::string_view(value)) {}
ContentNode::ContentNode(const std::string& value) : ContentNode(std::string_view(value)) {}

ContentNode ContentNode::Object() {
  ContentNode node;
  node.impl->value = nlohmann::ordered_json::object();
  return node;
}

ContentNode ContentNode::Array() {
  ContentNode node;
  node.impl->value = nlohmann::ordered_json::array();
  return node;
}

// Copies the whole tree. A moved-from node has no Impl, so it may only be assigned to or
// destroyed, not copied or read.
ContentNode::ContentNode(const ContentNode& other) : impl(std::make_unique<Impl>(*other.impl)) {}
ContentNode::ContentNode(ContentNode&& other) noexcept = default;
ContentNode& ContentNode::operator=(const ContentNode& other) {
  if (this != &other) impl = std::make_unique<Impl>(*other.impl);
  return *this;
}
ContentNode& ContentNode::operator=(ContentNode&& other) noexcept = default;
// Defaulted here because unique_ptr can delete Impl only where its type is complete.
ContentNode::~ContentNode() = default;

ContentNode& ContentNode::Set(std::string_view key, ContentNode value) {
  // A replaced member keeps its old position. A null node becomes an object on its first Set;
  // other non-object types make the library throw.
  impl->value[std::string(key)] = std::move(value.impl->value);
  return *this;
}

ContentNode& ContentNode::Push(ContentNode value) {
  impl->value.push_back(std::move(value.impl->value));
  return *this;
}

std::optional<ContentNode> ContentNode::Parse(std::string_view text) {
  // The false turns off exceptions, so bad text comes back as a discarded value.
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  ContentNode node;
  node.impl->value = std::move(value);
  return node;
}

bool ContentNode::SetAt(std::string_view place, ContentNode value) {
  const std::optional<std::vector<Step>> steps = Steps(place);
  if (!steps) return false;
  if (steps->empty()) {
    impl->value = std::move(value.impl->value);
    return true;
  }
  // One step short of the end: for "a" this is the root itself, for "a.b[2]" the array "b".
  Json* parent = Walk(impl->value, *steps, steps->size() - 1);
  if (!parent) return false;
  if (const auto* key = std::get_if<std::string>(&steps->back())) {
    if (!parent->is_object()) return false;
    (*parent)[*key] = std::move(value.impl->value);
    return true;
  }
  const size_t index = std::get<size_t>(steps->back());
  // Unlike an object, an array does not grow here: with three items, index 3 is refused.
  if (!parent->is_array() || index >= parent->size()) return false;
  (*parent)[index] = std::move(value.impl->value);
  return true;
}

bool ContentNode::EraseAt(std::string_view place) {
  const std::optional<std::vector<Step>> steps = Steps(place);
  if (!steps || steps->empty()) return false;
  Json* parent = Walk(impl->value, *steps, steps->size() - 1);
  if (!parent) return false;
  if (const auto* key = std::get_if<std::string>(&steps->back()))
    return parent->is_object() && parent->erase(*key) > 0;
  const size_t index = std::get<size_t>(steps->back());
  if (!parent->is_array() || index >= parent->size()) return false;
  // Later items move down by one, so erase several indexes from the highest to the lowest.
  parent->erase(index);
  return true;
}

std::string ContentNode::Dump(int indent) const { return impl->value.dump(indent < 0 ? -1 : indent); }

}  // namespace sv
