/*
 * Shows one modal dialog and runs the callback of the button pressed. The ShowMessage overloads
 * all end in ShowStandardMessage or ShowQuestionMessage; both call Open for the shared part, then
 * set up buttons and store callbacks. The click handlers and OnBack lead to Close, which hides the
 * dialog and runs the chosen callback. Whether a dialog is open is read from the container's
 * active flag, not from a separate variable.
 */
#include "screens/MessagePopupManager.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UILabel.h"

namespace sv {

MessagePopupManager* MessagePopupManager::Instance = nullptr;

namespace {
// Scene references that are not set are skipped, here and in SetText, so a dialog may lack some of
// its parts.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}
void SetText(const Ref<UILabel>& label, std::string_view text) {
  if (UILabel* l = label.Get()) l->SetText(text);
}
}  // namespace

void MessagePopupManager::Awake() {
  if (Instance == nullptr) Instance = this;
}

void MessagePopupManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MessagePopupManager::ShowMessage(std::string_view Title, std::string_view Body) {
  ShowStandardMessage(Title, Body, nullptr, "Ok");
}

void MessagePopupManager::ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y) {
  ShowStandardMessage(Title, Body, std::move(Y), "Ok");
}

void MessagePopupManager::ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y,
                                      std::string_view ConfirmString) {
  ShowStandardMessage(Title, Body, std::move(Y), ConfirmString);
}

void MessagePopupManager::ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y,
                                      CallbackFunction N) {
  ShowQuestionMessage(Title, Body, std::move(Y), std::move(N), "Yes", "No");
}

void MessagePopupManager::ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y,
                                      CallbackFunction N, std::string_view YesString,
                                      std::string_view NoString) {
  ShowQuestionMessage(Title, Body, std::move(Y), std::move(N), YesString, NoString);
}

// Raises MessageShown before the caller has set buttons and callbacks, so a handler sees the new
// title and body but the previous dialog's buttons.
void MessagePopupManager::Open(std::string_view Title, std::string_view Body) {
  SetActive(Container, true);
  SetText(TitleLabel, Title);
  SetText(BodyLabel, Body);
  openedFrame = Time::FrameCount();
  Log::Info("screens: dialog \"" + std::string(Title) + "\" open");
  MessageShown.Invoke();
}

// The single button shares StoredYesFunction with the yes button, so OnYesClick serves both kinds
// of dialog. An empty Y just closes it.
void MessagePopupManager::ShowStandardMessage(std::string_view Title, std::string_view Body,
                                              CallbackFunction Y, std::string_view ConfirmString) {
  Open(Title, Body);
  SetActive(YesContainer, false);
  SetActive(NoContainer, false);
  SetActive(OkContainer, true);
  SetText(OkLabel, ConfirmString);
  isQuestion = false;
  // The no callback stays as it was: its button is hidden, and the next question replaces it.
  StoredYesFunction = std::move(Y);
}

void MessagePopupManager::ShowQuestionMessage(std::string_view Title, std::string_view Body,
                                              CallbackFunction Y, CallbackFunction N,
                                              std::string_view YesString, std::string_view NoString) {
  Open(Title, Body);
  SetActive(YesContainer, true);
  SetActive(NoContainer, true);
  SetActive(OkContainer, false);
  isQuestion = true;
  SetText(YesLabel, YesString);
  SetText(NoLabel, NoString);
  StoredYesFunction = std::move(Y);
  StoredNoFunction = std::move(N);
}

// `chosen` refers to one of the two stored callbacks, so it is moved out before both are cleared.
// The callback runs last because it may open another dialog: clearing or hiding after it would
// wipe the new dialog's callbacks or close it.
void MessagePopupManager::Close(CallbackFunction& chosen) {
  CallbackFunction callback = std::move(chosen);
  StoredYesFunction = nullptr;
  StoredNoFunction = nullptr;
  SetActive(Container, false);
  Log::Info("screens: dialog closed");
  if (callback) callback();
}

void MessagePopupManager::OnYesClick() { Close(StoredYesFunction); }

void MessagePopupManager::OnNoClick() { Close(StoredNoFunction); }

void MessagePopupManager::OnBack() {
  if (isQuestion)
    OnNoClick();
  else
    OnYesClick();
}

// A dialog opened in frame 120 takes no keys in 120 and does from 121 on. openedFrame keeps its
// value after closing, hence the IsOpen test.
bool MessagePopupManager::IsTakingInput() const { return IsOpen() && openedFrame < Time::FrameCount(); }

// Without a container the dialog never counts as open.
bool MessagePopupManager::IsOpen() const {
  GameObject* go = Container.Get();
  return go && go->ActiveSelf();
}

}  // namespace sv
