// Reading the values an installer leaves for the program: its version, its web
// page and whether it may go online.
//
// The values live in the product's settings file, Velmora/<product>.conf, an INI
// file. The program's own file comes first: <folder of the executable>/../etc/xdg/
// Velmora/<product>.conf, which a build tree (build/etc/xdg) and an install under a
// prefix such as /usr/local (/usr/local/etc/xdg) carry. Then come the system's
// configuration folders, $XDG_CONFIG_DIRS (/etc/xdg when unset), where a package
// installed under /usr puts it. Each value is taken from the first file that holds
// it. Nothing is ever written.
//
// The functions never throw: a missing file or value, a value that is not a
// single text (a list, a byte array) and an unreadable file all read as missing.
// They need a QCoreApplication (for the executable's folder).
#pragma once

#include <QString>

namespace tarnwell::ui {

// The organisation under whose folder the settings file lies.
inline constexpr const char* kSettingsOrganization = "Velmora";

// The program's own settings file for `product`, beside its executable (it may
// not exist).
[[nodiscard]] QString OwnSettingsFile(const QString& product);

// The Version value, or empty when it is missing.
[[nodiscard]] QString ReadVersionSetting(const QString& product);
// The Website value, or empty when it is missing.
[[nodiscard]] QString ReadWebsiteSetting(const QString& product);
// The CheckOnline value: false when it reads "false", "0", "no" or "off" (any
// letter case); true otherwise, including when it is missing.
[[nodiscard]] bool ReadCheckOnlineSetting(const QString& product);

}  // namespace tarnwell::ui
