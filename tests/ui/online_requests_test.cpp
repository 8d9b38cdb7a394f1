// The program's requests against a real HTTP server on this machine, one reply at
// a time: every way a reply may be framed, sent at once or a byte at a time, and
// the replies that are no answer (beyond a limit, cut short, malformed, too slow,
// an error status, stopped), each with its error text. What the window makes of
// answers is in update_check_test.cpp.
#include "local_http_server.h"
#include "ui_wait.h"

#include "ui/online_requests.h"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarnwell::ui {
namespace {

using test_support::TCannedReply;
using test_support::TLocalHttpServer;
using namespace std::chrono_literals;

const QString kPath = QStringLiteral("/requests/checkversionid.php");
const QByteArray kForm = "product_id=7";
constexpr const char* kNoAnswerInTime = "no answer in time";
constexpr const char* kTooLarge = "reply larger than its limit";

const QByteArray kLimitBody(kReplyLimit, 'x');
const QByteArray kBeyondLimitBody(kReplyLimit + 1, 'x');
// Far more than the limit, as a hostile server sends it.
const QByteArray kHostileBody(4 * 1024 * 1024, '0');

// A 200 reply with `fields` (each ending in CR LF) and `rest`.
QByteArray Ok(const QByteArray& fields, const QByteArray& rest) { return "HTTP/1.1 200 OK\r\n" + fields + "\r\n" + rest; }

// `body` in chunked coding, in chunks of `size` bytes, ending with the last chunk.
QByteArray Chunked(const QByteArray& body, qsizetype size) {
  QByteArray coded;
  for (qsizetype at = 0; at < body.size(); at += size) {
    const QByteArray chunk = body.mid(at, size);
    coded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
  }
  return coded + "0\r\n\r\n";
}

const QByteArray kChunkedField = "Transfer-Encoding: chunked\r\n";
// Chunk extensions, blanks before one, a trailer field ending in a bare line feed.
const QByteArray kChunkedWithExtras =
    Ok(kChunkedField, "1;name=value\r\n2\r\n2 ; x\r\n.0\r\n0\r\nX-Trailer: yes\n\r\n");

// A reply sent as it stands.
TCannedReply AsIs(const QByteArray& bytes, bool keepOpen = false) { return {.Raw = bytes, .KeepOpen = keepOpen}; }

struct TReplyCase {
  const char* Name;
  TCannedReply Reply;
  QByteArray Body;      // the answer, when there is no problem
  const char* Problem;  // what the request fails with; nullptr for an answer
};

void PrintTo(const TReplyCase& c, std::ostream* os) { *os << c.Name; }

class OnlineReply : public ::testing::TestWithParam<TReplyCase> {
 protected:
  TLocalHttpServer Server;
};

TEST_P(OnlineReply, IsAnAnswerOnlyWhenCompleteAndWithinItsLimits) {
  const TReplyCase& c = GetParam();
  Server.SetReply(kPath.toLatin1(), c.Reply);
  // Short for the cases that wait it out, generous for the others (a slow reply,
  // as under the sanitizers on a busy machine, must not look like none).
  const bool waitsOut = c.Problem != nullptr && std::string_view(c.Problem) == kNoAnswerInTime;
  const TOnlineServer server{QStringLiteral("127.0.0.1"), Server.Port(), waitsOut ? 500ms : 30s};
  try {
    const QByteArray body = PostForm(server, kPath, kForm, [] { return false; });
    ASSERT_EQ(c.Problem, nullptr) << "an answer of " << body.size() << " bytes";
    EXPECT_EQ(body.size(), c.Body.size());
    EXPECT_TRUE(body == c.Body) << body.left(100).toStdString();
  } catch (const EOnlineRequest& failed) {
    ASSERT_NE(c.Problem, nullptr) << failed.what();
    EXPECT_EQ(failed.what(), kPath.toStdString() + ": " + c.Problem);
  }
  ASSERT_EQ(Server.Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    OnlineRequest, OnlineReply,
    ::testing::Values(
        // Framed by Content-Length: the connection's end is not waited for.
        TReplyCase{"Announced", {200, "2.0"}, "2.0", nullptr},
        TReplyCase{"AnnouncedConnectionKeptOpen", {.Body = "2.0", .KeepOpen = true}, "2.0", nullptr},
        TReplyCase{"AnnouncedEmpty", {200, ""}, "", nullptr},
        TReplyCase{"AnnouncedAtTheLimit", {200, kLimitBody}, kLimitBody, nullptr},
        TReplyCase{"AnnouncedBeyondTheLimit", {200, kBeyondLimitBody}, {}, kTooLarge},
        TReplyCase{"AnnouncedHostileKeptOpen", AsIs(Ok("Content-Length: 209715200\r\n", kHostileBody), true), {},
                   kTooLarge},
        TReplyCase{"AnnouncedCutShort", AsIs(Ok("Content-Length: 10\r\n", "2.0")), {}, "reply cut short"},
        TReplyCase{"TwoDifferentLengths", AsIs(Ok("Content-Length: 3\r\nContent-Length: 4\r\n", "2.0")), {},
                   "malformed reply head"},
        // Ended by the connection.
        TReplyCase{"Unannounced", {200, "2.0", false, false}, "2.0", nullptr},
        TReplyCase{"UnannouncedAtTheLimit", {200, kLimitBody, false, false}, kLimitBody, nullptr},
        TReplyCase{"UnannouncedBeyondTheLimit", {200, kBeyondLimitBody, false, false}, {}, kTooLarge},
        TReplyCase{"UnannouncedHostileKeptOpen", AsIs(Ok("", kHostileBody), true), {}, kTooLarge},
        // Chunked, which goes before a Content-Length.
        TReplyCase{"Chunked", AsIs(Ok(kChunkedField, Chunked("2.0", 1))), "2.0", nullptr},
        TReplyCase{"ChunkedWithExtrasKeptOpen", AsIs(kChunkedWithExtras, true), "2.0", nullptr},
        TReplyCase{"ChunkedBeforeLength", AsIs(Ok("Content-Length: 1\r\n" + kChunkedField, Chunked("false", 5))),
                   "false", nullptr},
        TReplyCase{"ChunkedAtTheLimit", AsIs(Ok(kChunkedField, Chunked(kLimitBody, 4096))), kLimitBody, nullptr},
        TReplyCase{"ChunkedBeyondTheLimit", AsIs(Ok(kChunkedField, Chunked(kBeyondLimitBody, 4096))), {}, kTooLarge},
        TReplyCase{"ChunkedHostileKeptOpen", AsIs(Ok(kChunkedField, Chunked(kHostileBody, 65536)), true), {},
                   kTooLarge},
        TReplyCase{"ChunkOfHugeSize", AsIs(Ok(kChunkedField, "7fffffffffffffffffffffff\r\n"), true), {}, kTooLarge},
        TReplyCase{"ChunkedWithoutLastChunk", AsIs(Ok(kChunkedField, "5\r\nfalse\r\n")), {}, "reply cut short"},
        TReplyCase{"ChunkSizeNotHexadecimal", AsIs(Ok(kChunkedField, "zz\r\nfalse\r\n0\r\n\r\n")), {},
                   "malformed chunked body"},
        TReplyCase{"ChunkLongerThanItsSize", AsIs(Ok(kChunkedField, "3\r\nfalse\r\n0\r\n\r\n")), {},
                   "malformed chunked body"},
        TReplyCase{"EndlessChunkExtension", AsIs(Ok(kChunkedField, "1;" + kHostileBody), true), {},
                   "malformed chunked body"},
        // Heads.
        TReplyCase{"InterimHeadFirst", AsIs("HTTP/1.1 100 Continue\r\n\r\n" + Ok("Content-Length: 3\r\n", "2.0")),
                   "2.0", nullptr},
        TReplyCase{"NoContentKeptOpen", AsIs("HTTP/1.1 204 No Content\r\n\r\n", true), "", nullptr},
        TReplyCase{"ErrorStatus", {404, "2.0"}, {}, "HTTP status 404"},
        TReplyCase{"ErrorStatusWithHostileBody", AsIs("HTTP/1.1 500 Oops\r\n\r\n" + kHostileBody, true), {},
                   "HTTP status 500"},
        TReplyCase{"RedirectNotFollowed", AsIs("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n\r\n"), {},
                   "HTTP status 302"},
        TReplyCase{"HostileHead", AsIs(Ok("X-Filler: " + kHostileBody, ""), true), {},
                   "reply head larger than its limit"},
        TReplyCase{"HeadCutShort", AsIs("HTTP/1.1 200 OK\r\nContent-Len"), {}, "reply cut short"},
        TReplyCase{"NotHttp", AsIs("2.0"), {}, "not an HTTP reply"},
        TReplyCase{"NothingAtAll", AsIs(""), {}, "connection closed without a reply"},
        // A byte at a time: every place a reply can be split.
        TReplyCase{"DrippedAnnounced", {.Body = "2.0", .Drip = 1ms}, "2.0", nullptr},
        TReplyCase{"DrippedChunked", {.Raw = kChunkedWithExtras, .Drip = 1ms}, "2.0", nullptr},
        TReplyCase{"DripThatNeverEnds", {.Raw = Ok("", kLimitBody), .Drip = 5ms}, {}, kNoAnswerInTime},
        TReplyCase{"NoAnswer", {.Hang = true}, {}, kNoAnswerInTime}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OnlineRequest, StopEndsTheWaitAndTheConnection) {
  TLocalHttpServer server;
  server.SetReply(kPath.toLatin1(), {.Hang = true});
  const TOnlineServer local{QStringLiteral("127.0.0.1"), server.Port(), 60s};
  try {
    (void)PostForm(local, kPath, kForm, [&] { return !server.Requests().empty(); });
    ADD_FAILURE() << "an answer";
  } catch (const EOnlineRequest& failed) {
    EXPECT_EQ(failed.what(), kPath.toStdString() + ": stopped");
  }
  EXPECT_TRUE(test_support::WaitForUi([&] { return server.HangingClosedByClient() == 1; }));
}

// The player page's request ends on its own, with its reply or at its limits,
// while the server keeps the connection open.
TEST(OnlineRequest, FetchAndDropEndsAtTheReplysEndOrItsLimits) {
  const struct {
    const char* Name;
    TCannedReply Reply;
    std::chrono::milliseconds Timeout;
  } cases[] = {
      {"answer", AsIs(Ok("Content-Length: 6\r\n", "<html>"), true), 120s},
      {"hostile unannounced", AsIs(Ok("", kHostileBody), true), 120s},
      {"hostile chunked", AsIs(Ok(kChunkedField, Chunked(kHostileBody, 65536)), true), 120s},
      {"no answer", {.Hang = true}, 300ms},
  };
  const QString target = QStringLiteral("/requests/hplayer.php?videoID=1");
  for (const auto& c : cases) {
    TLocalHttpServer server;
    server.SetReply(target.toLatin1(), c.Reply);
    QObject owner;
    FetchAndDrop(owner, {QStringLiteral("127.0.0.1"), server.Port(), c.Timeout}, target);
    EXPECT_TRUE(test_support::WaitForUi([&] { return owner.children().isEmpty(); })) << c.Name;
    EXPECT_EQ(server.Requests().size(), 1u) << c.Name;
  }
}

TEST(OnlineRequest, HeadNamesTheHostAsTheAddressDoes) {
  const struct {
    TOnlineServer Server;
    const char* Host;
  } cases[] = {
      {{QStringLiteral("www.example.com"), 80}, "www.example.com"},
      {{QStringLiteral("::1"), 8080}, "[::1]:8080"},
  };
  for (const auto& c : cases) {
    const QByteArray expected = "GET /requests/hplayer.php?videoID=1 HTTP/1.1\r\nHost: " + QByteArray(c.Host) +
                                "\r\n"
                                "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n"
                                "Accept-Language: en,*\r\n"
                                "Accept-Encoding: identity\r\n"
                                "Connection: Keep-Alive\r\n\r\n";
    EXPECT_EQ(RequestHead(c.Server, "GET", QStringLiteral("/requests/hplayer.php?videoID=1")).toStdString(),
              expected.toStdString());
  }
}

}  // namespace
}  // namespace tarnwell::ui
