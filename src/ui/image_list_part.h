// The left half of the window: the image list with the buttons that fill and
// edit it (Add image, Add folder, Remove, Clear and, once the update check has
// found one, Tutorial above it; Select all, Deselect all, Inverse selection and
// the two moves below it) and the counter of ticked and all rows.
//
// The rows are a TImageListModel the part owns; the list view shows them. The
// editing commands work on the model, each as one change, and ask or tell the
// user what the design says. Adding files, the preview and the tutorial are the
// window's: the part says when their buttons are pressed, when the highlight
// moves and what a command removed.
//
// The widgets are built into the given parent, whose widget tree owns them; this
// part keeps them to itself. The part must go before its widgets. UI thread only.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QLabel;
class QWidget;

namespace tarnwell::ui {

class TButton;
class TIconList;
class TImageListModel;
class TListView;
class TPanel;

class TImageListPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the left half, sPanel1, into `parent`. `small` gives the buttons their
  // pictures; `window` is where questions and messages are shown. Both must
  // outlive the part.
  TImageListPart(QWidget* parent, const TIconList& small, QWidget& window);
  ~TImageListPart() override;

  // The left half, for the window to dock and the splitter to resize.
  [[nodiscard]] TPanel* Panel() const { return sPanel1; }
  // The rows.
  [[nodiscard]] TImageListModel& Model() const { return *model_; }

  // ---- The highlight (the list's own row selection, at most one row) ----
  // The highlighted row (0 = top); -1 when none.
  [[nodiscard]] int HighlightedRow() const;
  // Highlights the row and scrolls it into view; nothing for a row that is not there.
  void HighlightRow(int row);
  // The preview's Next and Previous: the row after the highlighted one (the first
  // when none is), the row before it (the last when none is); nothing at the ends
  // or on an empty list.
  void sBitBtnPreviewNextClick();
  void sBitBtnPreviewPrevClick();

  // ---- The editing commands ----
  void sButtonSelectAllClick();
  void sButtonDeselectAllClick();
  void sButtonInverseSelectionClick();
  // Asks first (even when no row is ticked), then removes the ticked rows.
  void sButtonRemoveClick();
  // Asks first, then removes every row.
  void sBitBtnClearClick();
  // Removes later rows whose path repeats an earlier row's, and says whether any went.
  void Removeduplications1Click();
  // Puts the rows in the natural order of their paths (img2 before img10, letter
  // case aside); rows of one path keep their order, the highlight stays on its row.
  void Sortbyname1Click();
  // Move every ticked row one place up or down; afterwards no row is highlighted.
  void sButtonMoveUpClick();
  void sButtonMoveDownClick();
  // Grid lines on or off.
  void SetGridLines(bool on);

  // Keeps the Tutorial button and the counter at the left half's right edge (7
  // and 8 pixels from it); the left half's resize handler.
  void sPanel1Resize();
  // Shows the Tutorial button.
  void ShowTutorialButton();
  // The tutorial player has no visible part here; its place is kept below the
  // left half, which clips it.
  void MoveBrowserPlayerOutOfSight();
  // Makes the list take files and folders dropped onto it while `accepting` says
  // so; each drop is handed on as FilesDropped().
  void InstallDropHandling(std::function<bool()> accepting);
  // The counter under the list: ticked rows " / " all rows, right-aligned 8
  // pixels from the left half's edge. Kept up to date by every change.
  void UpdateListInfo();

 signals:
  void AddImageClicked();
  void AddFolderClicked();
  void TutorialClicked();
  // The highlight moved to another row or went away.
  void HighlightChanged();
  // Remove took these rows away (the paths, as the file system's bytes).
  void RowsRemoved(const std::vector<std::string>& paths);
  // Clear took every row away.
  void Cleared();
  // A move put rows in new places.
  void RowsMoved();
  // Local files and folders dropped onto the list, in the drop's order.
  void FilesDropped(const QStringList& paths);

 private:
  // Tints every second row: the list's custom-draw handler.
  static void sListViewImagesCustomDrawItem(int row, QColor& background);
  // False on an empty list (nothing is asked); otherwise asks the question,
  // Yes and No, and says whether it was answered Yes.
  bool ConfirmRemoval(const QString& question);

  QWidget& window_;
  std::unique_ptr<TImageListModel> model_;

  TPanel* sPanel1 = nullptr;
  TPanel* sPanel2 = nullptr;
  TButton* sBitBtnAddImage = nullptr;
  TButton* sBitBtnAddFolder = nullptr;
  TButton* sButtonRemove = nullptr;
  TButton* sBitBtnClear = nullptr;
  TButton* sBitBtnTutorial = nullptr;
  TListView* sListViewImages = nullptr;
  TPanel* sPanel8 = nullptr;
  TButton* sButtonSelectAll = nullptr;
  TButton* sButtonDeselectAll = nullptr;
  TButton* sButtonInverseSelection = nullptr;
  TButton* sButtonMoveUp = nullptr;
  TButton* sButtonMoveDown = nullptr;
  QLabel* sLabelListInfo = nullptr;
  QWidget* WebBrowserPlayer = nullptr;
};

}  // namespace tarnwell::ui
