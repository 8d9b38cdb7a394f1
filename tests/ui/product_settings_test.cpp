// The installer's values: where they are read from, what a missing one does, and
// what the window derives from them.
#include "startup_fixture.h"

#include "ui/product_settings_file.h"
#include "ui/remembered_settings.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace tarnwell::ui {
namespace {

const QString kProduct = QStringLiteral("Tarnwell");

// Each test gets its own TSettingsFolders; Write fills the first folder, or the second when its
// flag is true, and Remove takes the file away.
class RegistryAccessTest : public ::testing::Test {
 protected:
  TSettingsFolders Settings;
};

// Both sides go through cleanPath, so doubled or trailing separators cannot make equal paths
// compare unequal.
TEST_F(RegistryAccessTest, ProgramsOwnFileLiesBesideItsExecutable) {
  // This program lies in the build's tests/ui folder.
  EXPECT_EQ(QDir::cleanPath(OwnSettingsFile(kProduct)), QDir::cleanPath(TARNWELL_STARTUP_TESTS_OWN_SETTINGS));
}

// The lookup is per value, not per file: Version comes back as 2.5 from the first folder even
// though the second holds 1.0, while Website, absent from the first, falls through to the second.
TEST_F(RegistryAccessTest, EachValueComesFromTheFirstFolderHoldingIt) {
  Settings.Write("[General]\nVersion=2.5\n");
  Settings.Write("[General]\nVersion=1.0\nWebsite=http://second.example/\n", /*second=*/true);
  EXPECT_EQ(ReadVersionSetting(kProduct), QStringLiteral("2.5"));
  EXPECT_EQ(ReadWebsiteSetting(kProduct), QStringLiteral("http://second.example/"));
}

// With nothing written, a read gives an empty text rather than failing.
TEST_F(RegistryAccessTest, MissingAndNonTextValuesReadAsEmpty) {
  EXPECT_EQ(ReadVersionSetting(kProduct), QString());
  // A list and a byte array are not a single text.
  Settings.Write("[General]\nVersion=1.0, 2.0\nWebsite=@ByteArray(http://x/)\n");
  EXPECT_EQ(ReadVersionSetting(kProduct), QString());
  EXPECT_EQ(ReadWebsiteSetting(kProduct), QString());
}

// With no value the check is on. Only the listed spellings turn it off: "false", "FALSE", "0",
// "no" and a padded "off". "true", "1" and an empty value keep it on.
TEST_F(RegistryAccessTest, CheckOnlineIsOnUnlessSwitchedOff) {
  EXPECT_TRUE(ReadCheckOnlineSetting(kProduct));
  const struct {
    const char* Value;
    bool Online;
  } cases[] = {{"false", false}, {"FALSE", false}, {"0", false}, {"no", false}, {" off ", false},
               {"true", true},   {"1", true},      {"", true}};
  for (const auto& c : cases) {
    Settings.Write(QByteArray("[General]\nCheckOnline=") + c.Value + "\n");
    EXPECT_EQ(ReadCheckOnlineSetting(kProduct), c.Online) << "CheckOnline=" << c.Value;
  }
}

// ---- LoadProductSettings, as the window runs it ----

struct TSettingsCase {
  const char* Name;
  QByteArray Content;
  // A null Content (not merely an empty one) makes the test remove the file instead of writing it.
  const char* Error;  // the error box's text, or nullptr
};

void PrintTo(const TSettingsCase& c, std::ostream* os) { *os << c.Name; }

// These texts are compared exactly, "\r\n" breaks included, after QString::fromLatin1.
const char* const kVersionError =
    "Could not determine the application's\r\nversion number!\r\n\r\nPlease re-install this software!\r\n";
const char* const kWebsiteError =
    "Could not determinated the application's\r\nwebsite!\r\n\r\nPlease re-install this software!\r\n";

class MissingSetting : public StartupTest, public ::testing::WithParamInterface<TSettingsCase> {};

TEST_P(MissingSetting, ShowsItsErrorOnTheScreenAndEndsTheProgram) {
  // Only "NoFile" passes a null array. "VersionEmpty" still writes a file, whose Version is empty.
  if (GetParam().Content.isNull()) {
    Settings.Remove();
  } else {
    Settings.Write(GetParam().Content);
  }
  MakeForm();
  // Version is checked before Website. In "NoFile" both are missing, yet only the version error
  // appears.
  ASSERT_EQ(Messages.size(), 1u) << "only the first missing value is reported";
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Error);
  EXPECT_EQ(Messages[0].Buttons, TButtons::Ok);
  EXPECT_EQ(Messages[0].Placement, TPlacement::CenterOnScreen);
  EXPECT_EQ(Messages[0].Text, QString::fromLatin1(GetParam().Error));
  // Ending is only requested; the window's creation still runs to the end, as the "0 / 0" counter
  // below shows.
  EXPECT_TRUE(Form->TerminationRequested());
  // The rest of the window's creation still ran.
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("0 / 0"));
}

