/*
 * Converts between QString and 8-bit strings: paths go through Qt's local file-name encoding in
 * both directions, and typed text goes from its UTF-16 units into the ANSI code page.
 */
#include "ui/text_encoding.h"

#include "platform/codepage.h"

#include <QFile>

namespace tarnwell::ui {

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::vector<std::string> PathBytes(const QStringList& paths) {
  std::vector<std::string> bytes;
  bytes.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths) {
    bytes.push_back(PathBytes(path));
  }
  return bytes;
}

QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string AnsiText(const QString& text) {
  // The UTF-16 units are passed on unchanged; size() counts units, so a surrogate pair arrives as
  // two.
  return platform::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<std::size_t>(text.size())),
                             platform::AnsiCodePage());
}

}  // namespace tarnwell::ui
