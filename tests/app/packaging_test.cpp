// What the install puts beside the programs for users, desktops and Debian,
// checked as a package installs it: the manual pages (rendered as lintian renders
// them, and naming every option and exit status that --help names, no more), the
// AppStream metadata, the changelog and the copyright file.
#include "child_process.h"
#include "named_options.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;

// The build installed under /usr in a staging folder, as the package lays it out;
// once per process.
const fs::path& Usr() {
  static const ts::TTempFolder stage;
  static const fs::path usr = [] {
    const ts::TProcessResult result = ts::RunProcess(
        {"env", "DESTDIR=" + stage.Path().string(), TARNWELL_CMAKE, "--install", TARNWELL_BUILD_DIR, "--prefix", "/usr"});
    if (result.ExitCode != 0) {
      throw std::runtime_error("cmake --install failed: " + result.Err);
    }
    return stage.Path() / "usr";
  }();
  return usr;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Gunzip(const fs::path& path) {
  const ts::TProcessResult result = ts::RunProcess({"gzip", "-dc", path.string()});
  if (result.ExitCode != 0) {
    throw std::runtime_error("gzip -dc " + path.string() + ": " + result.Err);
  }
  return result.Out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A manual page's source by section ("NAME", "EXIT STATUS", ...): each line with
// a request's name (".TP", ".BR") and the escapes for fonts, joins and minus signs
// taken away, so that "\-\-help" reads "--help".
using TSections = std::map<std::string, std::vector<std::string>>;

TSections ReadManualPage(const std::string& source) {
  static const std::regex fontOrJoin(R"(\\f[BIRP]|\\c)");
  TSections sections;
  std::vector<std::string>* section = nullptr;
  for (std::string line : Lines(source)) {
    if (line.starts_with(".\\\"")) {
      continue;
    }
    if (line.starts_with(".SH ")) {
      std::string name = line.substr(4);
      std::erase(name, '"');
      section = &sections[name];
      continue;
    }
    // A request with arguments keeps them; one without (".TP", ".PP") stays whole.
    if (const std::size_t space = line.find(' '); line.starts_with(".") && space != std::string::npos) {
      line = line.substr(space);
    }
    for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
      line.erase(at, 1);
    }
    line = std::regex_replace(line, fontOrJoin, "");
    if (section != nullptr) {
      section->push_back(line);
    }
  }
  return sections;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// The statuses of an EXIT STATUS section: the first word of each tag, the line
// after ".TP".
std::set<std::string> ManualExitStatuses(const std::vector<std::string>& section) {
  std::set<std::string> statuses;
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] == ".TP") {
      std::istringstream tag(section[i + 1]);
      std::string status;
      tag >> status;
      statuses.insert(status);
    }
  }
  return statuses;
}

// The statuses of the "Exit status:" block of a --help text: its lines that start
// with two spaces and a word ("  130  stopped by Ctrl+C").
std::set<std::string> HelpExitStatuses(const std::string& help) {
  static const std::regex entry(R"(^  (\S+)\s.*)");
  std::set<std::string> statuses;
  bool inBlock = false;
  for (const std::string& line : Lines(help)) {
    if (line == "Exit status:") {
      inBlock = true;
    } else if (line.empty()) {
      inBlock = false;
    } else if (std::smatch match; inBlock && std::regex_match(line, match, entry)) {
      statuses.insert(match[1].str());
    }
  }
  return statuses;
}

class ManualPage : public ::testing::TestWithParam<std::string> {
 protected:
  fs::path Page() const { return Usr() / "share/man/man1" / (GetParam() + ".1.gz"); }
};

