// Apache PDFBox's PDF/A-1b validator (Debian's libpdfbox2-java: preflight.jar),
// run on a file as a Java program.
#pragma once

#include <filesystem>
#include <string>

namespace tarnwell::test_support {

struct TPdfAVerdict {
  bool Valid = false;  // the validator exited 0 and called the file valid
  std::string Report;  // everything it printed (its errors name the rule and why)
};

// Runs org.apache.pdfbox.preflight.Validator_A1b on `pdf`. Throws
// std::runtime_error, naming what is missing, when java or one of the jars the
// validator needs (preflight, pdfbox2, fontbox2, xmpbox, commons-logging,
// javax.activation, jaxb-api, all in /usr/share/java) is not installed: a test
// that needs the validator fails without it.
TPdfAVerdict ValidatePdfA1b(const std::filesystem::path& pdf);

}  // namespace tarnwell::test_support
