/*
 * Checks how sprites are registered in an atlas, found by name through the UI root, and how a
 * texture widget takes or refuses pictures. An atlas given to the root is what a sprite's atlas
 * and sprite names are resolved against. Failures are reported through the log rather than thrown,
 * so a LogCapture is opened just before the calls whose messages are counted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UITestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace sv {
namespace {

using test::UITestScene;

UIAtlas HudAtlas() {
  UIAtlas atlas("Hud", "hud.png", 256, 128);
  EXPECT_TRUE(atlas.AddSprite({.name = "button_repair", .x = 0, .y = 0, .width = 64, .height = 32}));
  EXPECT_TRUE(atlas.AddSprite({.name = "button_load", .x = 64, .y = 0, .width = 48, .height = 48}));
  return atlas;
}

TEST(UIAtlas, RefusesSpritesThatDoNotFitItsTexture) {
  struct Case {
    UISpriteData sprite;
    bool accepted;
  };
  // The edge case ends exactly on the border (192 + 64 = 256, 96 + 32 = 128) and fits, while 200 +
  // 64 = 264 overruns the width.
  const Case cases[] = {
      {{.name = "edge", .x = 192, .y = 96, .width = 64, .height = 32}, true},
      {{.name = "wide", .x = 200, .y = 0, .width = 64, .height = 32}, false},
      {{.name = "negative", .x = -1, .y = 0, .width = 4, .height = 4}, false},
      {{.name = "empty", .x = 0, .y = 0, .width = 0, .height = 4}, false},
      {{.name = "", .x = 0, .y = 0, .width = 4, .height = 4}, false},
  };
  for (const Case& c : cases) {
    UIAtlas atlas("Hud", "hud.png", 256, 128);
    LogCapture log;
    EXPECT_EQ(atlas.AddSprite(c.sprite), c.accepted) << c.sprite.name;
    EXPECT_EQ(log.Count("ui: atlas \"Hud\" refuses sprite"), c.accepted ? 0 : 1) << c.sprite.name;
    EXPECT_EQ(atlas.GetSprite(c.sprite.name) != nullptr, c.accepted) << c.sprite.name;
  }
}

TEST(UISprite, ResolvesItsNameThroughTheRootsAtlas) {
  UITestScene ui;
  ui.root->AddAtlas(HudAtlas());
  auto* sprite = ui.Add<UISprite>("Loader", {0, 0}, 10, 10);
  sprite->SetAtlasName("Hud");
  sprite->SetSpriteName("button_load");
  ASSERT_NE(sprite->GetSpriteData(), nullptr);
  EXPECT_EQ(sprite->GetSpriteData()->x, 64);
  // The size is taken from the sprite's 48 x 48 pixels and replaces the 10 x 10 given at creation.
  EXPECT_TRUE(sprite->MakePixelPerfect());
  EXPECT_FLOAT_EQ(sprite->Width(), 48);
  EXPECT_FLOAT_EQ(sprite->Height(), 48);
  // A new name is looked up afresh, so the data of the previous sprite must not linger.
  sprite->SetSpriteName("button_repair");
  EXPECT_EQ(sprite->GetSpriteData()->width, 64);
}

TEST(UISprite, AMissingSpriteIsKeptAndLoggedOncePerName) {
  UITestScene ui;
  ui.root->AddAtlas(HudAtlas());
  auto* sprite = ui.Add<UISprite>("Loader", {0, 0}, 10, 10);
  sprite->SetAtlasName("Hud");
  LogCapture log;
  sprite->SetSpriteName("button_unload");
  // Setting the same missing name again must not log a second time.
  sprite->SetSpriteName("button_unload");
  EXPECT_EQ(sprite->SpriteName(), "button_unload");
  EXPECT_EQ(sprite->GetSpriteData(), nullptr);
  // With no sprite data there is no size to adopt, so the call reports false and leaves the widget
  // as it was.
  EXPECT_FALSE(sprite->MakePixelPerfect());
  EXPECT_FLOAT_EQ(sprite->Width(), 10);
  EXPECT_EQ(log.Count("ui: sprite \"button_unload\" is not in atlas \"Hud\""), 1);

  auto* orphan = ui.Add<UISprite>("Orphan", {0, 0}, 10, 10);
  orphan->SetAtlasName("NotLoadedYet");
  orphan->SetSpriteName("anything");
  // The capture is still open, so the one entry is the earlier button_unload message.
  EXPECT_EQ(log.Entries().size(), 1u) << "no atlas to check against: nothing to report";
}

TEST(UITexture, TakesValidPicturesAndRefusesBrokenOnes) {
  UITestScene ui;
  auto* tile = ui.Add<UITexture>("AdTile", {0, 0}, 128, 128);
  EXPECT_FALSE(tile->HasTexture());
  auto good = std::make_shared<UIImage>();
  good->width = 2;
  good->height = 1;
  // Four bytes a pixel: 2 × 1 × 4 = 8.
  good->rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  tile->SetImage(good);
  EXPECT_TRUE(tile->HasTexture());
  EXPECT_EQ(tile->Image().get(), good.get());
  const unsigned revision = tile->Revision();

  auto broken = std::make_shared<UIImage>();
  broken->width = 2;
  broken->height = 2;
  // A 2 x 2 picture needs 16 bytes.
  broken->rgba = {1, 2, 3};
  LogCapture log;
  tile->SetImage(broken);
  EXPECT_EQ(log.Count("ui: texture \"AdTile\" refuses an image of 2x2 with 3 bytes"), 1);
  // A refused picture also drops the good one shown before, and the revision must rise so that the
  // change can be noticed.
  EXPECT_FALSE(tile->HasTexture());
  EXPECT_GT(tile->Revision(), revision);

  tile->SetTextureName("menu_background");
  // A name alone counts as having a texture, even though no image is held.
  EXPECT_TRUE(tile->HasTexture());
  EXPECT_EQ(tile->Image(), nullptr);
}

}  // namespace
}  // namespace sv
