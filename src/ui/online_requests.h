// The program's requests to the maker's web server: the two form posts of the
// update check and the player page fetched at start.
//
// Every request is plain HTTP/1.1 to the server's host and port, with the
// program's user agent, on a connection of its own that the request closes when it
// ends. Limits that keep a slow or hostile server from holding the program:
// a request gives up after the server's time-out (connecting included), a reply
// body beyond kReplyLimit bytes is an error, a reply head beyond kReplyHeadLimit
// too, redirects are not followed, and only a complete 2xx reply counts as an
// answer. The limits bound memory as well as what is kept: a request never holds
// more than its reply's limits and a small read buffer, whatever the server
// sends and however fast; once that buffer is full the connection is not read
// until it has been taken, and the server waits.
#pragma once

#include "ui/online_server.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

class QObject;

namespace tarnwell::ui {

inline constexpr qint64 kReplyLimit = 64 * 1024;
// The status line and header fields of a reply together (and the trailer fields
// of a chunked one).
inline constexpr qint64 kReplyHeadLimit = 16 * 1024;

// A request that brought no answer: the network failed, the server answered with
// an error status or with something that is not an HTTP reply, took too long,
// sent too much, ended the reply early, or the wait was cut short. The message
// names the path and the problem ("/path: reply larger than its limit").
class EOnlineRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The head of a request for `pathAndQuery` on the server: the request line and
// the header fields in the order they are sent, ending in the empty line. The
// values are fixed (the user agent, an English Accept-Language, no compressed
// encodings), so the bytes sent do not depend on the user's locale. With a
// `contentType`, the head announces a body of `contentLength` bytes.
[[nodiscard]] QByteArray RequestHead(const TOnlineServer& server, const QByteArray& method,
                                     const QString& pathAndQuery, const QByteArray& contentType = {},
                                     qint64 contentLength = 0);

// POSTs `form` (already URL-encoded) to `path` as a form and waits, in a local
// event loop of the calling thread, for the reply body. `stopRequested` is polled
// while waiting; when it says true the request ends at once. Throws
// EOnlineRequest on any failure.
[[nodiscard]] QByteArray PostForm(const TOnlineServer& server, const QString& path, const QByteArray& form,
                                  const std::function<bool()>& stopRequested);

// Starts a GET of `pathAndQuery` whose reply is read and dropped as it comes, under
// the same limits; nothing is reported. The request belongs to `owner` (on the
// calling thread, which must run an event loop) and goes with it, so a request
// still pending when `owner` is destroyed ends then.
void FetchAndDrop(QObject& owner, const TOnlineServer& server, const QString& pathAndQuery);

}  // namespace tarnwell::ui
