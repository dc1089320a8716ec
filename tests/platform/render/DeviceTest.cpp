/*
 * Tests the render device in its two forms, headless and with an SDL window, and the PNG writer
 * behind screenshots. The screenshot tests draw through a RenderTestScene on the shared device,
 * save into a per-test folder and decode the file again with libpng, so the bytes on disk are
 * compared with the frame read back. The failure tests also check the log line and what is left on
 * disk. The tests of a fresh device and of a window create their own, because the shared one is
 * headless and keeps state between tests.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "RenderTestScene.h"
#include "platform/core/Log.h"
#include "platform/render/PngWriter.h"

namespace sv::test {
namespace {

// The folder is named from the process id and the running test, so parallel runs do not share
// files. It has to be made inside a test body, since current_test_info() is null outside one.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("sv_render_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Uses libpng's simplified reader. The version must be set before the read begins, and the format
// between begin and finish: begin fills in the width and height, and PNG_IMAGE_SIZE and the
// conversion to four bytes per pixel both follow the format. If either step fails, ok is false.
Decoded DecodePng(const std::string& file) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return d;
  image.format = PNG_FORMAT_RGBA;
  d.rgba.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  return d;
}

TEST(RenderDevice, HeadlessContextIsCoreProfileOfTheChosenSize) {
  RenderDevice& device = SharedDevice();
  EXPECT_TRUE(device.IsHeadless());
  device.SetHeadlessSize(96, 64);
  EXPECT_EQ(device.Width(), 96);
  EXPECT_EQ(device.Height(), 64);
  const std::string version = device.GLVersion();
  // std::stof reads the leading number and ignores the text after it.
  EXPECT_GE(std::stof(version), 3.3f) << version;
  device.SetHeadlessSize(0, -5);  // never below one pixel
  EXPECT_EQ(device.Width(), 1);
  EXPECT_EQ(device.Height(), 1);
}

TEST(RenderDevice, ScreenshotDecodesAsAPngOfTheFrameSize) {
  TempDir dir;
  RenderTestScene t(200, 100);
  t.Add(Mesh::Box(), Material::Flat(Color::red()), {0, 0, 5});
  const Frame f = t.Draw();
  const std::string file = (dir.path / "shot.png").string();
  ASSERT_TRUE(t.renderer->Screenshot(file));
  const Decoded d = DecodePng(file);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 200);
  EXPECT_EQ(d.height, 100);
  EXPECT_EQ(d.rgba, f.rgba);                     // top row first, like the frame read back
  // Byte (50 * 200 + 100) * 4 = 40400 is the red channel of pixel (100, 50).
  EXPECT_GT(d.rgba[(50 * 200 + 100) * 4], 150);  // the red box in the middle
  EXPECT_PRED2(Near, f.At(100, 1), ToRgb(RenderTestScene::kSky));
}

// The shared device may already have drawn for an earlier test, so this one needs a device of its
// own.
TEST(RenderDevice, NoScreenshotBeforeTheFirstFrame) {
  RenderDevice::Settings s;
  s.headless = true;
  s.width = 8;
  s.height = 8;
  auto fresh = RenderDevice::Create(s);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->ReadPixels().empty());
  TempDir dir;
  const std::string file = (dir.path / "never.png").string();
  LogCapture log;
  EXPECT_FALSE(fresh->Screenshot(file));
  EXPECT_TRUE(log.Contains("render: no frame drawn yet"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RenderDevice, ScreenshotIntoAMissingFolderFailsWithALogLine) {
  RenderTestScene t;
  // With a frame drawn, the failure can only come from opening the file, not from having no
  // pixels.
  t.Draw();
  LogCapture log;
  EXPECT_FALSE(t.renderer->Screenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains("render: cannot open /nonexistent-folder/shot.png"));
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSizeAndKeepsTheOldFile) {
  TempDir dir;
  const std::string file = (dir.path / "keep.png").string();
  ASSERT_TRUE(PngWriter::Write(file, 1, 1, {1, 2, 3, 255}));
  LogCapture log;
  // A 2 x 2 picture needs 16 bytes and gets 4. The refusal must leave the 1 x 1 file readable and
  // no temporary file beside it.
  EXPECT_FALSE(PngWriter::Write(file, 2, 2, {1, 2, 3, 255}));
  EXPECT_EQ(log.Count("render: screenshot has no pixels"), 1);
  const Decoded d = DecodePng(file);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.rgba, (std::vector<uint8_t>{1, 2, 3, 255}));
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(RenderDevice, WindowPathRendersUnderSdlOffscreenVideo) {
  // SDL's offscreen video driver gives a real SDL window and GL context with no display server.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  RenderDevice::Settings s;
  s.width = 64;
  s.height = 48;
  s.vsync = false;
  // The driver hint has to be set before this call, as SDL chooses its video driver when video
  // starts up.
  auto window = RenderDevice::Create(s);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsHeadless());
  EXPECT_EQ(window->Width(), 64);
  EXPECT_EQ(window->Height(), 48);
  {
    // The renderer holds a reference to the window's device, so the scene lives in an inner block
    // and is gone before the window is.
    Scene scene;
    auto& renderer = scene.AddSystem<Renderer>(*window, scene);
    auto* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color(0.0f, 1.0f, 0.0f));
    scene.Frame(0.02f);  // draws and presents
    EXPECT_TRUE(window->ProcessWindowEvents(true));
    const std::vector<uint8_t> px = window->ReadPixels();
    ASSERT_EQ(px.size(), 64u * 48u * 4u);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(renderer.LastFrameStats().cameras, 1);
  }
  window->SetFullscreen(true);
  EXPECT_TRUE(window->IsFullscreen());
  window->ToggleFullscreen();
  EXPECT_FALSE(window->IsFullscreen());

  std::vector<bool> focus;
  window->OnFocusChanged += Delegate<bool>::FromFunction([&](bool f) { focus.push_back(f); });
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  SDL_PushEvent(&lost);  // a repeat is not a change
  EXPECT_TRUE(window->ProcessWindowEvents());
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_FALSE(window->HasFocus());

  // A quit request reaches the device without taking other events off the queue.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_PushEvent(&text);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->ProcessWindowEvents());
  EXPECT_TRUE(window->IsCloseRequested());
  SDL_Event left[4];
  // Peeking counts events without removing them, so the next call can still take the key and prove
  // that it is the one left. The quit and text events are gone.
  EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);  // the key alone
  EXPECT_EQ(SDL_PeepEvents(left, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
}

}  // namespace
}  // namespace sv::test
