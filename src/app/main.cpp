// sirenvale: the game's executable. Thin on purpose: options, the services, the scene, the loop.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/EngineServices.h"
#include "app/GameLoop.h"
#include "app/QuitSignals.h"
#include "app/RunSession.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Memory.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "world/WorldBuilder.h"

namespace {

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  sv::Memory::HandBackLargeBlocks();
  std::setlocale(LC_TIME, "");  // the in-game clock reads in the player's own format
  sv::AppOptions options;
  if (auto exitCode = sv::ParseAppOptions(argc, argv, options)) return *exitCode;
  if (!options.headless && !HasDisplay()) {
    std::fprintf(stderr,
                 "sirenvale: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run with --headless to play without a window\n");
    return 2;
  }

  sv::InstallQuitSignalHandlers();
  std::optional<sv::Recording> replay = sv::LoadReplay(options);
  sv::Random::InitState(options.seed);
  sv::EngineServices services(options);
  sv::RunSession session(options, services, std::move(replay));

  // Headless runs draw only when a screenshot is wanted; a window always draws.
  std::unique_ptr<sv::RenderDevice> device;
  if (!options.headless || !options.screenshot.empty()) {
    sv::RenderDevice::Settings settings;
    settings.headless = options.headless;
    settings.fullscreen = options.fullscreen;
    settings.width = options.width;
    settings.height = options.height;
    device = sv::RenderDevice::Create(settings);
    if (!device) {
      std::fprintf(stderr, "sirenvale: could not create an OpenGL 3.3 context (see the log)\n");
      return 3;
    }
  }

  // The mixer and the sounds outlive the scene whose sources use them.
  sv::AudioMixer mixer;
  sv::SoundSynth synth;
  synth.MakeAll();

  // Headless, recorded and replayed runs keep time by their frames, so real time is the frames' sum.
  const bool frameClock = options.headless || !options.record.empty() || !options.replay.empty();
  sv::Scene scene(frameClock ? nullptr : std::make_unique<sv::SteadyClock>());
  services.Attach(scene);
  if (device) scene.AddSystem<sv::Renderer>(*device, scene);
  const auto contentDir = options.contentDir.empty() ? sv::DefaultContentDirectory() : options.contentDir;
  const auto dataDir = options.dataDir.empty() ? sv::DefaultDataDirectory() : options.dataDir;
  if (!sv::BuildGame(scene, contentDir, sv::GameServices{&mixer, &synth, dataDir}))
    return 1;  // the content error is in the log

  return options.headless ? sv::RunHeadless(scene, device.get(), options, session)
                          : sv::RunWindowed(scene, *device, options, session);
}
