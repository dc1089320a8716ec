/*
 * Opens message dialogs in their different forms, presses their buttons through the manager's
 * click methods, and checks the captions, the visible buttons and the callbacks run. Callbacks
 * append a letter to a shared string, which shows both their order and any repeated call. A form
 * with one callback or none has a single confirm button, and one with two callbacks is a yes/no
 * question. Callbacks belong to one showing of the dialog: they are dropped when it closes or is
 * replaced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameTestScene.h"
#include "screens/MessagePopupManager.h"

namespace sv::test {
namespace {

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override { game.Activate(); }
  MessagePopupManager& popups() const { return *MessagePopupManager::Instance; }
  GameTestScene game{false};
  std::string calls;
  // The name is captured by value so that it outlives this call; the fixture is captured by
  // pointer and must outlive the callback.
  std::function<void()> Record(std::string name) {
    return [this, name] { calls += name; };
  }
};

struct FormCase {
  const char* name;
  // Gets both recorders every time, and each form passes on only those its overload takes, so one
  // test body can drive them all.
  std::function<void(MessagePopupManager&, std::function<void()>, std::function<void()>)> show;
  bool question;
  const char* okCaption;
  const char* yesCaption;
  const char* noCaption;
  const char* onYes;  // what the yes/confirm button calls
  const char* onNo;   // what the no button calls (question forms)
};

class PopupFormTest : public PopupTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(PopupFormTest, ShowsTheRightButtonsAndCallsBack) {
  const FormCase& c = GetParam();
  for (bool pressYes : {true, false}) {
    // A notice has no no button, so only the confirm pass applies to it.
    if (!pressYes && !c.question) continue;
    calls.clear();
    c.show(popups(), Record("Y"), Record("N"));
    EXPECT_TRUE(game.dialog->ActiveSelf());
    EXPECT_TRUE(popups().IsOpen());
    EXPECT_EQ(game.title->Text(), "[FFAA11]Title[-]");
    EXPECT_EQ(game.body->Text(), "Body text");
    // The confirm button and the yes/no pair exclude each other, though both confirm and yes go
    // through OnYesClick.
    EXPECT_EQ(game.ok->ActiveSelf(), !c.question);
    EXPECT_EQ(game.yes->ActiveSelf(), c.question);
    EXPECT_EQ(game.no->ActiveSelf(), c.question);
    if (c.question) {
      EXPECT_EQ(game.yesLabel->Text(), c.yesCaption);
      EXPECT_EQ(game.noLabel->Text(), c.noCaption);
    } else {
      EXPECT_EQ(game.okLabel->Text(), c.okCaption);
    }
    if (pressYes)
      popups().OnYesClick();
    else
      popups().OnNoClick();
    EXPECT_FALSE(game.dialog->ActiveSelf());
    EXPECT_EQ(calls, pressYes ? c.onYes : c.onNo);
    // The callbacks were cleared: pressing again calls nothing.
    popups().OnYesClick();
    // Both clicks are repeated on the closed dialog, since a question must drop the callback of
    // the button not pressed as well as the one used.
    popups().OnNoClick();
    EXPECT_EQ(calls, pressYes ? c.onYes : c.onNo);
  }
}

using F = std::function<void()>;
INSTANTIATE_TEST_SUITE_P(
    Forms, PopupFormTest,
    ::testing::Values(
        FormCase{"TitleBody",
                 [](MessagePopupManager& p, F, F) { p.ShowMessage("[FFAA11]Title[-]", "Body text"); }, false,
                 "Ok", "", "", "", ""},
        FormCase{"WithCallback",
                 [](MessagePopupManager& p, F y, F) { p.ShowMessage("[FFAA11]Title[-]", "Body text", y); },
                 false, "Ok", "", "", "Y", ""},
        FormCase{"WithConfirmCaption",
                 [](MessagePopupManager& p, F y, F) {
                   // The caption holds nested brackets and markup, which must reach the label
                   // unchanged.
                   p.ShowMessage("[FFAA11]Title[-]", "Body text", y, "Accept [[c]LB[/c]]");
                 },
                 false, "Accept [[c]LB[/c]]", "", "", "Y", ""},
        FormCase{
            "Question",
            [](MessagePopupManager& p, F y, F n) { p.ShowMessage("[FFAA11]Title[-]", "Body text", y, n); },
            true, "", "Yes", "No", "Y", "N"},
        FormCase{"QuestionWithCaptions",
                 [](MessagePopupManager& p, F y, F n) {
                   p.ShowMessage("[FFAA11]Title[-]", "Body text", y, n, "Revive", "Give up");
                 },
                 true, "", "Revive", "Give up", "Y", "N"}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager has to close the first dialog and clear its callbacks before it runs the callback.
// If it cleaned up afterwards, it would hide the second dialog and lose its callbacks; the record
// going from 1 to 12 shows that neither happens.
TEST_F(PopupTest, ACallbackThatOpensANewDialogLeavesItOpen) {
  popups().ShowMessage("First", "one", [this] {
    calls += "1";
    popups().ShowMessage("Second", "two", Record("2"), Record("x"));
  });
  popups().OnYesClick();
  EXPECT_EQ(calls, "1");
  EXPECT_TRUE(game.dialog->ActiveSelf());
  EXPECT_EQ(game.title->Text(), "Second");
  EXPECT_TRUE(game.yes->ActiveSelf());
  popups().OnYesClick();
  EXPECT_EQ(calls, "12");
  EXPECT_FALSE(game.dialog->ActiveSelf());
}

// Replacing a dialog is not an answer to it: neither Y1 nor N1 runs, and the later click reaches
// only Y2. The no button of the question must disappear as well.
TEST_F(PopupTest, ANewDialogReplacesAnOpenOneAndItsCallbacks) {
  popups().ShowMessage("Question", "?", Record("Y1"), Record("N1"));
  popups().ShowMessage("Notice", "!", Record("Y2"));
  EXPECT_EQ(game.title->Text(), "Notice");
  EXPECT_FALSE(game.no->ActiveSelf());
  popups().OnYesClick();
  EXPECT_EQ(calls, "Y2");
}

}  // namespace
}  // namespace sv::test
