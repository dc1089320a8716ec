/*
 * Reads the failure texts shared by the jobs into a local object and hands it over once the whole
 * file has passed.
 */
#include "missions/JobSettingsFile.h"

#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

JobSettingsLoad LoadJobSettingsFile(const std::filesystem::path& file) {
  JobSettingsLoad load;
  JobSettings settings;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) {
    root.OnlyKeys({"version", "failedTexts"});
    root["version"].Int(1, 1);
    for (const ContentValue& text : root["failedTexts"].Items(1, 64)) {
      settings.failedTexts.push_back(text.String());
      if (settings.failedTexts.back().empty()) text.Fail("a failure text must not be empty");
    }
  });
  // A failed read leaves Settings empty, so texts gathered before the fault are not passed on.
  if (load.Ok()) {
    load.Settings = std::move(settings);
  } else {
    Log::Error("missions: " + load.Error);
  }
  return load;
}

}  // namespace sv
