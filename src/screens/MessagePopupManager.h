#pragma once
// One modal dialog with a title, a body and either a single confirm button or a yes/no pair. The
// dialog closes before the chosen callback runs, so a callback may open the next dialog.
// A new dialog replaces an open one; there is no queue.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace sv {

class UILabel;

class MessagePopupManager : public Behaviour {
 public:
  using CallbackFunction = std::function<void()>;

  /// The first manager created; a later one leaves it in place.
  static MessagePopupManager* Instance;

  // Scene references: the whole dialog, its texts, and the three buttons with their captions.
  Ref<GameObject> Container;
  Ref<UILabel> TitleLabel;
  Ref<UILabel> BodyLabel;
  Ref<GameObject> YesContainer;
  Ref<GameObject> NoContainer;
  Ref<GameObject> OkContainer;
  Ref<UILabel> YesLabel;
  Ref<UILabel> NoLabel;
  Ref<UILabel> OkLabel;
  /// Raised each time a dialog opens (the game flow sounds the notification beep).
  Event<> MessageShown;

  /// A confirm button captioned "Ok" that calls nothing.
  void ShowMessage(std::string_view Title, std::string_view Body);
  /// A confirm button captioned "Ok" that calls `Y`.
  void ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y);
  /// A confirm button captioned `ConfirmString` that calls `Y`.
  void ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y,
                   std::string_view ConfirmString);
  /// Yes and no buttons captioned "Yes" and "No".
  void ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y, CallbackFunction N);
  /// Yes and no buttons with the given captions.
  void ShowMessage(std::string_view Title, std::string_view Body, CallbackFunction Y, CallbackFunction N,
                   std::string_view YesString, std::string_view NoString);

  void ShowStandardMessage(std::string_view Title, std::string_view Body, CallbackFunction Y,
                           std::string_view ConfirmString);
  void ShowQuestionMessage(std::string_view Title, std::string_view Body, CallbackFunction Y,
                           CallbackFunction N, std::string_view YesString, std::string_view NoString);

  /// The yes or confirm button: closes the dialog, then calls the yes callback if one was given.
  void OnYesClick();
  /// The no button: closes the dialog, then calls the no callback if one was given.
  void OnNoClick();
  /// The device's back key over the dialog: the no button of a question, the single button otherwise.
  void OnBack();

  bool IsOpen() const;
  /// Yes and no buttons rather than one confirm button.
  bool IsQuestion() const { return isQuestion; }
  /// Open, and opened in an earlier frame. A key press in the frame that opened the dialog belongs to
  /// what was in front before it, so only from the next frame on does the dialog take keys.
  bool IsTakingInput() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Open(std::string_view Title, std::string_view Body);
  void Close(CallbackFunction& chosen);

  CallbackFunction StoredYesFunction;
  CallbackFunction StoredNoFunction;
  bool isQuestion = false;
  int64_t openedFrame = -1;
};

}  // namespace sv
