#include "ui/online_requests.h"

#include "tarnwell/build_info.h"

#include <QEventLoop>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwell::ui {

namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
// How often a waiting request looks at its stop request.
constexpr std::chrono::milliseconds kStopPoll{20};
// What a connection holds that has not been taken yet. Once it is full the socket
// is not read any more until it has been, so what the server sends beyond it waits
// in the system's buffers and then at the server (TCP's flow control), never in
// ours.
constexpr qint64 kReadBuffer = 16 * 1024;

const std::string kTooLarge = "reply larger than its limit";
const std::string kHeadTooLarge = "reply head larger than its limit";
const std::string kNotHttp = "not an HTTP reply";
const std::string kBadHead = "malformed reply head";
const std::string kBadChunk = "malformed chunked body";
const std::string kCutShort = "reply cut short";

std::string Describe(const QString& path, const std::string& problem) {
  return path.toStdString() + ": " + problem;
}

// A reply that is no answer; the message is the problem in a few words.
class EReplyProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(x) == Lower(y);
         });
}

// The elements of a comma-separated field value, trimmed, empty ones left out.
std::vector<std::string_view> Elements(std::string_view value) {
  std::vector<std::string_view> elements;
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    const std::string_view element = Trimmed(value.substr(0, comma));
    if (!element.empty()) {
      elements.push_back(element);
    }
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  return elements;
}

// A Content-Length value: decimal digits only. Anything beyond the limit counts
// as the limit and one, however long the number.
qint64 ContentLength(std::string_view digits) {
  if (digits.empty()) {
    throw EReplyProblem(kBadHead);
  }
  qint64 value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) {
      throw EReplyProblem(kBadHead);
    }
    value = std::min<qint64>(value * 10 + (c - '0'), kReplyLimit + 1);
  }
  return value;
}

