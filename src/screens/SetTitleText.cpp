/*
 * Awake looks the label up once for OnEnable; without a label nothing is written.
 */
#include "screens/SetTitleText.h"

#include "platform/ui/UILabel.h"

namespace sv {

void SetTitleText::Awake() { SelfLabel = GetGameObject().GetComponent<UILabel>(); }

void SetTitleText::OnEnable() {
  if (UILabel* label = SelfLabel.Get()) label->SetText(TitleText);
}

}  // namespace sv
