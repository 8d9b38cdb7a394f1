#include "ui/remembered_settings.h"

#include "ui/product_settings_file.h"

#include "tarnwell/build_info.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace tarnwell::ui {

namespace {

const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kLeftHalfWidth = QStringLiteral("Window/LeftHalfWidth");
const QString kAddImageFolder = QStringLiteral("Folders/AddImage");
const QString kAddFolderFolder = QStringLiteral("Folders/AddFolder");
const QString kOutputFolder = QStringLiteral("Folders/Output");

// The text a value holds; empty for anything else (a list, a byte array).
QString Text(const QSettings& settings, const QString& key) {
  const QVariant value = settings.value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// A value that the file holds as "true" or "false" (or that this process wrote as
// a truth value: QSettings keeps what it wrote as written); nothing otherwise.
std::optional<bool> Truth(const QSettings& settings, const QString& key) {
  const QVariant value = settings.value(key);
  if (value.typeId() == QMetaType::Bool) {
    return value.toBool();
  }
  const QString text = Text(settings, key);
  if (text == QLatin1String("true") || text == QLatin1String("false")) {
    return text == QLatin1String("true");
  }
  return std::nullopt;
}

// A whole number greater than 0; nothing otherwise.
std::optional<int> Count(const QSettings& settings, const QString& key) {
  const QVariant value = settings.value(key);
  bool isNumber = false;
  const int number = value.typeId() == QMetaType::Int ? value.toInt(&isNumber) : Text(settings, key).toInt(&isNumber);
  return isNumber && number > 0 ? std::optional<int>(number) : std::nullopt;
}

// Each remembered choice with the name of its value in the file. Remembering one
// more is one more member and one more entry.
struct TChoiceKey {
  std::optional<bool> TRememberedChoices::*Choice;
  const char* Key;
};
constexpr TChoiceKey kChoiceKeys[] = {
    {&TRememberedChoices::Thumbnails, "Options/Thumbnails"},
    {&TRememberedChoices::FramesAsShown, "Options/FramesAsShown"},
    {&TRememberedChoices::KeepPalette, "Options/KeepPalette"},
    {&TRememberedChoices::OpenPdfAfterConversion, "Options/OpenPdfAfterConversion"},
    {&TRememberedChoices::ShowPreviewsDuringConversion, "Options/ShowPreviewsDuringConversion"},
};

// A folder that still exists; empty otherwise.
QString Folder(const QSettings& settings, const QString& key) {
  const QString folder = Text(settings, key);
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

}  // namespace

QString UserSettingsFile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                   QString::fromLatin1(kProductName))
      .fileName();
}

TRemembered ReadRemembered(const QString& file) {
  TRemembered remembered;
  if (file.isEmpty()) {
    return remembered;
  }
  const QSettings settings(file, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) {
    return remembered;  // unreadable or broken: the defaults
  }
  if (const QVariant geometry = settings.value(kGeometry); geometry.typeId() == QMetaType::QByteArray) {
    remembered.Geometry = geometry.toByteArray();
  }
  remembered.LeftHalfWidth = Count(settings, kLeftHalfWidth);
  remembered.AddImageFolder = Folder(settings, kAddImageFolder);
  remembered.AddFolderFolder = Folder(settings, kAddFolderFolder);
  remembered.OutputFolder = Folder(settings, kOutputFolder);
  for (const TChoiceKey& choice : kChoiceKeys) {
    remembered.Choices.*choice.Choice = Truth(settings, QString::fromLatin1(choice.Key));
  }
  return remembered;
}

void WriteRemembered(const QString& file, const TRemembered& remembered) {
  if (file.isEmpty()) {
    return;
  }
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(kGeometry, remembered.Geometry);
  if (remembered.LeftHalfWidth) {
    settings.setValue(kLeftHalfWidth, *remembered.LeftHalfWidth);
  }
  settings.setValue(kAddImageFolder, remembered.AddImageFolder);
  settings.setValue(kAddFolderFolder, remembered.AddFolderFolder);
  settings.setValue(kOutputFolder, remembered.OutputFolder);
  for (const TChoiceKey& choice : kChoiceKeys) {
    if (const std::optional<bool> checked = remembered.Choices.*choice.Choice) {
      settings.setValue(QString::fromLatin1(choice.Key), *checked);
    }
  }
  settings.sync();  // a failure leaves the file as it was; nothing more to do about it
}

}  // namespace tarnwell::ui
