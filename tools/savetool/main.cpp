// sirenvale-save: reads, writes and resets the game's save records, layer by layer.
//   decode --record settings|analytics [--format stored|base64|nrbf]  < input  > JSON
//   encode --record settings|analytics [--format stored|base64|nrbf]  < JSON   > output
//   show  [--data-dir D]   both records of a store as JSON
//   reset [--data-dir D]   delete every key of the store and write default records
// Bad input exits with status 1 and one line on stderr saying why.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "RecordJson.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/serialization/Base64.h"

namespace sv {
namespace {

// Runs one of four commands on save records and turns the outcome into an exit status. Decoding
// and encoding pass through the same layers in opposite directions: serialised bytes, Base64 text,
// scrambled text, with JSON at the far end. Show reads both records from a store opened read-only,
// while reset lets a save manager work on an opened store and then flushes it. Failed results from
// the codec become a thrown reason, which Run catches and prints.
struct Failure {
  // Run adds the program name before this text and the line break after it, so it holds neither.
  std::string reason;
};

// Stream buffer iterators skip no whitespace, so binary input arrives byte for byte.
std::string ReadStdin() {
  return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

// For "  ab\n" the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
// Blank input returns early, because substr throws when its start is npos.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The error text is appended directly to `what`, so callers end it with their own separator. The
// result is taken by value so that its content can be moved out.
template <class Record>
Record Unwrap(Expected<Record> result, const std::string& what) {
  if (!result) throw Failure{what + result.Error()};
  return std::move(result).Value();
}

// Peels the layers down to the serialised bytes, as the game reads a stored record.
std::vector<uint8_t> SerialisedBytes(const std::string& input, const std::string& format) {
  // Binary input skips the trimming below: a byte at either end may happen to equal a space or
  // line break and still belong to the record.
  if (format == "nrbf") {
    if (input.empty()) throw Failure{"empty input"};
    return {input.begin(), input.end()};
  }
  // Encode ends its text with a line break; trimming it here lets that output be fed straight back
  // in.
  const std::string text = Trimmed(input);
  if (text.empty()) throw Failure{"empty input"};
  if (format == "base64") return Unwrap(Base64::Decode(text), "not Base64: ");
  const std::u16string unscrambled = RecordCodec::FromStoredText(text);
  if (unscrambled.empty()) throw Failure{"the stored text unscrambles to nothing"};
  return Unwrap(RecordCodec::DecodeBase64(unscrambled), "not a stored record (after unscrambling): ");
}

template <class Record>
void Decode(const std::string& format) {
  const std::vector<uint8_t> bytes = SerialisedBytes(ReadStdin(), format);
  // The whole record is read before anything is printed, so a failure leaves standard output
  // empty.
  const Record record = Unwrap(RecordCodec::Deserialize<Record>(bytes), "cannot read the record: ");
  std::cout << RecordToJson(record).Dump(2) << "\n";
}

template <class Record>
void Encode(const std::string& format) {
  const Record record = Unwrap(RecordFromJson<Record>(ReadStdin(), "the record"), "bad record: ");
  std::vector<uint8_t> bytes = Unwrap(RecordCodec::Serialize(record), "cannot serialise the record: ");
  if (format == "nrbf") {
    // Written by length, since the bytes may include zeros, and with no line break, which would
    // become part of the data.
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  // The zero tail is part of what gets encoded, so padding has to come before Base64.
  const std::string base64 = Base64::Encode(RecordCodec::PadToBufferCapacity(std::move(bytes)));
  std::cout << (format == "base64" ? base64 : RecordCodec::ToStoredText(base64)) << "\n";
}

// Unlike SerialisedBytes, this takes the text untrimmed and accepts an empty result. Text that is
// present but cannot be decoded still fails, with the key named in the reason.
template <class Record>
Record StoredRecord(const PrefsStore& store, SaveDataManager::SaveDataTypes type) {
  const std::string key(SaveDataManager::KeyName(type));
  const std::string text = store.GetString(key);
  const std::u16string unscrambled = RecordCodec::FromStoredText(text);
  if (unscrambled.empty()) return Record{};  // as the game: no key, no record, defaults
  const auto bytes = Unwrap(RecordCodec::DecodeBase64(unscrambled), key + " is unreadable: ");
  return Unwrap(RecordCodec::Deserialize<Record>(bytes), key + " is unreadable: ");
}

std::filesystem::path DataDir(const std::string& option) {
  return option.empty() ? DefaultDataDirectory() : std::filesystem::path(option);
}

void Show(const std::string& dataDir) {
  const std::filesystem::path dir = DataDir(dataDir);
  // Looking changes nothing: no store is made where there is none (a missing one reads as the game
  // would see it), and one the game would move aside stays where it is.
  std::unique_ptr<PrefsStore> store;
  {
    // The store's own line says why a file cannot be read; it becomes the tool's one line.
    LogCapture log;
    Log::SetStderrEnabled(false);
    store = PrefsStore::OpenReadOnly(dir);
    Log::SetStderrEnabled(true);
    const std::vector<LogEntry> lines = log.Entries();
    if (store->LastOperationFailed()) {
      // The last captured line gives the reason; the general message covers a failure that logged
      // nothing.
      throw Failure{lines.empty() ? "cannot read the preferences store in " + dir.string()
                                  : lines.back().message};
    }
  }
  using Types = SaveDataManager::SaveDataTypes;
  // Both records are gathered before printing, so an unreadable second one never leaves half the
  // JSON on standard output.
  ContentNode json = ContentNode::Object();
  json.Set("SavedData_Settings",
           RecordToJson(StoredRecord<SettingsStore>(*store, Types::SavedData_Settings)));
  json.Set("SavedData_Analytics",
           RecordToJson(StoredRecord<AnalyticsStore>(*store, Types::SavedData_Analytics)));
  std::cout << json.Dump(2) << "\n";
}

void Reset(const std::string& dataDir) {
  const std::filesystem::path dir = DataDir(dataDir);
  std::unique_ptr<PrefsStore> store = PrefsStore::Open(dir);
  // Stops before anything is deleted.
  if (store->LastOperationFailed()) throw Failure{"cannot open the preferences store in " + dir.string()};
  {
    // The manager is handed no store, so this one is made current around it. The scene is declared
    // later and therefore destroyed first, while the store is still current.
    PrefsStore::ScopedCurrent current(*store);
    Scene scene;
    auto* manager = scene.CreateGameObject("SaveDataManager")->AddComponent<SaveDataManager>();
    manager->DeleteSaveData();
  }
  // Flushing after the block also covers anything written while the scene is torn down.
  if (!store->Flush()) throw Failure{"cannot write the preferences store in " + dir.string()};
  std::cout << "Cleared all saved data in " << dir.string() << "\n";
}

int Run(int argc, char** argv) {
  CLI::App app{"Reads, writes and resets Sirenvale's save records."};
  app.require_subcommand(1);
  // The subcommands share these variables, which works because exactly one subcommand is required
  // per run.
  std::string record, format = "stored", dataDir;
  const std::vector<std::string> records{"settings", "analytics"};
  const std::vector<std::string> formats{"stored", "base64", "nrbf"};

  auto* decode = app.add_subcommand("decode", "Read a record on standard input and print it as JSON");
  auto* encode = app.add_subcommand("encode", "Read a record as JSON on standard input and print it");
  for (auto* sub : {decode, encode}) {
    sub->add_option("--record", record, "Which record")->required()->check(CLI::IsMember(records));
    sub->add_option("--format", format,
                    "stored: the text the game keeps; base64: the Base64 text before scrambling; "
                    "nrbf: the serialised bytes (encode writes them without the buffer's zero tail)")
        ->check(CLI::IsMember(formats));
  }
  auto* show = app.add_subcommand("show", "Print both records of a store as JSON");
  auto* reset = app.add_subcommand("reset", "Delete every saved key and write default records");
  for (auto* sub : {show, reset}) {
    sub->add_option("--data-dir", dataDir, "The data directory (default: $XDG_DATA_HOME/sirenvale)");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp is itself a ParseError, so it must be caught first; otherwise a request for help
    // would end as an error with status 1.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "sirenvale-save: " << e.what() << "\n";
    return 1;
  }

  try {
    // The parser admits only two record names, so anything but settings means analytics here. For
    // show and reset the name is empty and the flag goes unused.
    const bool settings = record == "settings";
    if (decode->parsed()) settings ? Decode<SettingsStore>(format) : Decode<AnalyticsStore>(format);
    if (encode->parsed()) settings ? Encode<SettingsStore>(format) : Encode<AnalyticsStore>(format);
    if (show->parsed()) Show(dataDir);
    if (reset->parsed()) Reset(dataDir);
  } catch (const Failure& f) {
    std::cerr << "sirenvale-save: " << f.reason << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "sirenvale-save: " << e.what() << "\n";
    return 1;
  }
  // Flushing first brings out late write errors, such as a full disk, in time to affect the exit
  // status.
  std::cout.flush();
  return std::cout.good() ? 0 : 1;
}

}  // namespace
}  // namespace sv

int main(int argc, char** argv) { return sv::Run(argc, argv); }