TEST_P(ManualPage, RendersWithoutWarnings) {
  // A missing checker fails: the set-up (scripts/deps.sh) installs man-db.
  ASSERT_NE(std::string(TARNWELL_MAN), "") << "man is not installed";
  // As lintian renders it: every groff warning on, 80 columns.
  const ts::TProcessResult result =
      ts::RunProcess({"env", "LC_ALL=C.UTF-8", "MANROFFSEQ=", "MANWIDTH=80", TARNWELL_MAN, "--warnings", "-E",
                      "UTF-8", "-l", "-Tutf8", "-Z", Page().string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_NE(result.Out, "");
}

TEST_P(ManualPage, NamesTheOptionsAndExitStatusesOfHelp) {
  const TSections page = ReadManualPage(Gunzip(Page()));
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "SEE ALSO"}) {
    EXPECT_TRUE(page.contains(name)) << "no section " << name;
  }
  // The installed program, without a display: --help must need none.
  const ts::TProcessResult help =
      ts::RunProcess({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                      (Usr() / "bin" / GetParam()).string(), "--help"});
  ASSERT_EQ(help.ExitCode, 0) << help.Err;

  const std::set<std::string> helpOptions = ts::NamedOptions(help.Out);
  EXPECT_TRUE(helpOptions.contains("--help"));
  EXPECT_EQ(ts::NamedOptions(Join(page.at("OPTIONS"))), helpOptions);
  const std::set<std::string> helpStatuses = HelpExitStatuses(help.Out);
  EXPECT_TRUE(helpStatuses.contains("0"));
  EXPECT_EQ(ManualExitStatuses(page.at("EXIT STATUS")), helpStatuses);
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage, ::testing::Values("tarnwell", "tarnwell-convert"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return std::regex_replace(info.param, std::regex("-"), "_");
                         });

fs::path MetainfoFile() { return Usr() / "share/metainfo" / (std::string(TARNWELL_APP_ID) + ".metainfo.xml"); }

TEST(Metainfo, ValidatesWithItsDesktopEntry) {
  // A missing checker fails: the set-up (scripts/deps.sh) installs appstream.
  ASSERT_NE(std::string(TARNWELL_APPSTREAMCLI), "") << "appstreamcli is not installed";
  // The installed tree, so that the desktop entry the metadata names is looked for
  // too. --strict fails on notes as well, among them a tree without metadata.
  const ts::TProcessResult result = ts::RunProcess(
      {TARNWELL_APPSTREAMCLI, "validate-tree", "--no-net", "--strict", Usr().parent_path().string()});
  EXPECT_EQ(result.ExitCode, 0) << result.Out << result.Err;
}

TEST(Metainfo, NamesThisReleaseAndTheInstalledPrograms) {
  const std::string xml = ReadFile(MetainfoFile());
  // Releases are listed newest first.
  std::smatch release;
  ASSERT_TRUE(std::regex_search(xml, release, std::regex(R"re(<release version="([^"]+)")re")));
  EXPECT_EQ(release[1].str(), TARNWELL_VERSION);
  const std::regex binary(R"(<binary>([^<]+)</binary>)");
  std::set<std::string> binaries;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), binary); it != std::sregex_iterator(); ++it) {
    binaries.insert((*it)[1].str());
  }
  std::set<std::string> installed;
  for (const auto& entry : fs::directory_iterator(Usr() / "bin")) {
    installed.insert(entry.path().filename().string());
  }
  EXPECT_EQ(binaries, installed);
}

TEST(Changelog, ParsesAndItsLatestEntryIsThisVersion) {
  const ts::TTempFolder folder;
  const std::string changelog = folder.File("changelog");
  std::ofstream(changelog) << Gunzip(Usr() / "share/doc/tarnwell/changelog.gz");
  const ts::TProcessResult result = ts::RunProcess({"dpkg-parsechangelog", "-l", changelog, "-S", "Version"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, std::string(TARNWELL_VERSION) + "\n");
}

// A paragraph of a Debian control-style file: its fields in order, each value
// with its continuation lines.
using TParagraph = std::vector<std::pair<std::string, std::string>>;

std::vector<TParagraph> ReadParagraphs(const std::string& text) {
  std::vector<TParagraph> paragraphs(1);
  for (const std::string& line : Lines(text)) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) {
        paragraphs.emplace_back();
      }
    } else if (line[0] == ' ' || line[0] == '\t') {
      if (paragraphs.back().empty()) {
        throw std::runtime_error("continuation without a field: " + line);
      }
      paragraphs.back().back().second += "\n" + line;
    } else {
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) {
        throw std::runtime_error("not a field: " + line);
      }
      paragraphs.back().emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
  }
  if (paragraphs.back().empty()) {
    paragraphs.pop_back();
  }
  return paragraphs;
}

