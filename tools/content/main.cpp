// sirenvale-content: checks the game's content.
//
//   sirenvale-content check [--content DIR]
//
// Prints one line per problem ("<file>: <place>: <what is wrong>") and exits 1 when there is any, 0
// when the content is sound, and with another non-zero code on a bad command line.

#include <CLI/CLI.hpp>
#include <iostream>

#include "ContentCheck.h"
#include "platform/core/Log.h"

#ifndef SV_CONTENT_DIR
#define SV_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  CLI::App app{"Sirenvale content tool"};
  app.require_subcommand(1);
  CLI::App* check = app.add_subcommand("check", "Read every content file and report what is wrong");
  std::string content = SV_CONTENT_DIR;
  check->add_option("--content", content, "The content folder")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  // The readers' own log lines would say each problem twice.
  sv::Log::SetStderrEnabled(false);
  const std::vector<sv::ContentProblem> problems = sv::CheckContent(content);
  for (const sv::ContentProblem& p : problems) std::cout << p.Line() << "\n";
  if (problems.empty()) std::cout << content << ": no problems\n";
  return problems.empty() ? 0 : 1;
}
