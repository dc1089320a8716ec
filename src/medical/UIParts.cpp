/*
 * Creates child objects and sets up the widgets on them. Sprite and Label both go through Empty,
 * so parenting and placement are done in one spot. The returned pointers let callers adjust what
 * the parameters do not cover.
 */
#include "medical/UIParts.h"

#include "medical/MedicalAtlas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"

namespace sv::UIParts {

GameObject* Empty(GameObject& parent, std::string name, Vector2 centre) {
  GameObject* go = parent.GetScene().CreateGameObject(std::move(name), &parent.GetTransform());
  go->GetTransform().SetLocalPosition(Vector3(centre));
  return go;
}

UISprite* Sprite(GameObject& parent, std::string name, std::string_view spriteName, Vector2 centre,
                 Vector2 size, Color color, int depth) {
  auto* sprite = Empty(parent, std::move(name), centre)->AddComponent<UISprite>();
  // Sets just the atlas's name; installing the atlas is left to the caller, as MakeFrame does
  // before its first sprite.
  sprite->SetAtlasName(std::string(MedicalAtlas::AtlasName));
  sprite->SetSpriteName(spriteName);
  sprite->SetSize(size.x, size.y);
  sprite->SetColor(color);
  sprite->SetDepth(depth);
  return sprite;
}

UILabel* Label(GameObject& parent, std::string name, std::string_view text, Vector2 centre, Vector2 size,
               int fontSize, Color color) {
  // No depth is set here, so a label that must lie above a sprite needs its own SetDepth call
  // afterwards.
  auto* label = Empty(parent, std::move(name), centre)->AddComponent<UILabel>();
  label->SetSize(size.x, size.y);
  label->SetFontSize(fontSize);
  label->SetAlignment(UILabel::Alignment::Center);
  label->SetOverflow(UILabel::Overflow::ShrinkContent);
  label->SetColor(color);
  label->SetText(text);
  return label;
}

}  // namespace sv::UIParts