int HexValue(char c) {
  if (IsDigit(c)) {
    return c - '0';
  }
  const char lower = Lower(c);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads one HTTP/1.1 reply from the bytes of its connection as they arrive, in
// pieces of any size: the status line and header fields (interim 1xx heads are
// passed over), then the body by Content-Length, by chunked transfer coding, or
// until the connection ends. It holds at most a head's limit of head bytes and, if
// it keeps the body, the body's limit; a reply that would need more is no answer
// as soon as that shows.
class TReplyReader {
 public:
  explicit TReplyReader(bool keepBody) : keepBody_(keepBody) {}

  // Takes the next bytes of the connection; bytes after a complete reply are
  // ignored. Throws EReplyProblem when they make the reply no answer.
  void Take(std::string_view bytes) {
    while (!bytes.empty() && state_ != TState::Complete) {
      switch (state_) {
        case TState::Head:
        case TState::Trailer: {
          const bool whole = TakeLine(bytes, kReplyHeadLimit - headBytes_, kHeadTooLarge);
          if (state_ == TState::Head && status_ == 0) {
            StatusLineBegins();
          }
          if (whole) {
            headBytes_ += static_cast<qint64>(line_.size());
            state_ == TState::Head ? HeadLine(Line()) : TrailerLine(Line());
            line_.clear();
          }
          break;
        }
        case TState::ChunkSize:
        case TState::ChunkEnd:
          if (TakeLine(bytes, kReplyHeadLimit, kBadChunk)) {
            state_ == TState::ChunkSize ? ChunkSizeLine(Line()) : ChunkEndLine(Line());
            line_.clear();
          }
          break;
        case TState::SizedBody:
        case TState::ChunkData: {
          const auto taken = static_cast<std::size_t>(std::min<qint64>(remaining_, bytes.size()));
          AddToBody(bytes.substr(0, taken));
          bytes.remove_prefix(taken);
          remaining_ -= static_cast<qint64>(taken);
          if (remaining_ == 0) {
            state_ = state_ == TState::SizedBody ? TState::Complete : TState::ChunkEnd;
          }
          break;
        }
        case TState::BodyToClose:
          AddToBody(bytes);
          bytes = {};
          break;
        case TState::Complete:
          break;
      }
    }
  }

  // The connection has ended. Throws EReplyProblem unless that completes the reply.
  void End() {
    if (state_ == TState::BodyToClose) {
      state_ = TState::Complete;
    }
    if (state_ == TState::Complete) {
      return;
    }
    const bool nothing = state_ == TState::Head && status_ == 0 && headBytes_ == 0 && line_.empty();
    throw EReplyProblem(nothing ? "connection closed without a reply" : kCutShort);
  }

  [[nodiscard]] bool Complete() const { return state_ == TState::Complete; }

  // The body of a complete reply (empty unless the body is kept).
  [[nodiscard]] QByteArray TakeBody() { return std::exchange(body_, QByteArray()); }

 private:
  static constexpr std::string_view kVersion = "HTTP/1.";

  enum class TState { Head, SizedBody, ChunkSize, ChunkData, ChunkEnd, Trailer, BodyToClose, Complete };

  // Moves bytes up to and including the next line feed from `bytes` into line_;
  // true once the line is whole. A line that would pass `limit` bytes is `problem`.
  bool TakeLine(std::string_view& bytes, qint64 limit, const std::string& problem) {
    const std::size_t feed = bytes.find('\n');
    const std::size_t taken = feed == std::string_view::npos ? bytes.size() : feed + 1;
    if (static_cast<qint64>(line_.size() + taken) > limit) {
      throw EReplyProblem(problem);
    }
    line_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    return feed != std::string_view::npos;
  }

  // The whole line without its line end (CR LF, or a bare LF).
  [[nodiscard]] std::string_view Line() const {
    std::string_view line(line_);
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    return line;
  }

  void HeadLine(std::string_view line) {
    if (status_ == 0) {
      status_ = StatusOf(line);
    } else if (!line.empty() && IsBlank(line.front())) {
      // A field value folded onto a further line continues the field before it.
      if (fields_.empty()) {
        throw EReplyProblem(kBadHead);
      }
      fields_.back().append(" ").append(Trimmed(line));
    } else if (!line.empty()) {
      fields_.emplace_back(line);
    } else {
      HeadEnded();
    }
  }

  // Bytes that cannot begin a status line show at once that no HTTP reply comes.
  void StatusLineBegins() const {
    const std::size_t compared = std::min(line_.size(), kVersion.size());
    if (std::string_view(line_).substr(0, compared) != kVersion.substr(0, compared)) {
      throw EReplyProblem(kNotHttp);
    }
  }

  // "HTTP/1.x NNN reason" (the reason may be missing): the status code.
  static int StatusOf(std::string_view line) {
    if (line.size() < 12 || line.substr(0, kVersion.size()) != kVersion || !IsDigit(line[7]) || line[8] != ' ' ||
        !IsDigit(line[9]) || !IsDigit(line[10]) || !IsDigit(line[11]) || (line.size() > 12 && line[12] != ' ')) {
      throw EReplyProblem(kNotHttp);
    }
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
  }

  // Decides how the body is framed once the head is complete.
  void HeadEnded() {
    const int status = std::exchange(status_, 0);
    std::vector<std::string> fields = std::exchange(fields_, {});
    if (status >= 100 && status <= 199 && status != 101) {
      return;  // an interim reply: the real one follows
    }
    // Only a 2xx reply is an answer, whatever its body; it is not read.
    if (status < 200 || status > 299) {
      throw EReplyProblem("HTTP status " + std::to_string(status));
    }
    if (status == 204) {
      state_ = TState::Complete;  // no body, whatever the head says
      return;
    }
    bool chunked = false;
    bool coded = false;
    std::optional<qint64> length;
    for (const std::string& field : fields) {
      const std::size_t colon = field.find(':');
      const std::string_view name = std::string_view(field).substr(0, colon);
      if (colon == std::string::npos || name.empty() || std::any_of(name.begin(), name.end(), IsBlank)) {
        throw EReplyProblem(kBadHead);
      }
      const std::string_view value = Trimmed(std::string_view(field).substr(colon + 1));
      if (EqualsIgnoringCase(name, "transfer-encoding")) {
        // The last coding applied decides: chunked is read as such, any other
        // leaves the body to end with the connection.
        for (const std::string_view coding : Elements(value)) {
          coded = true;
          chunked = EqualsIgnoringCase(coding, "chunked");
        }
      } else if (EqualsIgnoringCase(name, "content-length")) {
        for (const std::string_view element : Elements(value)) {
          const qint64 announced = ContentLength(element);
          if (length && *length != announced) {
            throw EReplyProblem(kBadHead);  // two different lengths
          }
          length = announced;
        }
      }
    }
    if (coded) {
      state_ = chunked ? TState::ChunkSize : TState::BodyToClose;
    } else if (length) {
      if (*length > kReplyLimit) {
        throw EReplyProblem(kTooLarge);
      }
      remaining_ = *length;
      state_ = remaining_ == 0 ? TState::Complete : TState::SizedBody;
    } else {
      state_ = TState::BodyToClose;
    }
  }

  // A chunk's size in hexadecimal digits, then optional extensions (ignored).
  void ChunkSizeLine(std::string_view line) {
    qint64 size = 0;
    std::size_t digits = 0;
    for (; digits < line.size() && HexValue(line[digits]) >= 0; ++digits) {
      size = size * 16 + HexValue(line[digits]);
      if (bodySize_ + size > kReplyLimit) {
        throw EReplyProblem(kTooLarge);
      }
    }
    const std::string_view rest = Trimmed(line.substr(digits));
    if (digits == 0 || (!rest.empty() && rest.front() != ';')) {
      throw EReplyProblem(kBadChunk);
    }
    remaining_ = size;
    state_ = size == 0 ? TState::Trailer : TState::ChunkData;
  }

  // The line end after a chunk's data.
  void ChunkEndLine(std::string_view line) {
    if (!line.empty()) {
      throw EReplyProblem(kBadChunk);
    }
    state_ = TState::ChunkSize;
  }

  // Trailer fields are passed over; an empty line ends the reply.
  void TrailerLine(std::string_view line) {
    if (line.empty()) {
      state_ = TState::Complete;
    }
  }

  void AddToBody(std::string_view bytes) {
    bodySize_ += static_cast<qint64>(bytes.size());
    if (bodySize_ > kReplyLimit) {
      throw EReplyProblem(kTooLarge);
    }
    if (keepBody_) {
      body_.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
  }

  const bool keepBody_;
  TState state_ = TState::Head;
  std::string line_;      // the line being read, line end included once whole
  qint64 headBytes_ = 0;  // of every head read and the trailer
  int status_ = 0;        // of the head being read; 0 before its status line
  std::vector<std::string> fields_;  // of the head being read, folded lines joined
  qint64 remaining_ = 0;             // of the sized body or of the chunk being read
  qint64 bodySize_ = 0;
  QByteArray body_;
};

// One request on a connection of its own, from connecting to the end of the
// reply. It ends once: with the reply complete or with the problem that ended it;
// the connection is then closed and the end is reported.
class TExchange final : public QObject {
 public:
  TExchange(const TOnlineServer& server, QByteArray request, bool keepBody, QObject* parent = nullptr)
      : QObject(parent), host_(server.Host), port_(server.Port), request_(std::move(request)), reader_(keepBody) {
    socket_.setReadBufferSize(kReadBuffer);
    connect(&socket_, &QTcpSocket::connected, this, [this] { socket_.write(request_); });
    connect(&socket_, &QTcpSocket::readyRead, this, &TExchange::Read);
    connect(&socket_, &QTcpSocket::disconnected, this, &TExchange::ConnectionEnded);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
      if (error == QAbstractSocket::RemoteHostClosedError) {
        ConnectionEnded();  // what the server sent before it closed is still to be read
      } else {
        End(socket_.errorString().toStdString());
      }
    });
  }

  // The socket closes its connection as it goes, and says so: not to this
  // exchange, whose other members are gone by then.
  ~TExchange() override { socket_.disconnect(this); }

  // Connects and sends the request; `onEnd` runs when the exchange has ended
  // (within this call if it cannot even begin).
  void Start(std::function<void()> onEnd) {
    onEnd_ = std::move(onEnd);
    socket_.connectToHost(host_, port_);
  }

  // Ends the exchange with `problem`, unless it has ended already.
  void Fail(const std::string& problem) { End(problem); }

  [[nodiscard]] bool Ended() const { return ended_; }
  // What ended the exchange; nothing when the reply is complete.
  [[nodiscard]] const std::optional<std::string>& Problem() const { return problem_; }
  [[nodiscard]] QByteArray TakeBody() { return reader_.TakeBody(); }

 private:
  void Read() {
    while (!ended_ && socket_.bytesAvailable() > 0) {
      const QByteArray bytes = socket_.read(kReadBuffer);
      try {
        reader_.Take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      } catch (const EReplyProblem& problem) {
        End(problem.what());
        return;
      }
      if (reader_.Complete()) {
        End(std::nullopt);
      }
    }
  }

  void ConnectionEnded() {
    Read();
    if (ended_) {
      return;
    }
    try {
      reader_.End();
      End(std::nullopt);
    } catch (const EReplyProblem& problem) {
      End(problem.what());
    }
  }

  void End(std::optional<std::string> problem) {
    if (ended_) {
      return;
    }
    ended_ = true;
    problem_ = std::move(problem);
    // Nothing of the connection reaches this exchange any more, its closing
    // included.
    socket_.disconnect(this);
    socket_.abort();
    if (onEnd_) {
      onEnd_();
    }
  }

  const QString host_;
  const quint16 port_;
  const QByteArray request_;
  QTcpSocket socket_;
  TReplyReader reader_;
  std::function<void()> onEnd_;
  bool ended_ = false;
  std::optional<std::string> problem_;
};

}  // namespace

