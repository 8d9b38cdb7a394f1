// The update check: once per start, in the background, asks the maker's web server
// whether a video tutorial exists for Tarnwell and which version is current. A
// tutorial shows the Tutorial button and Help > Video tutorial; a higher version
// asks the user whether to upgrade. Nothing about the network is ever reported.
//
// The window creates the job, tracks it, and starts it; the job frees itself when
// its body has ended (see TJobThread). What it finds it says through its two
// signals, which reach the window on the UI thread, and nothing once it has been
// asked to stop: the window stops and waits for it before it goes, which aborts a
// pending request at once.
#pragma once

#include "ui/job_thread.h"
#include "ui/online_server.h"

#include <QString>

#include <stdexcept>

namespace tarnwell::ui {

class TCheckForNewVersionProcess final : public TJobThread {
  Q_OBJECT

 public:
  // Asks `server`; `productVersion` is the installed version, final by now.
  TCheckForNewVersionProcess(TOnlineServer server, QString productVersion);

 signals:
  // The server has a tutorial for the product.
  void TutorialFound();
  // The server's version is higher than the installed one; `question` asks the
  // user whether to upgrade (UpgradeQuestion()).
  void NewerVersionFound(const QString& question);

 protected:
  void Work() override;

 private:
  const TOnlineServer server_;
  const QString productVersion_;
};

// A version text that is not a plain decimal number.
class EVersionText : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Reads a version as the update check compares it: a plain decimal number with "."
// as separator whatever the locale, optionally signed, optionally with an exponent
// (E or e), with blanks allowed before and after; turned into single precision.
// Throws EVersionText for any other text (a comma, a second dot, a line break, an
// empty text, a value beyond single precision's range).
[[nodiscard]] float ParseVersion(const QByteArray& text);

// A version as the upgrade question shows it: exactly two decimals, rounded half
// away from zero, digits before the "." only as needed (0.5 reads ".50"), and "."
// as separator whatever the locale.
[[nodiscard]] QString FormatVersion(float version);

// The upgrade question for a remote version.
[[nodiscard]] QString UpgradeQuestion(float remoteVersion);

}  // namespace tarnwell::ui
