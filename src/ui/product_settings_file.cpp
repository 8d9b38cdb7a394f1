/*
 * Answers each product value by looking first in the program's own settings file and then in the
 * system-scope settings, all through ReadValue. ReadText narrows that result to a single string,
 * and the three public readers only pick the key and, for CheckOnline, interpret the text. Nothing
 * is cached, so each call opens the settings again.
 */
#include "ui/product_settings_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace tarnwell::ui {

namespace {

const QString kOrganization = QString::fromLatin1(kSettingsOrganization);

// The value of `name` from the first settings file that holds it; an invalid
// value when none does.
QVariant ReadValue(const QString& product, const QString& name) {
  const QString own = OwnSettingsFile(product);
  if (QFileInfo::exists(own)) {
    const QSettings settings(own, QSettings::NativeFormat);
    // contains() decides, not a non-empty value: a key present in the own file hides the system's
    // value even when it is empty.
    if (settings.contains(name)) {
      return settings.value(name);
    }
  }
  // System scope reads Velmora/<product>.conf (then Velmora.conf) in each folder
  // of $XDG_CONFIG_DIRS.
  const QSettings system(QSettings::NativeFormat, QSettings::SystemScope, kOrganization, product);
  return system.value(name);
}

QString ReadText(const QString& product, const QString& name) {
  const QVariant value = ReadValue(product, name);
  // An INI value with an unquoted comma, such as a, b, reads as a string list and so gives empty
  // text here.
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

QString OwnSettingsFile(const QString& product) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../etc/xdg/") + kOrganization +
         QLatin1Char('/') + product + QStringLiteral(".conf");
}

QString ReadVersionSetting(const QString& product) { return ReadText(product, QStringLiteral("Version")); }

QString ReadWebsiteSetting(const QString& product) { return ReadText(product, QStringLiteral("Website")); }

bool ReadCheckOnlineSetting(const QString& product) {
  // Trimming and lowering first means " Off " reads as off and gives false; "yes", "2" or a
  // missing value give true.
  const QString value = ReadText(product, QStringLiteral("CheckOnline")).trimmed().toLower();
  return !(value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no") ||
           value == QLatin1String("off"));
}

}  // namespace tarnwell::ui
