#include "ui/check_for_new_version_process.h"

#include "ui/online_requests.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tarnwell::ui {

namespace {

const QString kTutorialPath = QStringLiteral("/requests/getytvideoid.php");
const QString kVersionPath = QStringLiteral("/requests/checkversionid.php");
const QByteArray kProductForm = QByteArrayLiteral("product_id=7");
const QByteArray kNoAnswer = QByteArrayLiteral("false");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void ThrowNotAVersion(const std::string& text) {
  throw EVersionText("'" + text + "' is not a version number");
}

// Adds one unit in the last place of a string of decimal digits ("199" -> "200",
// "99" -> "100").
std::string Increment(std::string digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return digits;
    }
    *it = '0';
  }
  return "1" + digits;
}

}  // namespace

float ParseVersion(const QByteArray& text) {
  const std::string s = text.toStdString();
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && s[begin] == ' ') {
    ++begin;
  }
  while (end > begin && s[end - 1] == ' ') {
    --end;
  }
  // sign? digits* ("." digits*)? with at least one digit, then (E sign? digits+)?
  std::size_t i = begin;
  if (i < end && (s[i] == '+' || s[i] == '-')) {
    ++i;
  }
  std::size_t digits = 0;
  for (; i < end && IsDigit(s[i]); ++i) {
    ++digits;
  }
  if (i < end && s[i] == '.') {
    for (++i; i < end && IsDigit(s[i]); ++i) {
      ++digits;
    }
  }
  if (digits == 0) {
    ThrowNotAVersion(s);
  }
  if (i < end && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
      ++i;
    }
    std::size_t exponentDigits = 0;
    for (; i < end && IsDigit(s[i]); ++i) {
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      ThrowNotAVersion(s);
    }
  }
  if (i != end) {
    ThrowNotAVersion(s);
  }
  // from_chars reads no "+" and never looks at the locale.
  const std::size_t numberStart = s[begin] == '+' ? begin + 1 : begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(s.data() + numberStart, s.data() + end, value);
  if (error != std::errc() || stop != s.data() + end) {
    ThrowNotAVersion(s);
  }
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single)) {
    ThrowNotAVersion(s);
  }
  return single;
}

QString FormatVersion(float version) {
  // The exact decimal value (a float needs far fewer than 40 decimals for the
  // digits that decide the rounding), rounded to two decimals by hand: printf
  // would round an exact tie such as 1.125 to even.
  char buffer[128];
  const double value = std::fabs(static_cast<double>(version));
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 40);
  const std::string exact(buffer, written.ptr);
  const std::size_t point = exact.find('.');
  std::string hundredths = exact.substr(0, point) + exact.substr(point + 1, 2);
  if (exact[point + 3] >= '5') {
    hundredths = Increment(hundredths);
  }
  std::string whole = hundredths.substr(0, hundredths.size() - 2);
  const std::string decimals = hundredths.substr(hundredths.size() - 2);
  whole.erase(0, whole.find_first_not_of('0'));
  const bool zero = whole.empty() && decimals == "00";
  const std::string sign = std::signbit(version) && !zero ? "-" : "";
  return QString::fromStdString(sign + whole + "." + decimals);
}

QString UpgradeQuestion(float remoteVersion) {
  return QStringLiteral("A newer Tarnwell is available!\r\nVersion number: ") + FormatVersion(remoteVersion) +
         QStringLiteral("\r\n\r\nWould you like to upgrade now?");
}

TCheckForNewVersionProcess::TCheckForNewVersionProcess(TOnlineServer server, QString productVersion)
    : server_(std::move(server)), productVersion_(std::move(productVersion)) {}

void TCheckForNewVersionProcess::Work() {
  const auto stopRequested = [this] { return isInterruptionRequested(); };

  try {
    const QByteArray reply = PostForm(server_, kTutorialPath, kProductForm, stopRequested);
    if (reply != kNoAnswer && !isInterruptionRequested()) {
      emit TutorialFound();
    }
  } catch (const std::exception&) {
    // No tutorial is shown; the version check still runs.
  }
  if (isInterruptionRequested()) {
    return;  // the window is closing: no further request
  }

  try {
    const QByteArray reply = PostForm(server_, kVersionPath, kProductForm, stopRequested);
    if (reply != kNoAnswer) {
      const float local = ParseVersion(productVersion_.toLatin1());
      const float remote = ParseVersion(reply);
      if (local < remote && !isInterruptionRequested()) {
        emit NewerVersionFound(UpgradeQuestion(remote));
      }
    }
  } catch (const std::exception&) {
    // No question.
  }
}

}  // namespace tarnwell::ui
