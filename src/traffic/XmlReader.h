#pragma once
// A small, strict XML reader for the road-network files the traffic imports: elements, attributes in
// single or double quotes, self-closing tags, comments, the XML declaration, the five named character
// references and numeric ones up to 127 (other characters stand as themselves in UTF-8). Text between
// elements is skipped. No DTDs, CDATA or namespaces
// (a DOCTYPE is refused). Limits keep a hostile file cheap.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv {

struct XmlElement {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<XmlElement> Children;
  int Line = 1;  ///< Where the element starts, for error lines.

  /// The attribute's value, or null.
  const std::string* Attribute(std::string_view name) const;
};

struct XmlLimits {
  size_t MaxBytes = 256u << 20;
  int MaxDepth = 64;
  size_t MaxElements = 4u << 20;
};

struct XmlParse {
  std::optional<XmlElement> Root;
  /// Empty on success; otherwise "<label>: line N: <what is wrong>".
  std::string Error;
};

class XmlReader {
 public:
  static XmlParse Parse(std::string_view text, std::string_view label, const XmlLimits& limits = {});
};

}  // namespace sv
