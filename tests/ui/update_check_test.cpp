// The update check and the player page against a real HTTP server on this machine:
// the requests' bytes, every kind of reply, the questions and links that follow,
// and closing the program while a request hangs. The reply tables run once more
// under a locale that writes decimal commas.
#include "startup_fixture.h"

#include "local_http_server.h"

#include "ui/check_for_new_version_process.h"
#include "ui/toolkit/buttons.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLocale>

#include <clocale>
#include <cstdlib>

namespace tarnwell::ui {
namespace {

using test_support::TCannedReply;
using test_support::TLocalHttpServer;
using namespace std::chrono_literals;

// The three addresses the local server answers; the player page's query carries TutorialVideoId as
// it stands, so the GET can be matched byte for byte.
const QByteArray kTutorialPath = "/requests/getytvideoid.php";
const QByteArray kVersionPath = "/requests/checkversionid.php";
const QByteArray kPlayerPath = QByteArray("/requests/hplayer.php?videoID=") + TutorialVideoId;

// Each test has its own loopback HTTP server; TearDown destroys the window before the fixture's
// destructor removes Server, so the window never outlives it.
class UpdateCheckTest : public StartupTest {
 protected:
  TOnlineServer Local(std::chrono::milliseconds timeout = 10s) const {
    return {QStringLiteral("127.0.0.1"), Server.Port(), timeout};
  }

  // Makes the window with its requests going to the test's server and waits until
  // the update check has run to its end.
  void RunCheck(std::chrono::milliseconds timeout = 10s) {
    MakeForm(Local(timeout));
    // The QPointer turns null once the job has freed itself, so waiting for null is waiting for
    // the check's end.
    QPointer<TJobThread> job = Inside().UpdateCheck();
    // Without a job the wait below would hold at once and every reply case would pass without a
    // check having run.
    ASSERT_FALSE(job.isNull());
    ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return job.isNull(); }));
  }

  // The request's time-out for a reply case: short for a server that never answers
  // (the case waits it out), generous for one that answers (a slow reply, as under
  // the sanitizers on a busy machine, must not look like none).
  static std::chrono::milliseconds Deadline(const TCannedReply& reply) { return reply.Hang ? 500ms : 10s; }

  // isVisibleTo judges the button against the form, so this holds for a window that was never
  // shown; the Help menu's action must be visible too.
  bool TutorialShown() const { return sBitBtnTutorial()->isVisibleTo(Form.get()) && Videotutorial1()->isVisible(); }

  TLocalHttpServer Server;
};

TEST_F(UpdateCheckTest, SendsTheTwoFormPostsAndThePlayerPageGetAsTheyStand) {
  Server.SetReply(kTutorialPath, {200, "false"});
  Server.SetReply(kVersionPath, {200, "false"});
  RunCheck();
  // The job's end alone is not waited on here: all three requests must have reached the server
  // before they are compared.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return Server.Requests().size() == 3; }));

  // The header lines shared by all three requests; only Host depends on the run, through the
  // server's port.
  const QByteArray head = "Host: 127.0.0.1:" + QByteArray::number(Server.Port()) + "\r\n" +
                          "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n"
                          "Accept-Language: en,*\r\n"
                          "Accept-Encoding: identity\r\n";
  // Content-Length 12 is the length of the body "product_id=7".
  const auto post = [&](const QByteArray& path) {
    return ("POST " + path + " HTTP/1.1\r\n" + head +
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 12\r\n"
            "Connection: Keep-Alive\r\n\r\n"
            "product_id=7")
        .toStdString();
  };
  std::vector<QByteArray> posts;
  QByteArray get;
  // POSTs keep their arrival order; any other request lands in get, a later one replacing an
  // earlier.
  for (const QByteArray& request : Server.Requests()) {
    (request.startsWith("POST") ? posts.emplace_back() : get) = request;
  }
  // Tutorial first, then version: the order the job sends them.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].toStdString(), post(kTutorialPath));
  EXPECT_EQ(posts[1].toStdString(), post(kVersionPath));
  EXPECT_EQ(get.toStdString(),
            ("GET " + kPlayerPath + " HTTP/1.1\r\n" + head + "Connection: Keep-Alive\r\n\r\n").toStdString());
  // A version reply of "false" asks nothing.
  EXPECT_TRUE(Messages.empty());
}

