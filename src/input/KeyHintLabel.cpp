#include "input/KeyHintLabel.h"

#include <utility>

#include "input/ControlPrompts.h"
#include "input/InputManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

namespace sv {
namespace {

constexpr std::string_view kKeyColour = "[FFC400]";
constexpr std::string_view kHintGap = "   ";

// One hint with its controls named, or "" when one of them has no key on the device in use or the hint
// is for the other kind of device ("keys:" keyboard only, "pad:" pads only).
std::string RenderHint(const InputManager& input, std::string_view hint) {
  const bool keyboard = input.MainController().Type == ButtonMapType::Keyboard;
  for (const auto& [prefix, wanted] : {std::pair<std::string_view, bool>{"keys:", true}, {"pad:", false}}) {
    if (hint.substr(0, prefix.size()) != prefix) continue;
    if (keyboard != wanted) return "";
    hint.remove_prefix(prefix.size());
  }
  std::string out;
  size_t at = 0;
  while (at < hint.size()) {
    const size_t open = hint.find('{', at);
    if (open == std::string_view::npos) {
      out += hint.substr(at);
      break;
    }
    const size_t close = hint.find('}', open);
    if (close == std::string_view::npos) {
      out += hint.substr(at);
      break;
    }
    out += hint.substr(at, open - at);
    const std::string name = ControlPromptName(input, hint.substr(open + 1, close - open - 1));
    if (name.empty()) return "";
    out += std::string(kKeyColour) + name + "[-]";
    at = close + 1;
  }
  return out;
}

}  // namespace

void KeyHintLabel::Awake() {
  if (Template.empty())
    if (UILabel* label = Label()) Template = label->Text();
}

UILabel* KeyHintLabel::Label() const { return GetGameObject().GetComponent<UILabel>(); }

std::string KeyHintLabel::Render() const {
  const InputManager* input = InputManager::Instance;
  if (!input || !input->IsControllerActive()) return "";
  std::string out;
  std::string_view rest = Template;
  for (;;) {
    const size_t bar = rest.find('|');
    const std::string hint = RenderHint(*input, rest.substr(0, bar));
    if (!hint.empty()) out += (out.empty() ? "" : std::string(kHintGap)) + hint;
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return out;
}

// Right when it shows, so no frame is drawn with the template itself.
void KeyHintLabel::OnEnable() { LateUpdate(); }

void KeyHintLabel::LateUpdate() {
  UILabel* label = Label();
  if (!label) return;
  const std::string text = Render();
  if (label->Text() != text) label->SetText(text);
}

}  // namespace sv
