/*
 * Reads fire effects from the shipped file, from text made in the test and from a broken file on
 * disk, and checks the settings or the error that come back. ParseFireEffects takes text and the
 * name to put in its errors; LoadFireEffectsFile takes a path, logs a failure and still hands back
 * usable effects. Document wraps one hose entry in an otherwise valid file, so a test varies only
 * the part it is about.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fire/FireEffectsFile.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(SV_CONTENT_DIR) / "fire" / "effects.json";

/// A whole valid file with `hose` as the hose's entry.
std::string Document(const std::string& hose = R"({"collision": {"layers": ["Fire"]}})") {
  // The default hose collides with Fire because the parser refuses one that does not, as the last
  // faulty case below shows. An entry passed in has to name that layer too if it is meant to load.
  return R"({"version": 1, "flames": {}, "glow": {}, "smoke": {}, "hose": )" + hose +
         R"(, "splash": {}, "puddle": {}, "steam": {}})";
}

TEST(FireEffectsFileTest, TheShippedEffectsLoadAndKeepTheirRoles) {
  LogCapture log;
  const FireEffectsLoad load = LoadFireEffectsFile(kShipped);
  ASSERT_TRUE(load.Ok()) << load.Error;
  EXPECT_TRUE(log.Entries().empty());
  const FireEffects& e = load.Effects;
  EXPECT_EQ(e.Flames.blend, ParticleSystemSettings::BlendMode::Additive);
  EXPECT_EQ(e.Glow.blend, ParticleSystemSettings::BlendMode::Additive);
  EXPECT_EQ(e.Smoke.blend, ParticleSystemSettings::BlendMode::Alpha);
  EXPECT_TRUE(e.Hose.collision.enabled);
  // The mask is compared whole, so a layer added to the hose in the file fails here as surely as
  // one taken away.
  EXPECT_EQ(e.Hose.collision.layerMask, Layers::GetMask({"Buildings", "Road", "Fire", "CargoItems", "AIVehicles"}));
  EXPECT_GE(e.Hose.maxParticles, 2000);
  EXPECT_FALSE(e.Hose.playOnAwake);
  EXPECT_TRUE(e.Flames.collision.enabled) << "flames burn the player";
  // Defaults() comes from the build and `e` from disk, so these two lines notice when one has
  // changed without the other.
  EXPECT_EQ(FireEffects::Defaults().Hose.maxParticles, e.Hose.maxParticles) << "the build holds the same file";
  EXPECT_EQ(FireEffects::Defaults().Flames.startColor, e.Flames.startColor);
  for (const ParticleSystemSettings* s : {&e.Splash, &e.Puddle, &e.Steam}) {
    EXPECT_EQ(s->emissionRate, 0.0f) << "emitted only where water hits";
    EXPECT_FALSE(s->collision.enabled);
  }
}

TEST(FireEffectsFileTest, ValuesReadOverTheDefaults) {
  const FireEffectsLoad load = ParseFireEffects(
      Document(R"({"rate": 250, "lifetime": [1, 2], "size": 0.5, "color": "336699", "endTint": "FFFFFF80",
                   "sizeOverLifetime": [[0, 1], [1, 2]], "shape": "sphere", "blend": "additive",
                   "space": "local", "direction": [0, 0, 2],
                   "collision": {"layers": ["Fire", "Road"], "maxQueries": 64, "bounce": 0.5}})"),
      "effects.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const ParticleSystemSettings& hose = load.Effects.Hose;
  EXPECT_EQ(hose.emissionRate, 250.0f);
  EXPECT_EQ(hose.startLifetimeMin, 1.0f);
  EXPECT_EQ(hose.startLifetimeMax, 2.0f);
  // A single number fills both ends of a range, while the pair given for lifetime sets them apart.
  EXPECT_EQ(hose.startSizeMin, 0.5f);
  EXPECT_EQ(hose.startSizeMax, 0.5f);
  // Hex pairs are divided by 255: the green 66 is 102, and 102 / 255 = 0.4. In the tint the fourth
  // pair is alpha, where 80 is 128.
  EXPECT_NEAR(hose.startColor.g, 0.4f, 1e-6f);
  EXPECT_NEAR(hose.endColorTint.a, 128.0f / 255.0f, 1e-6f);
  // Halfway between the keys (0, 1) and (1, 2) the curve is read as a straight line, giving 1.5.
  EXPECT_EQ(hose.sizeOverLifetime.Evaluate(0.5f), 1.5f);
  EXPECT_EQ(hose.shape, ParticleSystemSettings::ShapeType::Sphere);
  EXPECT_EQ(hose.simulationSpace, ParticleSystemSettings::SimulationSpace::Local);
  EXPECT_EQ(hose.collision.layerMask, Layers::GetMask({"Fire", "Road"}));
  EXPECT_EQ(hose.collision.maxQueriesPerFrame, 64);
  EXPECT_EQ(hose.collision.bounce, 0.5f);
  // What the file leaves out keeps the particle system's own default.
  EXPECT_EQ(hose.startSpeedMax, ParticleSystemSettings().startSpeedMax);
  EXPECT_EQ(load.Effects.Smoke.emissionRate, ParticleSystemSettings().emissionRate);
}

TEST(FireEffectsFileTest, AFaultyFileNamesThePlaceAndWhatIsWrong) {
  struct Case {
    std::string text, error;
  };
  // Apart from the unknown field and the last case, each hose entry names the Fire layer, so the
  // one fault planted in it is what gets reported. Places in a list count from zero, which makes
  // "Lava" layers[1].
  const Case cases[] = {
      {"{", "effects.json: byte"},
      {R"({"version": 2})", "effects.json: version:"},
      {R"({"version": 1, "flames": {}})", "effects.json: $: missing \"glow\""},
      {Document(R"({"colour": "FFFFFF"})"), "effects.json: hose: unknown field \"colour\""},
      {Document(R"({"color": "blue", "collision": {"layers": ["Fire"]}})"), "effects.json: hose.color: a colour"},
      {Document(R"({"lifetime": [3, 1], "collision": {"layers": ["Fire"]}})"),
       "effects.json: hose.lifetime: the least value is above the most"},
      {Document(R"({"collision": {"layers": ["Fire", "Lava"]}})"),
       "effects.json: hose.collision.layers[1]: no layer is called \"Lava\""},
      {Document(R"({"blend": "glow", "collision": {"layers": ["Fire"]}})"), "effects.json: hose.blend: \"glow\" is none of alpha, additive"},
      {Document(R"({"rate": -5, "collision": {"layers": ["Fire"]}})"), "effects.json: hose.rate:"},
      {Document(R"({"direction": [0, 0, 0], "collision": {"layers": ["Fire"]}})"), "effects.json: hose.direction: a direction cannot be zero"},
      {Document(R"({"collision": {"layers": ["Road"]}})"), "effects.json: hose: the hose's water must collide"},
  };
  for (const Case& c : cases) {
    const FireEffectsLoad load = ParseFireEffects(c.text, "effects.json");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the error begins with the wanted text. A file that loaded by mistake has no such error and
    // fails as well.
    EXPECT_EQ(load.Error.rfind(c.error, 0), 0u) << "got: " << load.Error << "\nwanted: " << c.error;
  }
}

TEST(FireEffectsFileTest, ABrokenFileIsLoggedOnceAndTheGameGoesOnWithTheBuiltInLooks) {
  const auto file = std::filesystem::temp_directory_path() / "sirenvale_fire_effects_broken.json";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // load reads it.
  std::ofstream(file) << Document(R"({"speed": [20, "fast"], "collision": {"layers": ["Fire"]}})");
  LogCapture log;
  const FireEffectsLoad load = LoadFireEffectsFile(file);
  // Removed ahead of the checks, so a failed ASSERT leaves nothing behind and the last check finds
  // the file missing.
  std::filesystem::remove(file);
  EXPECT_FALSE(load.Ok());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_NE(log.Entries()[0].message.find("hose.speed[1]"), std::string::npos) << log.Entries()[0].message;
  // The 20 in the faulty speed was readable, yet the built-in value is expected: nothing of a
  // broken file is kept, and the flames fall back along with the hose.
  EXPECT_EQ(load.Effects.Hose.startSpeedMax, FireEffects::Defaults().Hose.startSpeedMax);
  EXPECT_EQ(load.Effects.Flames.emissionRate, FireEffects::Defaults().Flames.emissionRate);

  EXPECT_FALSE(LoadFireEffectsFile(file).Ok()) << "a missing file too";
}

}  // namespace
}  // namespace sv::test
