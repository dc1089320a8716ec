/*
 * Runs the table of checks over a content folder and gathers what they report into one list of
 * problems. The checks share one context and add to it in table order. After them, each JSON file
 * whose relative path matches no check's pattern is parsed on its own, so broken JSON in a stray
 * file is still found. ReaderError splits one-line errors into file, place and message.
 */
#include "ContentCheck.h"

#include <algorithm>

#include "platform/content/ContentValue.h"

namespace sv {

void ContentCheckContext::ReaderError(const std::string& line) {
  // "<file>: <place>: <what>", where the place never holds ": " and the file may be a full path; some
  // readers put their log tag ("content: ") in front.
  std::string error = line;
  const size_t tag = error.find(": ");
  // The first ": " ends a tag when no dot or slash stands before it. "content: maps/A.json: $:
  // bad" loses "content: ", while "maps/A.json: $: bad" has a slash earlier and is kept whole.
  if (tag != std::string::npos && error.find_first_of("./", 0) > tag) error = error.substr(tag + 2);
  std::string file = error, place = "$", what = error;
  const size_t first = error.find(": ");
  if (first != std::string::npos) {
    file = error.substr(0, first);
    const size_t second = error.find(": ", first + 2);
    if (second != std::string::npos) {
      place = error.substr(first + 2, second - first - 2);
      what = error.substr(second + 2);
    } else {
      what = error.substr(first + 2);
    }
  }
  const std::string prefix = root.string() + "/";
  if (file.rfind(prefix, 0) == 0) file = file.substr(prefix.size());
  problems.push_back({file, place, what});
}

bool MatchesContentPattern(const std::string& pattern, const std::string& relative) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return pattern == relative;
  const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  // The length test comes first so head and tail cannot share characters: "a*a" must not match
  // "a", and the subtraction below would wrap round.
  if (relative.size() < head.size() + tail.size() || relative.compare(0, head.size(), head) != 0 ||
      relative.compare(relative.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  // The star stands for part of one name, never for a folder.
  return relative.substr(head.size(), relative.size() - head.size() - tail.size()).find('/') == std::string::npos;
}

std::vector<ContentProblem> CheckContent(const std::filesystem::path& root) {
  ContentCheckContext context(root);
  const std::vector<RegisteredCheck> checks = RegisteredChecks();
  for (const RegisteredCheck& check : checks) check.Run(context);
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      files.push_back(std::filesystem::relative(it->path(), root).generic_string());
  if (ec) context.Problem(root.string(), "$", "the content folder cannot be read");
  // Directory order is unspecified, so sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    const bool claimed = std::any_of(checks.begin(), checks.end(), [&](const RegisteredCheck& c) {
      return std::any_of(c.Files.begin(), c.Files.end(), [&](const std::string& p) { return MatchesContentPattern(p, file); });
    });
    if (claimed) continue;
    const std::string error = ReadContentFile(root / file, [](const ContentValue&) {});
    if (!error.empty()) context.ReaderError(error);
  }
  return context.Problems();
}

}  // namespace sv