TOnlineServer TOnlineServer::Maker() { return {QString::fromLatin1(MakerWebHost), 80, std::chrono::seconds(15)}; }

QByteArray RequestHead(const TOnlineServer& server, const QByteArray& method, const QString& pathAndQuery,
                       const QByteArray& contentType, qint64 contentLength) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(server.Host);
  const qsizetype query = pathAndQuery.indexOf(QLatin1Char('?'));
  url.setPath(pathAndQuery.left(query));
  if (query >= 0) {
    url.setQuery(pathAndQuery.mid(query + 1));
  }
  QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  if (target.isEmpty()) {
    target = "/";
  }
  // The host as the address names it (IPv6 addresses in brackets, names in their
  // ASCII form), with the port unless it is HTTP's own.
  if (server.Port != 80) {
    url.setPort(server.Port);
  }
  const QByteArray host = url.authority(QUrl::FullyEncoded).toLatin1();

  QByteArray head = method + ' ' + target + " HTTP/1.1\r\n";
  head += "Host: " + host + "\r\n";
  head += QByteArray("User-Agent: ") + kUserAgent + "\r\n";
  head += "Accept-Language: en,*\r\n";
  // A compressed body would also escape the size limit.
  head += "Accept-Encoding: identity\r\n";
  if (!contentType.isEmpty()) {
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
  }
  // As browsers send it; the request closes its connection itself once the reply
  // has been read.
  head += "Connection: Keep-Alive\r\n\r\n";
  return head;
}

