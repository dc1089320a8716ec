/*
 * Builds a scene graph bottom-up for tests: screens and widgets first, then one shared managers
 * object whose components are pointed at those widgets. Construction leaves that object inactive,
 * so a test can still adjust fields before calling Activate, and then advances time with Frames.
 * The raw pointers are handles to objects and components created through the scene, kept so that
 * tests can inspect them directly.
 */
#pragma once
// A small headless game: a UI root with one object per screen, the toast panel, the dialog, and the
// managers, wired the way the world builder wires them. Managers are set up on inactive objects and
// then activated, so their Awake sees the references (as a loaded scene does).

#include <array>
#include <memory>
#include <string>

#include "game/GameManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "screens/IngameLabelManager.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"

namespace sv::test {

using ScreenType = ScreenManager::ScreenType;
constexpr int ScreenCount = 10;

// Members initialise in declaration order, and later initialisers use earlier ones: the store, the
// override that points at it, the scene, then the root. Destruction runs backwards, so the scene
// goes while the in-memory preferences are still in place. Keep this order when adding fields.
struct GameTestScene {
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  Scene scene;
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  UIRoot* root = rootObject->AddComponent<UIRoot>();
  std::array<GameObject*, ScreenCount> screens{};
  UIPanel* notchPanel = nullptr;
  UIPanel* toastPanel = nullptr;
  UILabel* toastLabel = nullptr;
  GameObject* dialog = nullptr;
  GameObject* yes = nullptr;
  GameObject* no = nullptr;
  GameObject* ok = nullptr;
  UILabel* title = nullptr;
  UILabel* body = nullptr;
  UILabel* yesLabel = nullptr;
  UILabel* noLabel = nullptr;
  UILabel* okLabel = nullptr;

  GameObject* managers = nullptr;
  SaveDataManager* save = nullptr;
  ScreenManager* screenManager = nullptr;
  IngameMessageManager* toasts = nullptr;
  MessagePopupManager* popups = nullptr;
  IngameLabelManager* labels = nullptr;
  GameManager* game = nullptr;

  /// `withGameManager` false leaves the game manager out (its start routine changes the screens).
  explicit GameTestScene(bool withGameManager = true) {
    for (int i = 0; i < ScreenCount; ++i) {
      // The loop index becomes both the name suffix and the array slot, and Screen() casts a
      // ScreenType to the same index. Slot 3 is therefore "Screen3" and the object for the
      // enumerator with value 3.
      screens[static_cast<size_t>(i)] =
          scene.CreateGameObject("Screen" + std::to_string(i), &rootObject->GetTransform());
      screens[static_cast<size_t>(i)]->SetActive(false);
    }
    // The notch and toast panels are children of the screen in slot 2, not of the root, so they
    // belong to that screen's subtree.
    notchPanel = Child("Notch", screens[2])->AddComponent<UIPanel>();
    toastPanel = Child("Toast", screens[2])->AddComponent<UIPanel>();
    toastLabel = Child("ToastText", &toastPanel->GetGameObject())->AddComponent<UILabel>();
    dialog = Child("Dialog", rootObject);
    title = Child("Title", dialog)->AddComponent<UILabel>();
    body = Child("Body", dialog)->AddComponent<UILabel>();
    yes = Child("Yes", dialog);
    no = Child("No", dialog);
    ok = Child("Ok", dialog);
    yesLabel = Child("YesText", yes)->AddComponent<UILabel>();
    noLabel = Child("NoText", no)->AddComponent<UILabel>();
    okLabel = Child("OkText", ok)->AddComponent<UILabel>();
    // Only the dialog object itself is switched off; the three button containers keep their own
    // active flags.
    dialog->SetActive(false);

    managers = scene.CreateGameObject("Managers");
    // This has to come before the first AddComponent, because the references are assigned only
    // after each component exists.
    managers->SetActive(false);
    save = managers->AddComponent<SaveDataManager>();
    screenManager = managers->AddComponent<ScreenManager>();
    // Pushed in array order, so the manager's list has the same indexing as Screen().
    for (GameObject* s : screens) screenManager->ScreenObj.emplace_back(s);
    screenManager->mainUIRoot = root;
    screenManager->notchAdjustmentPanel = notchPanel;
    toasts = managers->AddComponent<IngameMessageManager>();
    toasts->MessageContainer = toastPanel;
    toasts->MessageLabel = toastLabel;
    popups = managers->AddComponent<MessagePopupManager>();
    popups->Container = dialog;
    popups->TitleLabel = title;
    popups->BodyLabel = body;
    popups->YesContainer = yes;
    popups->NoContainer = no;
    popups->OkContainer = ok;
    popups->YesLabel = yesLabel;
    popups->NoLabel = noLabel;
    popups->OkLabel = okLabel;
    labels = managers->AddComponent<IngameLabelManager>();
    // The pointer stays null when the game manager is left out, so such tests must not go through
    // it.
    if (withGameManager) game = managers->AddComponent<GameManager>();
  }

  /// Activates the managers (Awake, OnEnable); Start follows with the first frame.
  void Activate() { managers->SetActive(true); }

  GameObject* Child(const std::string& name, GameObject* parent) {
    return scene.CreateGameObject(name, &parent->GetTransform());
  }
  // The enumerator's value must lie in 0 to ScreenCount - 1, as it is used directly as the index.
  GameObject* Screen(ScreenType type) const { return screens[static_cast<size_t>(type)]; }

  // The default step of 0.125 is exact in binary, so frame times add up without rounding:
  // Frames(8) advances exactly one second.
  void Frames(int count, float dt = 0.125f) {
    for (int i = 0; i < count; ++i) scene.Frame(dt);
  }
};

}  // namespace sv::test
