/*
 * Resolves a sprite by name through the root's atlases on every request and keeps no pointer, so
 * an atlas registered later is picked up without setting the name again.
 */
#include "platform/ui/UISprite.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRoot.h"

namespace sv {

void UISprite::SetSpriteName(std::string_view value) {
  spriteName = value;
  // warnedName holds the last name reported, so setting the same missing name repeatedly does not
  // flood the log.
  if (spriteName.empty() || warnedName == spriteName) return;
  const UIRoot* root = Root();
  const UIAtlas* atlas = root ? root->FindAtlas(atlasName) : nullptr;
  // Without the atlas there is nothing to check against yet (it may be registered later).
  if (atlas && !atlas->GetSprite(spriteName)) {
    warnedName = spriteName;
    Log::Warning("ui: sprite \"" + spriteName + "\" is not in atlas \"" + atlasName + "\" (object \"" +
                 GetGameObject().Name() + "\")");
  }
}

const UISpriteData* UISprite::GetSpriteData() const {
  const UIRoot* root = Root();
  const UIAtlas* atlas = root ? root->FindAtlas(atlasName) : nullptr;
  return atlas ? atlas->GetSprite(spriteName) : nullptr;
}

bool UISprite::MakePixelPerfect() {
  const UISpriteData* data = GetSpriteData();
  // With no sprite data the current size is left alone, and the caller learns of it from the
  // result.
  if (!data) return false;
  SetSize(static_cast<float>(data->width), static_cast<float>(data->height));
  return true;
}

void UISprite::SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }

}  // namespace sv
