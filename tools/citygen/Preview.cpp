/*
 * Draws a generated city to a PNG without opening a window, for looking at a layout outside the
 * game. It builds the city in a scene of its own, may line up the vehicle roster on the road, then
 * adds a camera and a sun, runs the frames and saves the last one. Frame times and draw counts go
 * to the standard output, errors to the error stream.
 */
#include "Preview.h"

#include <chrono>
#include <iostream>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "vehicles/VehicleRoster.h"
#include "world/CityBuilder.h"
#include "world/VehicleModel.h"

namespace sv {

bool RenderPreview(const CityLayout& layout, const PreviewView& view, const std::string& pngPath) {
  RenderDevice::Settings settings;
  settings.headless = true;
  settings.width = view.width;
  settings.height = view.height;
  auto device = RenderDevice::Create(settings);
  if (!device) {
    std::cerr << "no headless OpenGL context\n";
    return false;
  }
  // Lives outside the block so that it outlasts the scene, which is torn down at the closing brace
  // while the device still exists.
  bool ok = false;
  {
    Scene scene;
    auto& renderer = scene.AddSystem<Renderer>(*device, scene);
    renderer.SetPresentEnabled(false);
    BuildCity(scene, layout);
    if (view.vehicles) {
      const VehicleRosterLoad roster = LoadVehicleRosterFile(view.rosterFile);
      // The ambulance and the fire engine in the near lane, the rest of the roster in the far one.
      float nearZ = 4.0f, farZ = 4.0f;
      for (const VehicleRosterEntry& entry : roster.Vehicles) {
        const bool featured =
            entry.Name.find("Ambulance") != std::string::npos || entry.Name == "Fire Engine";
        // Each lane keeps its own running position, the rear edge of its next vehicle. A body 6
        // long starting at 4 is centred on 7, and the next one starts at 4 + 6 + 3 = 13.
        float& z = featured ? nearZ : farZ;
        GameObject* go = scene.CreateGameObject(entry.Name);
        go->GetTransform().SetPosition({featured ? 2.6f : -3.0f, 0.0f, z + entry.BodySize.z * 0.5f});
        const VehicleModel model = BuildVehicleModel(*go, VehicleLookFor(entry));
        // Half the lamps lit, as in the middle of a flash.
        for (size_t i = 0; i < model.SirenLights.size(); ++i) model.SirenLights[i]->SetEnabled(i % 2 == 0);
        z += entry.BodySize.z + 3.0f;
      }
    }
    GameObject* camera = scene.CreateGameObject("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition(view.eye);
    camera->GetTransform().LookAt(view.target);
    camera->AddComponent<Camera>()->SetFarClipPlane(3000.0f);
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -60.0f, 0.0f});
    sun->AddComponent<Light>();
    scene.Frame(0.02f);  // the first frame uploads every mesh
    // The uploading frame is left out of the timing, so 11 frames give an average over 10.
    if (view.frames > 1) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 1; i < view.frames; ++i) {
        scene.Frame(0.02f);
        // Waits until the drawing is done, so the time covers the rendering and not just the
        // issuing of commands.
        device->Finish();
      }
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
      std::cout << pngPath << ": " << spent.count() / (view.frames - 1) << " ms per frame over "
                << view.frames - 1 << " frames\n";
    }
    ok = renderer.Screenshot(pngPath);
    const Renderer::Stats& stats = renderer.LastFrameStats();
    std::cout << pngPath << ": " << stats.meshesDrawn << " meshes drawn, " << stats.meshesCulled
              << " culled, " << stats.drawCalls << " draw calls\n";
  }
  if (!ok) std::cerr << pngPath << ": cannot write the picture\n";
  return ok;
}

}  // namespace sv