// ---- The tutorial check ----

struct TTutorialCase {
  const char* Name;
  TCannedReply Reply;
  bool Shown;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TTutorialCase& c, std::ostream* os) { *os << c.Name; }

class TutorialReply : public UpdateCheckTest, public ::testing::WithParamInterface<TTutorialCase> {};

TEST_P(TutorialReply, ShowsTheTutorialControlsUnlessFalseOrNoAnswer) {
  Server.SetReply(kTutorialPath, GetParam().Reply);
  Server.SetReply(kVersionPath, {200, "false"});
  // A hanging reply gets 500 ms so the case ends soon after the time-out.
  RunCheck(Deadline(GetParam().Reply));
  EXPECT_EQ(TutorialShown(), GetParam().Shown);
  EXPECT_TRUE(Messages.empty());
  // Only shown cases, and only when the variable names a file, save a picture of the window with
  // the tutorial controls.
  if (GetParam().Shown && qEnvironmentVariableIsSet("TARNWELL_SAVE_TUTORIAL_WINDOW")) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->grab().save(qEnvironmentVariable("TARNWELL_SAVE_TUTORIAL_WINDOW"));
  }
}

// Only a 200 reply of exactly "false" hides the controls; "False", "false\n" and an empty body
// show them, while a 404, a time-out or a 70000-byte body show nothing.
INSTANTIATE_TEST_SUITE_P(
    UpdateCheck, TutorialReply,
    ::testing::Values(TTutorialCase{"ExactlyFalse", {200, "false"}, false},
                      TTutorialCase{"VideoId", {200, "Xy12_ab"}, true},
                      TTutorialCase{"Empty", {200, ""}, true},
                      TTutorialCase{"FalseInCapitals", {200, "False"}, true},
                      TTutorialCase{"FalseWithLineBreak", {200, "false\n"}, true},
                      TTutorialCase{"ErrorStatus", {404, "Xy12_ab"}, false},
                      TTutorialCase{"TimeOut", {200, "", /*Hang=*/true}, false},
                      TTutorialCase{"Oversized", {200, QByteArray(70000, 'x')}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The version check ----

struct TVersionCase {
  const char* Name;
  TCannedReply Reply;
  const char* Shown;  // the version the question shows, or nullptr for no question
};

void PrintTo(const TVersionCase& c, std::ostream* os) { *os << c.Name; }

class VersionReply : public UpdateCheckTest, public ::testing::WithParamInterface<TVersionCase> {
 protected:
  // When the suite reruns under a decimal-comma locale, both Qt's and the C library's locale must
  // really write a comma, or the rerun would prove nothing.
  void SetUp() override {
    UpdateCheckTest::SetUp();
    if (std::getenv("TARNWELL_EXPECT_DECIMAL_COMMA") != nullptr) {
      ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
      ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the de_DE.UTF-8 locale could not be loaded";
    }
  }
};

TEST_P(VersionReply, AsksOnlyForAHigherNumber) {
  Server.SetReply(kTutorialPath, {200, "false"});
  Server.SetReply(kVersionPath, GetParam().Reply);
  // No declines the upgrade, so nothing may be opened afterwards.
  Answer = TAnswer::No;
  RunCheck(Deadline(GetParam().Reply));
  if (GetParam().Shown == nullptr) {
    EXPECT_TRUE(Messages.empty());
    return;
  }
  ASSERT_EQ(Messages.size(), 1u);
  // The installed version is 1.0 from SetUp's settings file; the number is shown with two decimals
  // between CRLF line breaks.
  EXPECT_EQ(Messages[0].Text, QStringLiteral("A newer Tarnwell is available!\r\nVersion number: ") +
                                  QLatin1String(GetParam().Shown) +
                                  QStringLiteral("\r\n\r\nWould you like to upgrade now?\r\n"));
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Confirmation);
  EXPECT_EQ(Messages[0].Buttons, TButtons::YesNo);
  EXPECT_EQ(Messages[0].Placement, TPlacement::CenterOnMainWindow);
  EXPECT_EQ(Messages[0].Parent, Form.get());
  EXPECT_TRUE(Opened.empty());
}

// Against the installed 1.0: "1.1" asks and shows "1.10"; "1.00" and "1.00000001" equal it;
// "1.125" shows "1.13", "9.999" shows "10.00", "1.5E1" shows "15.00"; a trailing line break or a
// decimal comma asks nothing.
INSTANTIATE_TEST_SUITE_P(
    UpdateCheck, VersionReply,
    ::testing::Values(TVersionCase{"ExactlyFalse", {200, "false"}, nullptr},
                      TVersionCase{"Empty", {200, ""}, nullptr},
                      TVersionCase{"Higher", {200, "1.1"}, "1.10"},
                      TVersionCase{"EqualWrittenDifferently", {200, "1.00"}, nullptr},
                      TVersionCase{"EqualBeyondSinglePrecision", {200, "1.00000001"}, nullptr},
                      TVersionCase{"Lower", {200, "0.9"}, nullptr},
                      TVersionCase{"TrailingLineBreak", {200, "1.1\r\n"}, nullptr},
                      TVersionCase{"DecimalComma", {200, "1,1"}, nullptr},
                      TVersionCase{"BlanksAround", {200, "  2.5 "}, "2.50"},
                      TVersionCase{"RoundsHalfUp", {200, "1.125"}, "1.13"},
                      TVersionCase{"RoundsIntoNextWhole", {200, "9.999"}, "10.00"},
                      TVersionCase{"Exponent", {200, "1.5E1"}, "15.00"},
                      TVersionCase{"ErrorStatus", {500, "2.0"}, nullptr},
                      TVersionCase{"TimeOut", {200, "2.0", /*Hang=*/true}, nullptr},
                      TVersionCase{"Oversized", {200, "2" + QByteArray(70000, '0')}, nullptr},
                      TVersionCase{"OversizedUnannounced", {200, "2" + QByteArray(70000, ' '), false, false}, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// A sign, a bare leading or trailing dot, an exponent and surrounding spaces are accepted; tabs,
// line breaks, commas, hex, inf, nan and a value beyond float range ("1e39") throw EVersionText.
TEST(VersionText, ReadsPlainDecimalNumbersOnly) {
  const struct {
    const char* Text;
    float Value;
  } good[] = {{"1.0", 1.0f}, {"+2", 2.0f}, {"-0.5", -0.5f}, {".5", 0.5f}, {"3.", 3.0f}, {" 1e2 ", 100.0f}, {"2E-1", 0.2f}};
  for (const auto& g : good) {
    EXPECT_EQ(ParseVersion(g.Text), g.Value) << g.Text;
  }
  for (const char* bad : {"", " ", ".", "1.2.3", "1,5", "1.5\n", "\t1.5", "1e", "e5", "+-1", "inf", "nan", "0x1A",
                          "1.5a", "1e39"}) {
    EXPECT_THROW((void)ParseVersion(bad), EVersionText) << '"' << bad << '"';
  }
}

// Two decimals with a dot and no zero before it below 1 (0.5 gives ".50"); rounding works on the
// float, so 1.125f, held exactly, gives "1.13" while 2.675f, held just below 2.675, gives "2.67".
TEST(VersionText, ShowsTwoDecimalsWithADot) {
  const struct {
    float Value;
    const char* Text;
  } cases[] = {{1.1f, "1.10"}, {0.5f, ".50"}, {0.0f, ".00"}, {1.125f, "1.13"}, {2.675f, "2.67"},
               {99.995f, "100.00"}, {-1.5f, "-1.50"}, {1234567.0f, "1234567.00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatVersion(c.Value), QLatin1String(c.Text)) << c.Value;
  }
}

// ---- What follows a reply ----

class UpgradeAnswer : public UpdateCheckTest, public ::testing::WithParamInterface<TAnswer> {};

TEST_P(UpgradeAnswer, YesOpensTheProductsWebPage) {
  Server.SetReply(kTutorialPath, {200, "false"});
  // 2.0 is above the installed 1.0, so exactly one question follows, whatever the answer.
  Server.SetReply(kVersionPath, {200, "2.0"});
  Answer = GetParam();
  RunCheck();
  ASSERT_EQ(Messages.size(), 1u);
  // Yes opens the Website value from the settings file, nothing else.
  EXPECT_EQ(Opened, GetParam() == TAnswer::Yes ? std::vector<std::string>{MakerWebsite().toStdString()}
                                               : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(UpdateCheck, UpgradeAnswer, ::testing::Values(TAnswer::Yes, TAnswer::No),
                         [](const auto& info) { return std::string(info.param == TAnswer::Yes ? "Yes" : "No"); });

TEST_F(UpdateCheckTest, TutorialButtonAndMenuOpenTheWebsiteToPlayTheVideo) {
  Server.SetReply(kTutorialPath, {200, "Xy12_ab"});
  Server.SetReply(kVersionPath, {200, "false"});
  RunCheck();
  ASSERT_TRUE(TutorialShown());
  // The button and the menu entry both open the website with "?playvideo", once per use.
  const std::string address = MakerWebsite().toStdString() + "?playvideo";
  sBitBtnTutorial()->click();
  EXPECT_EQ(Opened, std::vector<std::string>{address});
  Videotutorial1()->trigger();
  EXPECT_EQ(Opened, (std::vector<std::string>{address, address}));
}

TEST_F(UpdateCheckTest, NoServerAtAllShowsNothing) {
  quint16 closedPort = 0;
  {
    // Closing the scope closes the server, so connections to its port are refused.
    const TLocalHttpServer gone;  // a port that refuses: this one, once closed
    closedPort = gone.Port();
  }
  MakeForm(TOnlineServer{QStringLiteral("127.0.0.1"), closedPort, 10s});
  QPointer<TJobThread> job = Inside().UpdateCheck();
  // The job must still end by itself, with nothing shown.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return job.isNull(); }));
  EXPECT_FALSE(TutorialShown());
  EXPECT_TRUE(Messages.empty());
}

TEST_F(UpdateCheckTest, SwitchedOffAsksNothing) {
  Settings.Write(SettingsText("1.0", MakerWebsite(), /*checkOnline=*/false));
  MakeForm(Local());
  // With CheckOnline=false no job is made at all.
  EXPECT_EQ(Inside().UpdateCheck(), nullptr);
  // A second window that does go online, beside it: once its three requests have
  // arrived, nothing else has.
  Settings.Write(SettingsText("1.0", MakerWebsite()));
  Server.SetReply(kTutorialPath, {200, "false"});
  Server.SetReply(kVersionPath, {200, "false"});
  // The settings are rewritten first so this window reads CheckOnline=true.
  TMainForm online(nullptr, Local());
  QPointer<TJobThread> job = tarnwell::ui::Inside(online).UpdateCheck();
  // Waiting for at least three, then demanding exactly three, lets a request from the first window
  // show up as a fourth.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return job.isNull() && Server.Requests().size() >= 3; }));
  EXPECT_EQ(Server.Requests().size(), 3u);
}

// ---- Closing the program while the server does not answer ----

TEST_F(UpdateCheckTest, ClosingWhileARequestHangsEndsAtOnce) {
  Server.SetReply(kTutorialPath, {200, "", /*Hang=*/true});
  Server.SetReply(kPlayerPath, {200, "", /*Hang=*/true});
  // A 60 s time-out, far beyond the 5 s limit below, so only abandoning the requests can end them
  // in time.
  MakeForm(Local(60s));
  Form->show();
  QPointer<TJobThread> job = Inside().UpdateCheck();
  // Both requests now hang at the server.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return Server.Requests().size() == 2; }));

  QElapsedTimer closing;
  closing.start();
  Form->close();
  // The timed span covers closing and destroying the window.
  Form.reset();
  // Far below the request's own minute: the request was abandoned, not waited out.
  EXPECT_LT(closing.elapsed(), 5000);
  // Both hanging connections must be closed from the window's side and the job freed.
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return job.isNull() && Server.HangingClosedByClient() == 2; }));
  EXPECT_EQ(Server.Requests().size(), 2u) << "a request went out after the window had closed";
  EXPECT_TRUE(Messages.empty());
}

}  // namespace
}  // namespace tarnwell::ui
