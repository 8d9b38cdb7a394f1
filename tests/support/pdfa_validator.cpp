#include "pdfa_validator.h"

#include <stdexcept>
#include <vector>

#include "child_process.h"
#include "pdf_inspect.h"

namespace tarnwell::test_support {

// Runs PDFBox's PDF/A-1b preflight validator as a Java program on one file and returns whether the
// file passed, along with everything the validator printed. It first builds the class path from
// fixed jar locations and checks that java is on PATH, and it throws before any run when something
// is missing.
TPdfAVerdict ValidatePdfA1b(const std::filesystem::path& pdf) {
  static const char* const kJars[] = {"preflight", "pdfbox2", "fontbox2",  "xmpbox",
                                      "commons-logging", "javax.activation", "jaxb-api"};
  std::string classPath;
  for (const char* jar : kJars) {
    const std::string path = std::string("/usr/share/java/") + jar + ".jar";
    if (!std::filesystem::is_regular_file(path)) {
      throw std::runtime_error("the PDF/A validator needs " + path +
                               " (scripts/deps.sh installs libpdfbox2-java libactivation-java libjaxb-api-java)");
    }
    // The jar paths are joined with ':' into one class path, in kJars order.
    classPath += (classPath.empty() ? "" : ":") + path;
  }
  if (!ToolAvailable("java")) throw std::runtime_error("the PDF/A validator needs java (default-jre-headless)");
  const TProcessResult run =
      RunProcess({"java", "-cp", classPath, "org.apache.pdfbox.preflight.Validator_A1b", pdf.string()});
  TPdfAVerdict verdict;
  verdict.Report = run.Out + run.Err;
  // Valid needs both exit 0 and the validator's own verdict sentence.
  verdict.Valid = run.ExitCode == 0 && run.Out.find("is a valid PDF/A-1b file") != std::string::npos;
  return verdict;
}

}  // namespace tarnwell::test_support