QByteArray PostForm(const TOnlineServer& server, const QString& path, const QByteArray& form,
                    const std::function<bool()>& stopRequested) {
  TExchange exchange(server,
                     RequestHead(server, "POST", path, "application/x-www-form-urlencoded", form.size()) + form,
                     /*keepBody=*/true);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { exchange.Fail("no answer in time"); });
  QTimer stopPoll;
  QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
    if (stopRequested()) {
      exchange.Fail("stopped");
    }
  });
  deadline.start(server.Timeout);
  stopPoll.start(kStopPoll);
  exchange.Start([&loop] { loop.quit(); });
  if (!exchange.Ended()) {
    loop.exec();
  }
  if (exchange.Problem()) {
    throw EOnlineRequest(Describe(path, *exchange.Problem()));
  }
  return exchange.TakeBody();
}

void FetchAndDrop(QObject& owner, const TOnlineServer& server, const QString& pathAndQuery) {
  auto* exchange = new TExchange(server, RequestHead(server, "GET", pathAndQuery), /*keepBody=*/false, &owner);
  QTimer::singleShot(server.Timeout, exchange, [exchange] { exchange->Fail("no answer in time"); });
  exchange->Start([exchange] { exchange->deleteLater(); });
}

}  // namespace tarnwell::ui
