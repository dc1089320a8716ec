#include "platform/content/ContentNode.h"

#include <nlohmann/json.hpp>

namespace sv {

struct ContentNode::Impl {
  nlohmann::ordered_json value;
};

ContentNode::ContentNode() : impl(std::make_unique<Impl>()) {}
ContentNode::ContentNode(bool value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(int value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(int64_t value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(uint32_t value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(double value) : impl(std::make_unique<Impl>(Impl{value})) {}
ContentNode::ContentNode(float value) : impl(std::make_unique<Impl>(Impl{static_cast<double>(value)})) {}
ContentNode::ContentNode(std::string_view value) : impl(std::make_unique<Impl>(Impl{std::string(value)})) {}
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

ContentNode::ContentNode(const ContentNode& other) : impl(std::make_unique<Impl>(*other.impl)) {}
ContentNode::ContentNode(ContentNode&& other) noexcept = default;
ContentNode& ContentNode::operator=(const ContentNode& other) {
  if (this != &other) impl = std::make_unique<Impl>(*other.impl);
  return *this;
}
ContentNode& ContentNode::operator=(ContentNode&& other) noexcept = default;
ContentNode::~ContentNode() = default;

ContentNode& ContentNode::Set(std::string_view key, ContentNode value) {
  impl->value[std::string(key)] = std::move(value.impl->value);
  return *this;
}

ContentNode& ContentNode::Push(ContentNode value) {
  impl->value.push_back(std::move(value.impl->value));
  return *this;
}

std::string ContentNode::Dump(int indent) const { return impl->value.dump(indent < 0 ? -1 : indent); }

}  // namespace sv
