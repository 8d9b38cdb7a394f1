// TMainForm: what the window remembers between runs — its size, place and
// splitter, the folders of its three dialogs, and the remembered options (see
// remembered_settings.h for the file and what a faulty one gives).
#include "ui/main_window.h"

#include "ui/document_part.h"
#include "ui/image_list_part.h"
#include "ui/remembered_settings.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/splitter.h"

#include <QAbstractButton>

#include <utility>

namespace tarnwell::ui {

void TMainForm::RestoreRemembered() {
  if (rememberIn_.isEmpty()) {
    return;
  }
  const TRemembered remembered = ReadRemembered(rememberIn_);
  // A size or place the screens no longer have is brought onto them; bytes that
  // are no geometry change nothing.
  if (!remembered.Geometry.isEmpty()) {
    restoreGeometry(remembered.Geometry);
  }
  rememberedLeftWidth_ = remembered.LeftHalfWidth;
  sOpenDialogAddImage.Folder = remembered.AddImageFolder;
  sPathDialogAddFolder.Folder = remembered.AddFolderFolder;
  document_->SetOutputFolder(remembered.OutputFolder);
  for (const auto& [control, checked] : remembered.Options) {
    if (auto* button = findChild<QAbstractButton*>(control)) {
      button->setChecked(checked);
    }
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Laid out at the window's width by now: the splitter keeps both halves at
  // their minimum widths within it.
  if (rememberedLeftWidth_) {
    sSplitter1->MoveTo(*std::exchange(rememberedLeftWidth_, std::nullopt));
  }
}

void TMainForm::KeepRemembered() const {
  if (rememberIn_.isEmpty()) {
    return;
  }
  TRemembered remembered;
  remembered.Geometry = saveGeometry();
  remembered.LeftHalfWidth = imageList_->Panel()->width();
  remembered.AddImageFolder = sOpenDialogAddImage.Folder;
  remembered.AddFolderFolder = sPathDialogAddFolder.Folder;
  remembered.OutputFolder = document_->OutputFolder();
  for (const TRememberedOption& option : RememberedOptions()) {
    if (const auto* button = findChild<const QAbstractButton*>(QString::fromLatin1(option.Control))) {
      remembered.Options[QString::fromLatin1(option.Control)] = button->isChecked();
    }
  }
  WriteRemembered(rememberIn_, remembered);
}

}  // namespace tarnwell::ui
