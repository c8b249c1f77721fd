/*
 * Checks the command line, runs the content validator on the given folder and turns its report
 * into printed text and an exit status. Command line problems go to the error stream with the
 * usage text, and the report goes to the normal output.
 */
#include "ValidateContentCommand.h"

#include <filesystem>

#include "ContentValidator.h"

namespace zorvic::validation {

namespace {

constexpr const char* kUsage =
    "usage: validate-content ASSETS_DIR\n"
    "Checks levels.json, Translations/*.json, FakeWords/*.txt and every other JSON file of the\n"
    "assets folder. Exit status: 0 sound, 1 faults found, 2 bad command line.\n";

int BadCommandLine(std::ostream& err, const std::string& problem) {
  err << "validate-content: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int RunValidateContent(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
    out << kUsage;
    return 0;
  }
  if (arguments.size() != 1) return BadCommandLine(err, "expected exactly one assets folder");
  if (!arguments[0].empty() && arguments[0][0] == '-') return BadCommandLine(err, "unknown option " + arguments[0]);
  // With an error code passed in, a path that cannot be examined gives false instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(arguments[0], error)) {
    return BadCommandLine(err, arguments[0] + " is not a folder");
  }
  const ValidationReport report = ContentValidator(arguments[0]).Validate();
  report.Print(out);
  // Warnings alone leave the status at 0.
  return report.HasErrors() ? 1 : 0;
}

}  // namespace zorvic::validation
