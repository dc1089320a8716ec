/*
 * Draws small interfaces into a 160 x 120 frame and judges them by the pixels that come out. The
 * tests build a UIScene, hang widgets below its UIRoot through Add or Label, and call Draw to get
 * a Frame. At samples one pixel of it, and Count counts the pixels in a region that pass a test.
 * Widgets live on between draws, so several tests change one after a first Draw and draw again to
 * see that the change is picked up. Table-driven tests build a new scene per case so that nothing
 * carries over from the case before.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILine.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace sv::test {
namespace {

// An interface over a black background, one UI unit per pixel so positions read as pixels
// (root space has its origin at the centre of the 160 x 120 frame).
struct UIScene : RenderTestScene {
  UIScene() : RenderTestScene(160, 120) {
    // Clearing to black makes any lit pixel the work of a widget, which is what the coverage
    // counts below rely on.
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black());
    rootObject = scene.CreateGameObject("UIRoot");
    root = rootObject->AddComponent<UIRoot>();
    root->SetScaling(UIRoot::Scaling::Pixels);
  }
  // Places a widget by its centre, with y pointing up, while Frame counts rows from the top:
  // directly below the root, a centre (x, y) lands on pixel (80 + x, 60 - y), so {-40, 20} lands
  // on (40, 40). Without a parent the widget hangs from the root; with one, the centre is relative
  // to that parent.
  template <class T>
  T* Add(Vector2 centre, float w, float h, GameObject* parent = nullptr) {
    GameObject* go = scene.CreateGameObject("Widget", &(parent ? parent : rootObject)->GetTransform());
    go->GetTransform().SetLocalPosition({centre.x, centre.y, 0});
    T* widget = go->AddComponent<T>();
    widget->SetSize(w, h);
    return widget;
  }
  // The 150 x 40 box sits in the middle of the frame, covering columns 5 to 155 and rows 40 to 80.
  // ClampContent keeps that box whatever the text, so tests can name the rows where no ink may
  // appear.
  UILabel* Label(std::string_view text, int fontSize = 24, Color tint = Color::white()) {
    auto* label = Add<UILabel>({0, 0}, 150, 40);
    label->SetOverflow(UILabel::Overflow::ClampContent);
    label->SetAlignment(UILabel::Alignment::Center);
    label->SetFontSize(fontSize);
    label->SetColor(tint);
    label->SetText(text);
    return label;
  }
  GameObject* rootObject = nullptr;
  UIRoot* root = nullptr;
};

// Sums the channels so that any colour counts, not just white. The threshold drops the faintest
// antialiased edges: (20, 20, 20) sums to exactly 60 and still counts as background.
auto lit = [](Rgb c) { return c.r + c.g + c.b > 60; };

// UIScene never hands the root a size itself, so the value read here has to be in place by the end
// of Draw.
TEST(UIRender, RendererKeepsTheRootScreenSizeOnTheFrame) {
  UIScene t;
  t.Draw();
  EXPECT_EQ(t.root->ScreenSize(), Vector2(160, 120));
}

TEST(UIRender, FlatSpriteFillsItsRectangle) {
  UIScene t;
  auto* s = t.Add<UISprite>({-40, 20}, 40, 20);  // pixels x 20..60, y from the top 30..50
  s->SetColor(Color(1.0f, 0.0f, 0.0f));
  const Frame f = t.Draw();
  EXPECT_PRED2(Near, f.At(40, 40), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, f.At(21, 31), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, f.At(18, 40), (Rgb{0, 0, 0}));
  EXPECT_PRED2(Near, f.At(40, 52), (Rgb{0, 0, 0}));
  // The count is exact because the sprite's edges fall on whole pixels, leaving no half-covered
  // border to allow for.
  EXPECT_EQ(f.Count(0, 0, 160, 120, [](Rgb c) { return c.r > 128; }), 40 * 20);
}

TEST(UIRender, ProgressBarForegroundShowsTheValue) {
  struct Case {
    UIProgressBar::FillDirection direction;
    float value;
    int expectedPixels;
  };
  const Case cases[] = {{UIProgressBar::FillDirection::LeftToRight, 0.25f, 25 * 20},
                        {UIProgressBar::FillDirection::RightToLeft, 0.5f, 50 * 20},
                        {UIProgressBar::FillDirection::LeftToRight, 1.0f, 100 * 20},
                        {UIProgressBar::FillDirection::LeftToRight, 0.0f, 0}};
  for (const Case& c : cases) {
    UIScene t;
    auto* bar = t.Add<UIProgressBar>({0, 0}, 100, 20);
    // The fill starts at the bar's full size and is a child of the bar; from there SetValue alone
    // decides how much of it shows.
    auto* fill = t.Add<UISprite>({0, 0}, 100, 20, &bar->GetGameObject());
    fill->SetColor(Color::green());
    bar->SetForeground(fill);
    bar->SetFillDirection(c.direction);
    bar->SetValue(c.value);
    const Frame f = t.Draw();
    // The bar is 20 pixels high, so a tolerance of 22 forgives one column of rounding at the
    // moving edge and little more. A value of 0.25 should light 25 of the 100 columns, or 500
    // pixels.
    EXPECT_NEAR(f.Count(0, 0, 160, 120, lit), c.expectedPixels, 22) << c.value;
    if (c.direction == UIProgressBar::FillDirection::RightToLeft) {
      EXPECT_EQ(f.At(35, 60).g, 0);  // the left half stays empty
    }
  }
}

// The alphas multiply down the hierarchy: a white sprite at 0.5 in a panel at 0.5 gives 255 x
// 0.25, about 64, over the black background.
TEST(UIRender, PanelAlphaScalesWhatItHolds) {
  struct Case {
    float panelAlpha;
    float spriteAlpha;
    int expected;
  };
  const Case cases[] = {{1.0f, 1.0f, 255}, {0.5f, 1.0f, 128}, {0.5f, 0.5f, 64}, {0.0f, 1.0f, 0}};
  for (const Case& c : cases) {
    UIScene t;
    auto* panel = t.Add<UIPanel>({0, 0}, 160, 120);
    panel->SetAlpha(c.panelAlpha);
    auto* s = t.Add<UISprite>({0, 0}, 60, 60, &panel->GetGameObject());
    s->SetAlpha(c.spriteAlpha);
    EXPECT_NEAR(t.Draw().At(80, 60).g, c.expected, 2) << c.panelAlpha << " " << c.spriteAlpha;
  }
}

TEST(UIRender, WidgetsDrawBackToFrontByDepth) {
  UIScene t;
  auto* back = t.Add<UISprite>({0, 0}, 60, 60);
  back->SetColor(Color::red());
  back->SetDepth(1);
  auto* front = t.Add<UISprite>({0, 0}, 30, 30);
  front->SetColor(Color::blue());
  front->SetDepth(2);
  const Frame f = t.Draw();
  EXPECT_PRED2(Near, f.At(80, 60), (Rgb{0, 0, 255}));
  // Column 55 lies in the back sprite (50 to 110) but outside the front one (65 to 95), so red
  // must still show there.
  EXPECT_PRED2(Near, f.At(55, 60), (Rgb{255, 0, 0}));
  // Creation order has not changed, so only the new depth, 3 against 2, can bring the red sprite
  // on top.
  back->SetDepth(3);
  EXPECT_PRED2(Near, t.Draw().At(80, 60), (Rgb{255, 0, 0}));
}

TEST(UIRender, LabelPrintsTextInTheFont) {
  UIScene t;
  // Without a font the ink counts below would say nothing about text drawing, so the test stops
  // here.
  ASSERT_TRUE(t.renderer->HasFont());
  UILabel* label = t.Label("Speed 42");
  const Frame f = t.Draw();
  const int covered = f.Count(0, 0, 160, 120, lit);
  EXPECT_GT(covered, 150);
  EXPECT_LT(covered, 150 * 40 / 2);  // text, not a filled box
  // Every lit pixel lies inside the label's rectangle.
  EXPECT_EQ(f.Count(0, 0, 160, 40, lit) + f.Count(0, 80, 160, 120, lit), 0);
  label->SetText("");
  EXPECT_EQ(t.Draw().Count(0, 0, 160, 120, lit), 0);
}

// The tint multiplies the markup colour channel by channel, while text inside [c] keeps its markup
// colour as written. The [-] tag ends a colour, so the last case has one red and one white letter.
TEST(UIRender, MarkupColoursAndTintIgnoredInsideC) {
  struct Case {
    const char* text;
    Color tint;
    bool expectRed;
    bool expectGreen;
  };
  const Case cases[] = {
      {"[FF0000]MM[-]", Color::white(), true, false},
      {"[FF0000]MM[-]", Color::green(), false, false},  // red times a green tint is black
      {"[c][FF0000]MM[-][/c]", Color::green(), true, false},
      {"MM", Color::green(), false, true},
      {"[FF0000]M[-]M", Color::white(), true, false},
  };
  for (const Case& c : cases) {
    UIScene t;
    t.Label(c.text, 30, c.tint);
    const Frame f = t.Draw();
    // Demanding one strong channel and one weak one keeps white letters out of both counts, so the
    // white M of the last case adds to neither.
    const int red = f.Count(0, 0, 160, 120, [](Rgb p) { return p.r > 120 && p.g < 40; });
    const int green = f.Count(0, 0, 160, 120, [](Rgb p) { return p.g > 120 && p.r < 40; });
    EXPECT_EQ(red > 20, c.expectRed) << c.text;
    EXPECT_EQ(green > 20, c.expectGreen) << c.text;
  }
}

TEST(UIRender, BoldCoversMoreThanRegular) {
  auto coverage = [](const char* text) {
    UIScene t;
    t.Label(text, 28);
    return t.Draw().Count(0, 0, 160, 120, lit);
  };
  // Bold must cover at least a fifth more pixels than regular, a margin wide enough that rounding
  // of the glyph edges cannot decide the result.
  EXPECT_GT(coverage("[b]Help[/b]"), coverage("Help") * 6 / 5);
}

TEST(UIRender, SuperscriptIsSmallerAndRaised) {
  // Rows holding ink for "2" alone and for a superscript "2".
  auto inkRows = [](const char* text, int& top, int& bottom) {
    UIScene t;
    t.Label(text, 30);
    const Frame f = t.Draw();
    // These starting values stand for no ink at all: if nothing is drawn, bottom stays at -1 and
    // the ASSERT_GE checks below stop the test before the heights are compared.
    top = 120;
    bottom = -1;
    for (int y = 0; y < 120; ++y)
      if (f.Count(0, y, 160, y + 1, lit) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  };
  int plainTop = 0, plainBottom = 0, supTop = 0, supBottom = 0;
  inkRows("2", plainTop, plainBottom);
  inkRows("[sup]2[/sup]", supTop, supBottom);
  ASSERT_GE(plainBottom, 0);
  ASSERT_GE(supBottom, 0);
  EXPECT_LT(supBottom - supTop, (plainBottom - plainTop) * 3 / 4);
  EXPECT_LT(supBottom, plainBottom - 5);  // its foot sits well above the baseline
}

// No frame is drawn here. The label has to report its new size from the text alone, replacing the
// 10 x 10 it was given.
TEST(UIRender, ResizingLabelsMeasureWithTheFont) {
  UIScene t;
  auto* label = t.Add<UILabel>({0, 0}, 10, 10);
  label->SetOverflow(UILabel::Overflow::ResizeFreely);
  label->SetFontSize(20);
  label->SetText("Hospital");
  const float shortWidth = label->Width();
  label->SetText("Hospital Hospital");
  EXPECT_GT(shortWidth, 50.0f);
  // The longer text is two words plus a space, so it is a little wider than double; the tolerance
  // of 12 leaves room for that space.
  EXPECT_NEAR(label->Width(), shortWidth * 2.0f, 12.0f);
  EXPECT_NEAR(label->Height(), 20.0f, 0.5f);
  label->SetText("One\nTwo");
  // A line is as high as the font size, so two lines at 20 make 40.
  EXPECT_NEAR(label->Height(), 40.0f, 0.5f);
}

TEST(UIRender, ShrinkingLabelFitsLongTextInItsBox) {
  UIScene t;
  auto* label = t.Add<UILabel>({0, 0}, 100, 20);
  label->SetOverflow(UILabel::Overflow::ShrinkContent);
  label->SetFontSize(20);
  label->SetText("A rather long line of text");
  const Frame f = t.Draw();
  EXPECT_GT(f.Count(0, 0, 160, 120, lit), 30);
  // Nothing spills out of the 100 x 20 box (pixels 30..130, 50..70).
  EXPECT_EQ(f.Count(0, 0, 29, 120, lit) + f.Count(131, 0, 160, 120, lit), 0);
  // The counted regions stop one pixel short of the box on every side, so a soft glyph edge in
  // column 29 or 130, or in row 49 or 70, is allowed.
  EXPECT_EQ(f.Count(0, 0, 160, 49, lit) + f.Count(0, 71, 160, 120, lit), 0);
}

// Texels are stored row by row as four bytes, fully opaque. Both rows are alike, so tests using
// this picture do not depend on which way up it is drawn.
std::shared_ptr<UIImage> TwoColourPicture() {
  // 4 x 2 texels: the left half red, the right half blue.
  auto image = std::make_shared<UIImage>();
  image->width = 4;
  image->height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      image->rgba.insert(image->rgba.end(), {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255});
    }
  return image;
}

TEST(UIRender, AtlasSpriteShowsItsRegionOnly) {
  UIScene t;
  // The texture name must match the one the atlas carries, since the sprite reaches its pixels
  // through the atlas name and then this name.
  t.renderer->SetTexture("hud.png", TwoColourPicture());
  UIAtlas atlas("HUD", "hud.png", 4, 2);
  ASSERT_TRUE(atlas.AddSprite({"right", 2, 0, 2, 2}));
  t.root->AddAtlas(atlas);
  auto* s = t.Add<UISprite>({0, 0}, 40, 40);
  s->SetAtlasName("HUD");
  s->SetSpriteName("right");
  const Frame f = t.Draw();
  EXPECT_PRED2(Near, f.At(80, 60), (Rgb{0, 0, 255}));
  // The region starts at texel 2, right beside the red half, so any red would mean that sampling
  // reaches across the region's border.
  EXPECT_EQ(f.Count(0, 0, 160, 120, [](Rgb c) { return c.r > 100; }), 0);
  s->SetSpriteName("missing");
  // An unknown sprite name draws nothing, rather than the whole picture or a plain rectangle.
  EXPECT_EQ(t.Draw().Count(0, 0, 160, 120, lit), 0);
}

TEST(UIRender, FilledSpriteDrawsItsShare) {
  struct Case {
    UISprite::FillDirection direction;
    bool inverted;
    float amount;
    int expectedPixels;
  };
  const Case cases[] = {{UISprite::FillDirection::Horizontal, false, 0.5f, 20 * 20},
                        {UISprite::FillDirection::Horizontal, true, 0.25f, 10 * 20},
                        {UISprite::FillDirection::Vertical, false, 0.5f, 40 * 10},
                        {UISprite::FillDirection::Radial360, false, 0.5f, 40 * 20 / 2},
                        {UISprite::FillDirection::Radial360, false, 0.25f, 40 * 20 / 4},
                        {UISprite::FillDirection::Horizontal, false, 0.0f, 0}};
  for (const Case& c : cases) {
    UIScene t;
    auto* s = t.Add<UISprite>({0, 0}, 40, 20);
    s->SetType(UISprite::Type::Filled);
    s->SetFillDirection(c.direction);
    s->SetFillInverted(c.inverted);
    s->SetFillAmount(c.amount);
    // Expected areas are shares of the 40 x 20 sprite: a quarter turn is 200 pixels of 800. The
    // tolerance covers the slanted or rounded edge of the fill.
    EXPECT_NEAR(t.Draw().Count(0, 0, 160, 120, lit), c.expectedPixels, 25) << c.amount;
  }
}

TEST(UIRender, TextureWidgetDrawsPixelsHandedOver) {
  UIScene t;
  auto* tex = t.Add<UITexture>({0, 0}, 40, 20);
  tex->SetImage(TwoColourPicture());
  const Frame f = t.Draw();
  EXPECT_PRED2(Near, f.At(70, 60), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, f.At(90, 60), (Rgb{0, 0, 255}));
  tex->SetUVRect({0.5f, 0.0f, 0.5f, 1.0f});  // the right half stretched over the whole widget
  // Pixel 70 is a quarter of the way across the widget, which now maps to u = 0.5 + 0.25 x 0.5 =
  // 0.625, the middle of the third of four texels, and so to blue.
  EXPECT_PRED2(Near, t.Draw().At(70, 60), (Rgb{0, 0, 255}));
}

TEST(UIRender, LineIsStretchedByItsObjectButKeepsItsWidth) {
  UIScene t;
  auto* line = t.Add<UILine>({0, 0}, 1, 1);
  line->SetPositions(std::vector<Vector3>{{-20, 0, 0}, {0, 0, 0}, {20, 0, 0}});
  line->SetLineWidth(4);
  line->SetColors(Color::red(), Color::red());
  // Two units wide in x: a 80 x 4 pixel bar (plus the caps of half a width at each end).
  line->GetTransform().SetLocalScale({2, 1, 1});
  const Frame f = t.Draw();
  EXPECT_PRED2(Near, f.At(80, 60), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, f.At(42, 60), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, f.At(80, 64), (Rgb{0, 0, 0}));
  // The points run from -40 to 40 after scaling, and a cap of 2 at each end makes 84 columns of 4
  // rows.
  EXPECT_NEAR(f.Count(0, 0, 160, 120, lit), 84 * 4, 12);
  // A bend: the second half rises; each segment takes the colour at its middle.
  line->SetPositions(std::vector<Vector3>{{-20, 0, 0}, {0, 0, 0}, {0, 30, 0}});
  // The colour runs from red to blue by segment count, not by length. With two segments the
  // middles lie at 1/4 and 3/4, giving 255 x 0.75 = 191 red and 64 blue on the first, and the
  // reverse on the second. By length, the first would be at 10/50 and come out as (204, 0, 51).
  line->SetColors(Color::red(), Color::blue());
  line->GetTransform().SetLocalScale({1, 1, 1});
  const Frame bent = t.Draw();
  EXPECT_PRED2(Near, bent.At(70, 60), (Rgb{191, 0, 64}));
  EXPECT_PRED2(Near, bent.At(80, 45), (Rgb{64, 0, 191}));
  EXPECT_PRED2(Near, bent.At(90, 45), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace sv::test
