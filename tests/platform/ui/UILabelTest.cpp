/*
 * Tests what UILabel derives from its text: the runs, the printed text, the colour of a run and,
 * in three overflow modes, the label's own size. Results are read straight after a setter with no
 * frame in between, so the label has to be up to date by then. Sizes come from a TextMeasurer
 * installed through a static setter for labels in general. A fake measurer with fixed character
 * widths makes the expected sizes simple to work out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "UITestScene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"

namespace sv {
namespace {

using test::UITestScene;

TEST(UILabel, KeepsTheRawTextAndPrintsItWithoutMarkup) {
  UITestScene ui;
  UILabel* label = ui.Add<UILabel>("Speed", {0, 0}, 200, 30);
  label->SetText("[b]Speed:[/b] 4 mph");
  EXPECT_EQ(label->Text(), "[b]Speed:[/b] 4 mph");
  EXPECT_EQ(label->PrintedText(), "Speed: 4 mph");
  ASSERT_EQ(label->Runs().size(), 2u);
  EXPECT_TRUE(label->Runs()[0].bold);
  EXPECT_EQ(label->Runs()[1].text, " 4 mph");
}

TEST(UILabel, ParsesOnlyWhenTheTextChanges) {
  UITestScene ui;
  UILabel* label = ui.Add<UILabel>("L", {0, 0}, 200, 30);
  label->SetText("[FF0000]a");
  const unsigned first = label->Revision();
  label->SetText("[FF0000]a");
  // Setting equal text must not parse again; the revision stands still here and moves by exactly
  // one for the real change below.
  EXPECT_EQ(label->Revision(), first);
  label->SetText("[00FF00]a");
  EXPECT_EQ(label->Revision(), first + 1);
  EXPECT_EQ(label->Runs()[0].color, Color::green());
  label->SetText("");
  EXPECT_TRUE(label->Runs().empty());
  EXPECT_EQ(label->PrintedText(), "");
}

TEST(UILabel, MarkupCanBeTurnedOff) {
  UITestScene ui;
  UILabel* label = ui.Add<UILabel>("L", {0, 0}, 200, 30);
  label->SetText("Accept [[c]LB[/c]]");
  // The switch alone has to rebuild the runs from the raw text, as SetText is not called again.
  label->SetSupportsMarkup(false);
  ASSERT_EQ(label->Runs().size(), 1u);
  EXPECT_EQ(label->PrintedText(), "Accept [[c]LB[/c]]");
  label->SetSupportsMarkup(true);
  EXPECT_EQ(label->PrintedText(), "Accept [LB]");
}

TEST(UILabel, RunColourIsTintedUnlessTheRunIgnoresTheTint) {
  UITestScene ui;
  UIPanel* panel = ui.Add<UIPanel>("Toast", {0, 0}, 100, 100);
  panel->SetAlpha(0.5f);
  UILabel* label = ui.Add<UILabel>("L", {0, 0}, 200, 30, &panel->GetGameObject());
  label->SetColor({0.5f, 0.5f, 1.0f, 0.8f});
  label->SetText("[FF0000]red [c]keep[/c][-] plain");
  const auto& runs = label->Runs();
  ASSERT_EQ(runs.size(), 3u);
  // Channels are multiplied: red (1, 0, 0) by the tint (0.5, 0.5, 1) gives (0.5, 0, 0). Alpha is
  // 0.8 from the label times 0.5 from the panel, so 0.4.
  EXPECT_EQ(label->RunColor(runs[0]), Color(0.5f, 0.0f, 0.0f, 0.4f));
  EXPECT_EQ(label->RunColor(runs[1]), Color(1.0f, 0.0f, 0.0f, 0.4f)) << "tint ignored, alpha still applies";
  EXPECT_EQ(label->RunColor(runs[2]), Color(0.5f, 0.5f, 1.0f, 0.4f));
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

/// Monospaced metrics: every printed character is half the font size wide, lines are a font size
/// tall, wrapping at whole characters.
class MonospaceMeasurer final : public TextMeasurer {
 public:
  // Handles the printed text one line at a time. A maxWidth of zero or less turns wrapping off,
  // and a line that wraps reports maxWidth as its width.
  Vector2 Measure(const UILabel& label, float maxWidth) const override {
    const float glyph = label.FontSize() * 0.5f;
    int lines = 0;
    float widest = 0;
    size_t start = 0;
    const std::string& text = label.PrintedText();
    // With <= instead of <, empty text or a trailing newline still counts as one more line.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const float w = static_cast<float>(end - start) * glyph;
      const int wrapped = maxWidth > 0 && w > maxWidth ? static_cast<int>(std::ceil(w / maxWidth)) : 1;
      lines += wrapped;
      widest = std::max(widest, wrapped > 1 ? maxWidth : w);
      start = end + 1;
    }
    return {widest, static_cast<float>(lines * label.FontSize())};
  }
};

TEST(UILabel, SelfSizingLabelsTakeTheMeasuredSizeOfTheirPrintedText) {
  UITestScene ui;
  UILabel::SetTextMeasurer(std::make_shared<MonospaceMeasurer>());
  UILabel* free = ui.Add<UILabel>("Free", {0, 0}, 10, 10);
  free->SetOverflow(UILabel::Overflow::ResizeFreely);
  free->SetText("[b]12345[/b]\n1");  // markup takes no room
  // Five characters at half of font size 20 are 50 wide, and two lines of 20 are 40 high.
  EXPECT_FLOAT_EQ(free->Width(), 50);
  EXPECT_FLOAT_EQ(free->Height(), 40);
  // A new font size alone must trigger measuring: 5 characters of 5 make 25.
  free->SetFontSize(10);
  EXPECT_FLOAT_EQ(free->Width(), 25);

  UILabel* wrapped = ui.Add<UILabel>("Wrapped", {0, 0}, 40, 10);
  wrapped->SetOverflow(UILabel::Overflow::ResizeHeight);
  // 90 / 40 is 2.25, rounded up to 3 lines of 20, hence the height of 60.
  wrapped->SetText("123456789");  // 90 wide at 40: three lines
  EXPECT_FLOAT_EQ(wrapped->Width(), 40);
  EXPECT_FLOAT_EQ(wrapped->Height(), 60);

  UILabel* clamped = ui.Add<UILabel>("Clamped", {0, 0}, 40, 10);
  clamped->SetOverflow(UILabel::Overflow::ClampContent);
  clamped->SetText("123456789");
  EXPECT_FLOAT_EQ(clamped->Width(), 40);
  EXPECT_FLOAT_EQ(clamped->Height(), 10);

  // Also keeps the fake from staying installed for tests that run later, since the setter is
  // static.
  UILabel::SetTextMeasurer(nullptr);
  free->SetText("a much longer text than before");
  EXPECT_FLOAT_EQ(free->Width(), 25) << "without a measurer the size stays";
}

}  // namespace
}  // namespace sv
