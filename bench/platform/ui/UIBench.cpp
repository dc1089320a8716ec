// The interface's per-frame and per-tap costs on a screen the size of the in-game HUD.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv {
namespace {

/// `panels` panels of `perPanel` anchored, interactive sprites each.
struct Hud {
  // The members are initialised in the order they are declared, and each needs the ones above it:
  // the scene makes the root object, which takes the two components. Keep that order.
  Scene scene;
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  UIRoot* root = rootObject->AddComponent<UIRoot>();
  UIEventSystem* events = rootObject->AddComponent<UIEventSystem>();

  Hud(int panels, int perPanel) {
    for (int p = 0; p < panels; ++p) {
      GameObject* po = scene.CreateGameObject("Panel" + std::to_string(p), &rootObject->GetTransform());
      auto* panel = po->AddComponent<UIPanel>();
      panel->SetDepth(p);
      panel->SetAnchors(nullptr, 0.05f, 0.0f, 0.95f, 1.0f);
      for (int i = 0; i < perPanel; ++i) {
        GameObject* go = scene.CreateGameObject("Button" + std::to_string(i), &po->GetTransform());
        auto* s = go->AddComponent<UISprite>();
        s->SetInteractive(true);
        s->SetDepth(i % 7);
        // Ten columns by ten rows in fractions of the panel: i = 37 gives x = 0.7 and y = 0.3.
        // From i = 100 the cells repeat and the sprites would lie on top of each other.
        const float x = static_cast<float>(i % 10) * 0.1f;
        const float y = static_cast<float>(i / 10 % 10) * 0.1f;
        // The offsets pull each side in by 2, leaving a gap of 4 between neighbours.
        s->SetAnchor(UIWidget::Side::Left, panel, x, 2.0f);
        s->SetAnchor(UIWidget::Side::Right, panel, x + 0.1f, -2.0f);
        s->SetAnchor(UIWidget::Side::Bottom, panel, y, 2.0f);
        s->SetAnchor(UIWidget::Side::Top, panel, y + 0.1f, -2.0f);
      }
    }
    // One frame up front, so the first frame's work is not in the timings.
    scene.Frame(1.0f / 60.0f);
  }
};

void BM_UpdateAllAnchors(benchmark::State& state) {
  // Divided over four panels, so the argument should be a multiple of 4; otherwise the item count
  // below is too high.
  Hud hud(4, static_cast<int>(state.range(0)) / 4);
  for (auto _ : state) hud.root->UpdateAllAnchors();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateAllAnchors)->Arg(100)->Arg(400);

void BM_HitTest(benchmark::State& state) {
  Hud hud(4, static_cast<int>(state.range(0)) / 4);
  float x = 0;
  for (auto _ : state) {
    // Walks the tap across the screen in steps of 7 up to 1274, then starts again from 0, so that
    // it falls on different sprites and on gaps.
    x = x > 1270 ? 0 : x + 7;
    benchmark::DoNotOptimize(hud.events->HitTest({x, 300}));
  }
}
BENCHMARK(BM_HitTest)->Arg(100)->Arg(400);

void BM_ParseMarkup(benchmark::State& state) {
  const std::string text =
      "[FFEE00][b]123.46[/b][-] total miles driven\n[sup][FFBB00]12[-] total jobs completed[/sup] Accept "
      "[[c]LB[/c]]";
  for (auto _ : state) benchmark::DoNotOptimize(TextMarkup::Parse(text));
  // Reports the speed as bytes of markup per second, which stays comparable if the sample text
  // changes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseMarkup);

}  // namespace
}  // namespace sv
