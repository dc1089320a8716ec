#pragma once
// sirenvale-content check: every content file of the game read by its own reader, and the files
// checked against each other. Each subsystem's content plugs its check in through the table in
// RegisteredChecks.cpp: a name, the files it reads, and the function that reads them and reports what
// is wrong. Files no check claims are still read as JSON.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sv {

struct ContentProblem {
  std::string File;
  std::string Place;
  std::string What;
  /// "<file>: <place>: <what>".
  std::string Line() const { return File + ": " + Place + ": " + What; }
};

/// What a check is given: the content folder, and a way to report.
class ContentCheckContext {
 public:
  explicit ContentCheckContext(std::filesystem::path root) : root(std::move(root)) {}
  const std::filesystem::path& Root() const { return root; }
  /// A path inside the content folder, as problems name it ("maps/Wrenfield.city.json").
  std::filesystem::path Path(const std::string& relative) const { return root / relative; }

  void Problem(std::string file, std::string place, std::string what) {
    problems.push_back({std::move(file), std::move(place), std::move(what)});
  }
  /// A reader's one-line error "<file>: <place>: <what>" as a problem; the file part is made relative.
  void ReaderError(const std::string& error);
  const std::vector<ContentProblem>& Problems() const { return problems; }

 private:
  std::filesystem::path root;
  std::vector<ContentProblem> problems;
};

struct RegisteredCheck {
  std::string Name;
  /// The files the check reads, relative to the content folder; "maps/*.city.json" style patterns
  /// with one "*" are allowed.
  std::vector<std::string> Files;
  std::function<void(ContentCheckContext&)> Run;
};

/// The checks the game's content has; each subsystem adds its entry to the table.
std::vector<RegisteredCheck> RegisteredChecks();

/// Runs every registered check on the content under `root`, then reads every JSON file no check
/// claimed. The problems in a fixed order (the checks' order, then the files').
std::vector<ContentProblem> CheckContent(const std::filesystem::path& root);

/// Whether `relative` ("maps/Wrenfield.city.json") matches `pattern` ("maps/*.city.json").
bool MatchesContentPattern(const std::string& pattern, const std::string& relative);

}  // namespace sv
