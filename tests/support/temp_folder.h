// A fresh temporary folder for a test, removed with everything in it when the
// object goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwell::test_support {

class TTempFolder {
 public:
  // Creates the folder under the system's temporary folder (mkdtemp, so no other
  // process shares it). Throws std::runtime_error when it cannot be made.
  TTempFolder();
  // Removes the folder and its contents, first giving the owner back every right a
  // test may have taken away; errors are ignored (nothing can be done about them).
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Path() / name as a string.
  std::string File(const std::string& name) const;
  // The names of the entries in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace tarnwell::test_support
