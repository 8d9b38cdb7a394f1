// How texts cross between the window (QString) and the job logic (8-bit
// strings): file paths as the file system's own bytes, and the texts the user
// types in the program's ANSI code page, which is how the PDF engine reads them.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tarnwell::ui {

// A path as the file system names it, and back.
[[nodiscard]] std::string PathBytes(const QString& path);
[[nodiscard]] std::vector<std::string> PathBytes(const QStringList& paths);
[[nodiscard]] QString PathText(const std::string& path);

// A typed text in the ANSI code page; characters the code page cannot hold
// become "?".
[[nodiscard]] std::string AnsiText(const QString& text);

}  // namespace tarnwell::ui
