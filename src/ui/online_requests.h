// The program's requests to the maker's web server: the two form posts of the
// update check and the player page fetched at start.
//
// Every request is plain HTTP to the server's host and port, with the program's
// user agent. Limits that keep a slow or hostile server from holding the program:
// a request gives up after the server's time-out (15 seconds), a reply body beyond
// kReplyLimit bytes is an error (one that announces a longer body ends as its head
// arrives, and a reply buffers no more than the limit), redirects are not
// followed, and only a 2xx status counts as an answer.
#pragma once

#include "ui/online_server.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

class QNetworkAccessManager;
class QNetworkRequest;

namespace tarnwell::ui {

inline constexpr qint64 kReplyLimit = 64 * 1024;

// A request that brought no answer: the network failed, the server answered with
// an error status, took too long, sent too much, or the wait was cut short. The
// message names the path and the problem.
class EOnlineRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request for `pathAndQuery` on the server, with the program's user agent and
// fixed header values (so the bytes sent do not depend on the user's locale).
[[nodiscard]] QNetworkRequest MakeServerRequest(const TOnlineServer& server, const QString& pathAndQuery);

// POSTs `form` (already URL-encoded) to `path` as a form and waits, in a local
// event loop of the calling thread, for the reply body. `stopRequested` is polled
// while waiting; when it says true the request is aborted. Throws EOnlineRequest
// on any failure. `network` must belong to the calling thread.
[[nodiscard]] QByteArray PostForm(QNetworkAccessManager& network, const TOnlineServer& server, const QString& path,
                                  const QByteArray& form, const std::function<bool()>& stopRequested);

// Starts a GET of `pathAndQuery` whose reply is read and dropped as it comes, under
// the same limits; nothing is reported. The reply belongs to `network` and goes
// with it, so a request still pending when `network` is destroyed is aborted.
void FetchAndDrop(QNetworkAccessManager& network, const TOnlineServer& server, const QString& pathAndQuery);

}  // namespace tarnwell::ui
