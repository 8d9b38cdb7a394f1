/*
 * Accepts connections on a loopback port, buffers each connection's bytes until a whole request
 * (head plus a Content-Length body) has arrived, records it, and answers with the canned reply set
 * for its target, or a 404. Accept gives each socket an entry in pending_ and wires its readyRead
 * to Read. The entry is erased when the socket is destroyed. Read builds the reply bytes and hands
 * them to Send, which writes them at once or one byte per timer tick, then closes unless KeepOpen
 * is set.
 */
#include "local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace tarnwell::test_support {

namespace {

QByteArray TargetOf(const QByteArray& request) {
  // The request line runs to the first CR LF, and its second space-separated word is the target,
  // so "GET /a?b HTTP/1.1" gives "/a?b". A line with fewer than two words gives an empty target.
  const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
  return requestLine.size() >= 2 ? requestLine[1] : QByteArray();
}

qsizetype ContentLength(const QByteArray& head) {
  for (const QByteArray& line : head.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.toLower().startsWith("content-length:")) {
      // The match ignores case, and 15 is the length of "content-length:", so "Content-Length: 42"
      // yields 42. A missing or unreadable value counts as 0, so the request ends with its head.
      return trimmed.mid(15).trimmed().toLongLong();
    }
  }
  return 0;
}

}  // namespace

TLocalHttpServer::TLocalHttpServer() {
  if (!server_.listen(QHostAddress::LocalHost, 0)) {
    throw std::runtime_error("the test's HTTP server cannot listen on 127.0.0.1");
  }
  connect(&server_, &QTcpServer::newConnection, this, &TLocalHttpServer::Accept);
}

TLocalHttpServer::~TLocalHttpServer() {
  server_.close();
  // The connections go while this object is whole, so their handlers find it so.
  qDeleteAll(findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
}

void TLocalHttpServer::SetReply(const QByteArray& pathAndQuery, const TCannedReply& reply) {
  replies_[pathAndQuery] = reply;
}

std::vector<QByteArray> TLocalHttpServer::Targets() const {
  std::vector<QByteArray> targets;
  for (const QByteArray& request : requests_) {
    targets.push_back(TargetOf(request));
  }
  return targets;
}

void TLocalHttpServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    // Creates the empty buffer up front.
    pending_[socket];
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Dropping the buffer on destruction keeps pending_ free of deleted sockets.
    connect(socket, &QObject::destroyed, this, [this, socket] { pending_.erase(socket); });
  }
}

void TLocalHttpServer::Read(QTcpSocket* socket) {
  QByteArray& buffer = pending_[socket];
  buffer += socket->readAll();
  const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) {
    return;
  }
  // A head ending at offset 100 with Content-Length 5 needs 100 + 4 + 5 = 109 bytes before the
  // request counts as whole. Until then Read returns and waits for the next readyRead.
  const qsizetype total = headEnd + 4 + ContentLength(buffer.left(headEnd));
  if (buffer.size() < total) {
    return;
  }
  const QByteArray request = buffer.left(total);
  // Only the consumed bytes are removed, so bytes of a following request stay buffered.
  buffer.remove(0, total);
  requests_.push_back(request);

  const auto found = replies_.find(TargetOf(request));
  const TCannedReply reply = found != replies_.end() ? found->second : TCannedReply{404, "not here"};
  if (reply.Hang) {
    // Nothing is written and the connection stays open. Only the client's disconnect is counted,
    // for HangingClosedByClient.
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++hangingClosed_; });
    return;
  }
  QByteArray answer;
  if (reply.Raw) {
    answer = *reply.Raw;
  } else {
    answer = "HTTP/1.1 " + QByteArray::number(reply.Status) + " Canned\r\n";
    if (reply.AnnounceLength) {
      answer += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n";
    }
    answer += "Content-Type: text/html\r\nConnection: close\r\n\r\n" + reply.Body;
  }
  Send(socket, answer, reply);
}

void TLocalHttpServer::Send(QTcpSocket* socket, const QByteArray& answer, const TCannedReply& reply) {
  if (reply.Drip.count() == 0) {
    socket->write(answer);
    if (!reply.KeepOpen) {
      socket->disconnectFromHost();
    }
    return;
  }
  // The timer belongs to the connection and goes with it.
  auto* drip = new QTimer(socket);
  const bool keepOpen = reply.KeepOpen;
  // The lambda is mutable so its own sent counter advances by one per tick and survives between
  // ticks.
  connect(drip, &QTimer::timeout, socket, [socket, drip, answer, keepOpen, sent = qsizetype{0}]() mutable {
    if (sent < answer.size()) {
      socket->write(answer.constData() + sent++, 1);
      return;
    }
    drip->stop();
    if (!keepOpen) {
      socket->disconnectFromHost();
    }
  });
  drip->start(reply.Drip);
}

}  // namespace tarnwell::test_support
