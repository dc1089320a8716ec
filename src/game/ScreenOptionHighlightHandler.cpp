#include "game/ScreenOptionHighlightHandler.h"

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "game/SensitivityBarHandler.h"
#include "input/InputManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "screens/MessagePopupManager.h"
#include "state/GameState.h"

namespace sv {

void ScreenOptionHighlightHandler::Awake() {
  for (ScreenButtons& entry : Buttons) {
    if (UISprite* sprite = entry.ButtonSprite.Get())
      entry.defaultColor = sprite->GetColor();
    else if (UITexture* tile = entry.IASTexture.Get())
      entry.defaultColor = tile->GetColor();
  }
}

void ScreenOptionHighlightHandler::OnEnable() {
  isSetup = false;
  selectedID = StartingSelection;
  // A confirm still held from the press that opened this screen (a pad's start button opens the
  // vehicle selection) must not also choose on it. The dialog is left alone: the press that opened it
  // belongs to the screen beneath.
  if (!IsPopupMessage && InputManager::Instance) InputManager::Instance->GetMenuConfirm();
  if (InputManager::Instance && InputManager::Instance->IsControllerAvailable()) {
    ChangeSelection();
  } else {
    selectedID = -1;
    ChangeSelection();
    isSetup = false;
  }
}

void ScreenOptionHighlightHandler::ChangeSelection() {
  const int count = static_cast<int>(Buttons.size());
  const bool television = GameState::For(GetScene()).IsAndroidTVBuild;
  if (television && selectedID >= 0 && selectedID < count) {
    // A tile whose picture has not arrived cannot be shown highlighted; skip to the next entry.
    const ScreenButtons& entry = Buttons[static_cast<size_t>(selectedID)];
    if (entry.IASTexture.Get() && !entry.IASTexture.Get()->HasTexture()) {
      const int next = (selectedID + 1) % count;
      selectedID = next == selectedID ? -1 : next;
    }
  }
  for (int i = 0; i < count; ++i) {
    ScreenButtons& entry = Buttons[static_cast<size_t>(i)];
    const bool selected = i == selectedID;
    if (UISprite* sprite = entry.ButtonSprite.Get()) {
      sprite->SetColor(selected ? HighlightColorFor(entry.defaultColor) : entry.defaultColor);
      ShowFrame(*sprite, selected);
    } else if (UITexture* tile = entry.IASTexture.Get())
      tile->SetColor(selected ? TileHighlightColor : entry.defaultColor);
  }
  isSetup = true;
}

Color ScreenOptionHighlightHandler::HighlightColorFor(Color normal) {
  constexpr float kTowardWhite = 0.15f;
  return Color(normal.r + (1.0f - normal.r) * kTowardWhite, normal.g + (1.0f - normal.g) * kTowardWhite,
               normal.b + (1.0f - normal.b) * kTowardWhite, 1.0f);
}

void ScreenOptionHighlightHandler::ShowFrame(UISprite& sprite, bool shown) {
  Transform* existing = sprite.GetTransform().Find("HighlightFrame");
  if (!existing && !shown) return;
  GameObject* frame = existing ? &existing->GetGameObject() : nullptr;
  if (!frame) {
    frame = sprite.GetScene().CreateGameObject("HighlightFrame", &sprite.GetTransform());
    auto* ring = frame->AddComponent<UISprite>();
    ring->SetColor(FrameColor);
  }
  // Just behind the button and a little larger, so it shows as a ring around it.
  auto* ring = frame->GetComponent<UISprite>();
  ring->SetSize(sprite.Width() + 8.0f, sprite.Height() + 8.0f);
  ring->SetDepth(sprite.Depth() - 1);
  frame->SetActive(shown);
}

bool ScreenOptionHighlightHandler::IsInFront() const {
  // A dialog takes the keys from the frame after it opened: the press that opened it (a keyboard's
  // first key brings its help) still goes to the screen it was meant for.
  const bool dialogInFront = MessagePopupManager::Instance && MessagePopupManager::Instance->IsTakingInput();
  if (IsPopupMessage) return dialogInFront;
  return !dialogInFront && ScreenManager::Instance && ScreenManager::Instance->IsScreenTopmost(ScreenType);
}

int ScreenOptionHighlightHandler::FirstShown() const {
  for (int i = 0; i < static_cast<int>(Buttons.size()); ++i)
    if (IsShown(i)) return i;
  return -1;
}

void ScreenOptionHighlightHandler::Confirm(int id) {
  if (id < 0 || id >= static_cast<int>(Buttons.size())) return;
  ScreenButtons& entry = Buttons[static_cast<size_t>(id)];
  if (ButtonHandler* button = entry.ButtonEvent.Get())
    button->OnControllerSelect();
  else if (entry.IASHandler)
    entry.IASHandler();
}

bool ScreenOptionHighlightHandler::IsShown(int id) const {
  const ScreenButtons& entry = Buttons[static_cast<size_t>(id)];
  const Component* part = entry.ButtonSprite.Get();
  if (!part) part = entry.ButtonEvent.Get();
  if (!part) part = entry.IASTexture.Get();
  return !part || part->GetGameObject().ActiveInHierarchy();
}

int ScreenOptionHighlightHandler::Step(int from, int direction) const {
  const int count = static_cast<int>(Buttons.size());
  int id = from;
  // After the last comes the first, before the first the last; hidden entries are passed over.
  for (int tries = 0; tries < count; ++tries) {
    id = id + direction >= count ? 0 : (id + direction < 0 ? count - 1 : id + direction);
    if (IsShown(id)) return id;
  }
  return from;
}

void ScreenOptionHighlightHandler::Select(int id) {
  selectedID = id;
  ChangeSelection();
}

void ScreenOptionHighlightHandler::Update() {
  InputManager* input = InputManager::Instance;
  if (!input || !IsInFront()) return;
  if (!input->IsControllerActive()) {
    if (isSetup) {
      Select(-1);
      isSetup = false;
    }
    // A dialog answers confirm with its first button even with nothing highlighted (a pad's start
    // button or a key pressed while the mouse was in use).
    if (IsPopupMessage && input->GetMenuConfirm()) Confirm(FirstShown());
    return;
  }
  if (!isSetup) Select(StartingSelection);
  const int count = static_cast<int>(Buttons.size());
  // A hidden entry (the dialog's unused buttons) cannot be the one confirmed; move on to a shown one.
  if (selectedID >= 0 && selectedID < count && !IsShown(selectedID)) Select(Step(selectedID, 1));
  const bool valid = selectedID >= 0 && selectedID < count;
  if (valid && Buttons[static_cast<size_t>(selectedID)].IsTurnSensitivity) {
    const float turn = input->GetHorizontalTurn(InputManager::MovementType::Both);
    if (!Mathf::Approximately(turn, 0.0f)) {
      if (SensitivityBarHandler::Instance) SensitivityBarHandler::Instance->UpdateProgressBar(turn);
      return;
    }
  }
  const float navigation = input->GetMenuNavigation();
  const bool confirm = input->GetMenuConfirm();
  if (count == 0) return;
  if (navigation > 0.0f) {
    Select(Step(selectedID, 1));
  } else if (navigation < 0.0f) {
    Select(Step(selectedID, -1));
  } else if (confirm) {
    Confirm(valid ? selectedID : FirstShown());
  }
}

}  // namespace sv