// The licence names of a License field's first line ("LGPL-3 or GPL-2").
std::vector<std::string> LicenseNames(const std::string& value) {
  std::string synopsis = value.substr(0, value.find('\n'));
  synopsis = std::regex_replace(synopsis, std::regex(R"(,? (or|and) |,)"), " ");
  std::istringstream words(synopsis);
  std::vector<std::string> names;
  for (std::string name; words >> name;) {
    names.push_back(name);
  }
  return names;
}

TEST(Copyright, IsMachineReadableWithEveryLicenceItNames) {
  const std::vector<TParagraph> paragraphs = ReadParagraphs(ReadFile(Usr() / "share/doc/tarnwell/copyright"));
  ASSERT_GE(paragraphs.size(), 2u);
  const std::map<std::string, std::set<std::string>> allowedFields = {
      {"header", {"Format", "Upstream-Name", "Upstream-Contact", "Source", "Disclaimer", "Comment", "License",
                  "Copyright"}},
      {"files", {"Files", "Copyright", "License", "Comment"}},
      {"license", {"License", "Comment"}}};

  std::set<std::string> named;                      // licences that paragraphs refer to by name
  std::map<std::string, bool> standAlone;           // licence paragraphs, and whether they carry a text
  int filesParagraphs = 0;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const TParagraph& paragraph = paragraphs[i];
    std::map<std::string, std::string> fields(paragraph.begin(), paragraph.end());
    const std::string kind = i == 0 ? "header" : fields.contains("Files") ? "files" : "license";
    for (const auto& [name, value] : paragraph) {
      EXPECT_TRUE(allowedFields.at(kind).contains(name)) << "field " << name << " in a " << kind << " paragraph";
    }
    if (kind == "header") {
      EXPECT_EQ(fields["Format"], " https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
      // The notices of the linked libraries name their licences in the comment.
      const std::regex licenseLine(R"(\n +License: ([^\n]+))");
      const std::string& comment = fields["Comment"];
      for (auto it = std::sregex_iterator(comment.begin(), comment.end(), licenseLine);
           it != std::sregex_iterator(); ++it) {
        for (const std::string& name : LicenseNames((*it)[1].str())) {
          named.insert(name);
        }
      }
    } else if (kind == "files") {
      ++filesParagraphs;
      EXPECT_TRUE(fields.contains("Copyright"));
      ASSERT_TRUE(fields.contains("License"));
      const std::string& license = fields["License"];
      if (license.find('\n') == std::string::npos) {
        for (const std::string& name : LicenseNames(license)) {
          named.insert(name);
        }
      }
    } else {
      ASSERT_TRUE(fields.contains("License")) << "paragraph " << i;
      const std::vector<std::string> names = LicenseNames(fields["License"]);
      ASSERT_EQ(names.size(), 1u) << fields["License"];
      EXPECT_FALSE(standAlone.contains(names[0])) << "licence " << names[0] << " given twice";
      standAlone[names[0]] = fields["License"].find('\n') != std::string::npos;
    }
  }
  EXPECT_GE(filesParagraphs, 1);
  for (const std::string& name : named) {
    EXPECT_TRUE(standAlone.contains(name)) << "no text for licence " << name;
  }
  for (const auto& [name, hasText] : standAlone) {
    EXPECT_TRUE(hasText) << "licence " << name << " has no text";
    EXPECT_TRUE(named.contains(name)) << "licence " << name << " is named nowhere";
  }
  // The libraries the programs link.
  for (const char* name : {"FIPL-1.0", "Zlib", "Hylafax", "LGPL-3"}) {
    EXPECT_TRUE(standAlone.contains(name)) << name;
  }
}

}  // namespace
