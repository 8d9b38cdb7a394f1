// TMainForm: what the window remembers between runs — its size, place and
// splitter, the folders of its three dialogs, and the remembered choices (see
// remembered_settings.h for the file and what a faulty one gives).
#include "ui/document_part.h"
#include "ui/image_list_part.h"
#include "ui/main_form_private.h"
#include "ui/preview_part.h"
#include "ui/remembered_settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QSplitter>

#include <utility>

namespace tarnwell::ui {

namespace {

// The remembered choices and the controls that show them.
struct TChoiceControl {
  std::optional<bool> TRememberedChoices::*Choice;
  QAbstractButton* Control;
};

std::vector<TChoiceControl> ChoiceControls(const TDocumentPart& document, const TPreviewPart& preview) {
  return {{&TRememberedChoices::Thumbnails, &document.ThumbnailsBox()},
          {&TRememberedChoices::FramesAsShown, &document.FramesAsShownBox()},
          {&TRememberedChoices::KeepPalette, &document.KeepPaletteBox()},
          {&TRememberedChoices::OpenPdfAfterConversion, &document.OpenAfterToggle()},
          {&TRememberedChoices::ShowPreviewsDuringConversion, &preview.ShowPreviewsBox()}};
}

}  // namespace

void TMainFormPrivate::RestoreRemembered() {
  if (rememberIn_.isEmpty()) {
    return;
  }
  const TRemembered remembered = ReadRemembered(rememberIn_);
  // A size or place the screens no longer have is brought onto them; bytes that
  // are no geometry change nothing.
  if (!remembered.Geometry.isEmpty()) {
    window_.restoreGeometry(remembered.Geometry);
  }
  rememberedLeftWidth_ = remembered.LeftHalfWidth;
  addImageDialog_.Folder = remembered.AddImageFolder;
  addFolderDialog_.Folder = remembered.AddFolderFolder;
  document_->SetOutputFolder(remembered.OutputFolder);
  for (const TChoiceControl& choice : ChoiceControls(*document_, *preview_)) {
    if (const std::optional<bool> checked = remembered.Choices.*choice.Choice) {
      choice.Control->setChecked(*checked);
    }
  }
}

void TMainFormPrivate::KeepRemembered() const {
  if (rememberIn_.isEmpty()) {
    return;
  }
  TRemembered remembered;
  remembered.Geometry = window_.saveGeometry();
  remembered.LeftHalfWidth = imageList_->Panel()->width();
  remembered.AddImageFolder = addImageDialog_.Folder;
  remembered.AddFolderFolder = addFolderDialog_.Folder;
  remembered.OutputFolder = document_->OutputFolder();
  for (const TChoiceControl& choice : ChoiceControls(*document_, *preview_)) {
    remembered.Choices.*choice.Choice = choice.Control->isChecked();
  }
  WriteRemembered(rememberIn_, remembered);
}

}  // namespace tarnwell::ui
