/*
 * Reads the people's looks from JSON text or a file into a list, checking as it goes. Both entry
 * points hand the root value to ReadLooks, which checks the version and reads the entries one by
 * one through ReadLook and ReadColor. A problem is reported on the value where it was found, so
 * the message can name the place.
 */
#include "people/FigureLookFile.h"

#include <cctype>

#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

Color ReadColor(const ContentValue& v) {
  const std::string text = v.String();
  // Gives 0 to 15 for a hex digit in either case, or -1 for anything else.
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
  };
  bool ok = text.size() == 7 && text[0] == '#';
  float channels[3] = {};
  // Once ok is false the loop ends, so a text of the wrong length is never indexed. In "#C68E6A"
  // the first pair is 12 * 16 + 6 = 198, a red of about 0.776.
  for (int i = 0; ok && i < 3; ++i) {
    const int high = hex(text[1 + 2 * i]), low = hex(text[2 + 2 * i]);
    ok = high >= 0 && low >= 0;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  if (!ok) v.Fail("expected a colour \"#RRGGBB\"");
  return {channels[0], channels[1], channels[2], 1.0f};
}

FigureLook ReadLook(const ContentValue& v) {
  // Several keys are optional, so without this list a misspelt one would pass unnoticed and leave
  // the default in place.
  v.OnlyKeys({"name", "skin", "hair", "top", "trousers", "shoes", "sleeves", "bands", "hat", "height"});
  FigureLook look;
  look.Name = v["name"].String();
  if (look.Name.empty()) v["name"].Fail("a look needs a name");
  look.Skin = ReadColor(v["skin"]);
  look.Hair = ReadColor(v["hair"]);
  look.Top = ReadColor(v["top"]);
  look.Trousers = ReadColor(v["trousers"]);
  look.Shoes = ReadColor(v["shoes"]);
  const std::string sleeves = v.String("sleeves", "long");
  if (sleeves != "long" && sleeves != "short") v["sleeves"].Fail("expected \"long\" or \"short\"");
  look.LongSleeves = sleeves == "long";
  if (auto bands = v.Find("bands")) look.Bands = ReadColor(*bands);
  if (auto hat = v.Find("hat")) look.Hat = ReadColor(*hat);
  look.Height = v.Float("height", 1.0f, 0.85f, 1.15f);
  return look;
}

std::vector<FigureLook> ReadLooks(const ContentValue& root) {
  root.OnlyKeys({"version", "looks"});
  // Lowest and highest allowed are the same number, so exactly one version is accepted.
  root["version"].Int(kFigureLookFileVersion, kFigureLookFileVersion);
  std::vector<FigureLook> looks;
  for (const ContentValue& v : root["looks"].Items(1, 1000)) {
    FigureLook look = ReadLook(v);
    // Compares with the looks read before this one, so the later of two equal names gets the
    // error.
    for (const FigureLook& other : looks)
      if (other.Name == look.Name) v["name"].Fail("a second look named \"" + look.Name + "\"");
    looks.push_back(std::move(look));
  }
  return looks;
}

}  // namespace

FigureLookLoad ParseFigureLooks(std::string_view text, std::string_view fileLabel) {
  FigureLookLoad load;
  std::vector<FigureLook> looks;
  load.Error = ReadContent(text, fileLabel, [&](const ContentValue& root) { looks = ReadLooks(root); });
  // Looks are handed over only after the whole text has passed; a failed load returns an empty
  // list, never a partial one.
  if (load.Ok()) load.Looks = std::move(looks);
  return load;
}

FigureLookLoad LoadFigureLooks(const std::filesystem::path& file) {
  FigureLookLoad load;
  std::vector<FigureLook> looks;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) { looks = ReadLooks(root); });
  if (load.Ok()) {
    load.Looks = std::move(looks);
  } else {
    Log::Error("people: " + load.Error);
  }
  return load;
}

}  // namespace sv
