// A small HTTP server on 127.0.0.1 for the tests of the program's requests to the
// maker's web server. It listens on a free port for as long as it lives, records
// every request it receives byte for byte, and answers each path with a canned
// reply. It runs on the thread that made it, so the test must keep that thread's
// events flowing (QTRY_*, QSignalSpy::wait) while a request is under way.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

class QTcpSocket;

namespace tarnwell::test_support {

struct TCannedReply {
  int Status = 200;
  QByteArray Body{};
  // Keep the connection open and never answer.
  bool Hang = false;
  // Announce the body's length; otherwise the body ends when the connection does.
  bool AnnounceLength = true;
  // The reply's bytes as they stand, head included, in place of the ones made of
  // the fields above (for replies framed otherwise, or not framed at all).
  std::optional<QByteArray> Raw = std::nullopt;
  // Send the reply a byte at a time, one every Drip; at once when zero.
  std::chrono::milliseconds Drip{0};
  // Leave the connection open once the reply is sent, as a server that keeps it
  // alive for a further request does.
  bool KeepOpen = false;
};

class TLocalHttpServer : public QObject {
  Q_OBJECT

 public:
  // Listens on 127.0.0.1. Throws std::runtime_error when it cannot.
  TLocalHttpServer();
  ~TLocalHttpServer() override;

  [[nodiscard]] quint16 Port() const { return server_.serverPort(); }

  // The reply to requests for `pathAndQuery`; paths without one get 404.
  void SetReply(const QByteArray& pathAndQuery, const TCannedReply& reply);

  // The complete requests received (head and body), in the order they arrived.
  [[nodiscard]] const std::vector<QByteArray>& Requests() const { return requests_; }
  // The request target ("/path?query") of each request, in the same order.
  [[nodiscard]] std::vector<QByteArray> Targets() const;
  // How many connections left hanging were closed by the client.
  [[nodiscard]] int HangingClosedByClient() const { return hangingClosed_; }

 private:
  void Accept();
  void Read(QTcpSocket* socket);
  // Sends `answer` as `reply` says, then closes the connection unless it is kept.
  static void Send(QTcpSocket* socket, const QByteArray& answer, const TCannedReply& reply);

  QTcpServer server_;
  std::map<QByteArray, TCannedReply> replies_;
  std::map<QTcpSocket*, QByteArray> pending_;
  std::vector<QByteArray> requests_;
  int hangingClosed_ = 0;
};

}  // namespace tarnwell::test_support