// In "NoWebsite" the version "1.0" passes, so the website error is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Settings, MissingSetting,
    ::testing::Values(TSettingsCase{"NoFile", QByteArray(), kVersionError},
                      TSettingsCase{"VersionEmpty", SettingsText("", MakerWebsite()), kVersionError},
                      TSettingsCase{"VersionNotText", SettingsText("1.0, 2.0", MakerWebsite()), kVersionError},
                      TSettingsCase{"NoWebsite", SettingsText("1.0", QByteArray()), kWebsiteError}),
    [](const auto& info) { return std::string(info.param.Name); });

// With the fixture's default settings, FeedbackAddress is "mailto:", then FeedbackMailbox, "@" and
// the website's host, and the webpage label shows that host.
TEST_F(StartupTest, WebsiteOnTheMakersHostGivesHostFeedbackAddressAndLink) {
  MakeForm();
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(Form->TerminationRequested());
  EXPECT_EQ(Inside().Product().Version, QStringLiteral("1.0"));
  EXPECT_EQ(Inside().Product().Website, QString::fromLatin1(MakerWebsite()));
  EXPECT_EQ(Inside().Product().WebsiteHost, QString::fromLatin1(MakerWebHost));
  EXPECT_EQ(Inside().Product().FeedbackAddress,
            QStringLiteral("mailto:") + QLatin1String(FeedbackMailbox) + QLatin1Char('@') + QLatin1String(MakerWebHost));
  EXPECT_EQ(sLabelFXWebpage()->text(), QString::fromLatin1(MakerWebHost));
}

// The user's own settings file, where the window remembers its things, is never
// where the installer's values come from.
TEST_F(StartupTest, ProductSettingsAreNeverReadFromTheUsersFile) {
  const QString user = UserSettingsFile();
  // This guards the write below, so it can only land inside the tests' own configuration folder.
  ASSERT_TRUE(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/'))) << "the tests' own folder";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(user).absolutePath()));
  QFile file(user);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The user's file holds complete, valid product values. With the product file removed, the
  // version error still appears, so those values are never used.
  file.write(SettingsText("1.0", MakerWebsite()));
  file.close();
  Settings.Remove();
  MakeForm();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Text, QString::fromLatin1(kVersionError));
  EXPECT_TRUE(Form->TerminationRequested());
  QFile::remove(user);
}

// What the window remembers goes to the user's file alone.
TEST_F(StartupTest, RememberingLeavesTheProductsFileAlone) {
  // The product file's bytes are taken before the window is made and compared after DestroyForm,
  // which is when the window saves what it remembers.
  const QByteArray product = Settings.Content();
  const QString user = UserSettingsFile();
  MakeForm(std::nullopt, user);
  DestroyForm();
  EXPECT_EQ(Settings.Content(), product);
  QFile written(user);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().contains("[Window]"));
  written.close();
  QFile::remove(user);
}

TEST_F(StartupTest, HostInAnotherLetterCaseIsNotRecognised) {
  // Only the host's letter case differs. Matching is case-sensitive, so WebsiteHost is empty and
  // the feedback address ends at "@". The label still shows MakerWebHost in its own case, so the
  // label's text does not come from the recognised host.
  Settings.Write(SettingsText("1.0", "http://" + QByteArray(MakerWebHost).toUpper() + "/tarnwell.html"));
  MakeForm();
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(Inside().Product().WebsiteHost, QString());
  EXPECT_EQ(Inside().Product().FeedbackAddress, QStringLiteral("mailto:") + QLatin1String(FeedbackMailbox) + QLatin1Char('@'));
  EXPECT_EQ(sLabelFXWebpage()->text(), QString::fromLatin1(MakerWebHost));
}

}  // namespace
}  // namespace tarnwell::ui
