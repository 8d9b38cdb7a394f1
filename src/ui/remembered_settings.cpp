#include "ui/remembered_settings.h"

#include "ui/product_settings_file.h"

#include "tarnwell/build_info.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace tarnwell::ui {

namespace {

const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kLeftHalfWidth = QStringLiteral("Window/LeftHalfWidth");
const QString kAddImageFolder = QStringLiteral("Folders/AddImage");
const QString kAddFolderFolder = QStringLiteral("Folders/AddFolder");
const QString kOutputFolder = QStringLiteral("Folders/Output");
const QString kPickedOutputFolder = QStringLiteral("Folders/OutputFolder");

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
    {&TRememberedChoices::PdfA, "Options/PdfA"},
    {&TRememberedChoices::NoDate, "Options/NoDate"},
    {&TRememberedChoices::Slideshow, "Options/Slideshow"},
    {&TRememberedChoices::Verify, "Options/Verify"},
    {&TRememberedChoices::OneFilePerGif, "Options/OneFilePerGif"},
    {&TRememberedChoices::OpenPdfAfterConversion, "Options/OpenPdfAfterConversion"},
    {&TRememberedChoices::ShowPreviewsDuringConversion, "Options/ShowPreviewsDuringConversion"},
};

// The Pages tab's values, each under its name as the command line writes it:
// Paper "A4", "Frame size" or "210.0x297.0mm"; Unit "mm"; Margin "10.0mm";
// Orientation "auto"; Fit "into"; Dpi "300"; Grid "3x4"; Captions true.
const QString kPaper = QStringLiteral("Pages/Paper");
const QString kUnit = QStringLiteral("Pages/Unit");
const QString kMargin = QStringLiteral("Pages/Margin");
const QString kOrientation = QStringLiteral("Pages/Orientation");
const QString kFit = QStringLiteral("Pages/Fit");
const QString kDpi = QStringLiteral("Pages/Dpi");
const QString kGrid = QStringLiteral("Pages/Grid");
const QString kCaptions = QStringLiteral("Pages/Captions");

const char* OrientationName(jobs::TOrientation orientation) {
  switch (orientation) {
    case jobs::TOrientation::Portrait:
      return "portrait";
    case jobs::TOrientation::Landscape:
      return "landscape";
    case jobs::TOrientation::Auto:
      break;
  }
  return "auto";
}

const char* FitName(jobs::TFit fit) {
  switch (fit) {
    case jobs::TFit::Shrink:
      return "shrink";
    case jobs::TFit::None:
      return "none";
    case jobs::TFit::Into:
      break;
  }
  return "into";
}

// What the file holds of the Pages tab; the start value for anything it does not
// hold properly (a value the core refuses included).
TPageChoices ReadPages(const QSettings& settings) {
  TPageChoices pages;
  if (const std::optional<TLengthUnit> unit = ParseUnit(Text(settings, kUnit).toStdString())) {
    pages.Unit = *unit;
  }
  TakePaperText(Text(settings, kPaper).toStdString(), pages);
  if (const std::optional<double> margin = jobs::ParseLength(Text(settings, kMargin).toStdString());
      margin && jobs::MarginProblem(*margin).empty()) {
    const TLengthRange range = MarginRange(pages.Unit);
    pages.Margin = std::clamp(InUnit(*margin, pages.Unit), range.Least, range.Most);
  }
  if (const std::optional<jobs::TOrientation> orientation =
          jobs::ParseOrientation(Text(settings, kOrientation).toStdString())) {
    pages.Orientation = *orientation;
  }
  if (const std::optional<jobs::TFit> fit = jobs::ParseFit(Text(settings, kFit).toStdString())) {
    pages.Fit = *fit;
  }
  if (const std::optional<int> dpi = Count(settings, kDpi); dpi && jobs::DpiProblem(*dpi).empty()) {
    pages.Dpi = *dpi;
  }
  if (const std::optional<std::pair<int, int>> grid = jobs::ParseGrid(Text(settings, kGrid).toStdString());
      grid && jobs::GridProblem(grid->first, grid->second).empty()) {
    pages.Columns = grid->first;
    pages.Rows = grid->second;
  }
  pages.Captions = Truth(settings, kCaptions).value_or(false);
  return pages;
}

void WritePages(QSettings& settings, const TPageChoices& pages) {
  settings.setValue(kPaper, QString::fromStdString(PaperText(pages)));
  settings.setValue(kUnit, QString::fromLatin1(FormOf(pages.Unit).Name));
  settings.setValue(kMargin, QString::fromStdString(LengthText(pages.Margin, pages.Unit)));
  settings.setValue(kOrientation, QString::fromLatin1(OrientationName(pages.Orientation)));
  settings.setValue(kFit, QString::fromLatin1(FitName(pages.Fit)));
  settings.setValue(kDpi, pages.Dpi);
  settings.setValue(kGrid, QStringLiteral("%1x%2").arg(pages.Columns).arg(pages.Rows));
  settings.setValue(kCaptions, pages.Captions);
}

// The Frames tab's values: List "1,4-6,10-" (empty: every frame), Every 2,
// FirstOnly and SkipRepeats true or false.
const QString kFrameList = QStringLiteral("Frames/List");
const QString kEvery = QStringLiteral("Frames/Every");
const QString kFirstOnly = QStringLiteral("Frames/FirstOnly");
const QString kSkipRepeats = QStringLiteral("Frames/SkipRepeats");

TFrameSettings ReadFrames(const QSettings& settings) {
  TFrameSettings frames;
  if (const std::string list = Text(settings, kFrameList).toStdString();
      !list.empty() && jobs::FrameListProblem(list).empty()) {
    frames.List = list;
  }
  if (const std::optional<int> every = Count(settings, kEvery); every && *every <= TFramesPart::kMostEvery) {
    frames.Every = *every;
  }
  frames.FirstOnly = Truth(settings, kFirstOnly).value_or(false);
  frames.SkipRepeats = Truth(settings, kSkipRepeats).value_or(false);
  return frames;
}

void WriteFrames(QSettings& settings, const TFrameSettings& frames) {
  // A list that cannot be used is not kept: the next run starts without it.
  settings.setValue(kFrameList, QString::fromStdString(jobs::FrameListProblem(frames.List).empty() ? frames.List
                                                                                                   : std::string()));
  settings.setValue(kEvery, frames.Every);
  settings.setValue(kFirstOnly, frames.FirstOnly);
  settings.setValue(kSkipRepeats, frames.SkipRepeats);
}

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
  remembered.PickedOutputFolder = Folder(settings, kPickedOutputFolder);
  for (const TChoiceKey& choice : kChoiceKeys) {
    remembered.Choices.*choice.Choice = Truth(settings, QString::fromLatin1(choice.Key));
  }
  remembered.Choices.Pages = ReadPages(settings);
  remembered.Choices.Frames = ReadFrames(settings);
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
  settings.setValue(kPickedOutputFolder, remembered.PickedOutputFolder);
  for (const TChoiceKey& choice : kChoiceKeys) {
    if (const std::optional<bool> checked = remembered.Choices.*choice.Choice) {
      settings.setValue(QString::fromLatin1(choice.Key), *checked);
    }
  }
  WritePages(settings, remembered.Choices.Pages);
  WriteFrames(settings, remembered.Choices.Frames);
  settings.sync();  // a failure leaves the file as it was; nothing more to do about it
}

}  // namespace tarnwell::ui
