#include "ui/online_requests.h"

#include "tarnwell/build_info.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace tarnwell::ui {

namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
// How often a waiting request looks at its stop request.
constexpr std::chrono::milliseconds kStopPoll{20};

std::string Describe(const QString& path, const std::string& problem) {
  return path.toStdString() + ": " + problem;
}

// Aborts `reply` once its body goes beyond the limit, whether the server announced
// the size or not; first sets *tooLarge, when given. Qt's network thread reads
// from the connection on its own until the abort reaches it: the reply's read
// buffer is bounded (one byte past the limit, so that a body beyond it shows as
// such), and a length announced beyond the limit ends the reply as its head
// arrives, before the body has time to pile up.
void AbortBeyondLimit(QNetworkReply* reply, bool* tooLarge) {
  reply->setReadBufferSize(kReplyLimit + 1);
  const auto abort = [reply, tooLarge] {
    if (tooLarge != nullptr) {
      *tooLarge = true;
    }
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, abort] {
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kReplyLimit) {
      abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [abort](qint64 received, qint64 total) {
    if (received > kReplyLimit || total > kReplyLimit) {
      abort();
    }
  });
}

}  // namespace

TOnlineServer TOnlineServer::Maker() { return {QString::fromLatin1(MakerWebHost), 80, std::chrono::seconds(15)}; }

QNetworkRequest MakeServerRequest(const TOnlineServer& server, const QString& pathAndQuery) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(server.Host);
  url.setPort(server.Port);
  const qsizetype query = pathAndQuery.indexOf(QLatin1Char('?'));
  url.setPath(pathAndQuery.left(query));
  if (query >= 0) {
    url.setQuery(pathAndQuery.mid(query + 1));
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
  // Left unset, these two would be filled from the user's locale and with
  // compressed encodings; a compressed body would also escape the size limit.
  request.setRawHeader("Accept-Language", "en,*");
  request.setRawHeader("Accept-Encoding", "identity");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  return request;
}

QByteArray PostForm(QNetworkAccessManager& network, const TOnlineServer& server, const QString& path,
                    const QByteArray& form, const std::function<bool()>& stopRequested) {
  QNetworkRequest request = MakeServerRequest(server, path);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
  const std::unique_ptr<QNetworkReply> reply(network.post(request, form));

  bool tooLarge = false;
  bool timedOut = false;
  bool stopped = false;
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  AbortBeyondLimit(reply.get(), &tooLarge);
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QTimer stopPoll;
  QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
    if (stopRequested()) {
      stopped = true;
      reply->abort();
    }
  });
  deadline.start(server.Timeout);
  stopPoll.start(kStopPoll);
  if (!reply->isFinished()) {
    loop.exec();
  }

  if (stopped) {
    throw EOnlineRequest(Describe(path, "stopped"));
  }
  if (timedOut) {
    throw EOnlineRequest(Describe(path, "no answer in time"));
  }
  if (tooLarge) {
    throw EOnlineRequest(Describe(path, "reply larger than its limit"));
  }
  // Only a complete 2xx reply is an answer; a body cut short counts as none.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool statusOk = status >= 200 && status <= 299;
  if (!statusOk || reply->error() != QNetworkReply::NoError) {
    const std::string problem = !statusOk && status != 0 ? "HTTP status " + std::to_string(status)
                                                         : reply->errorString().toStdString();
    throw EOnlineRequest(Describe(path, problem));
  }
  QByteArray body = reply->readAll();
  if (body.size() > kReplyLimit) {
    throw EOnlineRequest(Describe(path, "reply larger than its limit"));
  }
  return body;
}

void FetchAndDrop(QNetworkAccessManager& network, const TOnlineServer& server, const QString& pathAndQuery) {
  QNetworkReply* reply = network.get(MakeServerRequest(server, pathAndQuery));
  AbortBeyondLimit(reply, nullptr);
  QObject::connect(reply, &QIODevice::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
  QTimer::singleShot(server.Timeout, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace tarnwell::ui
