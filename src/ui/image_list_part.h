// The left half of the window: the image list with the buttons that fill and
// edit it (Add image, Add folder, Remove, Clear and, once the update check has
// found one, Tutorial above it; Select all, Deselect all, Inverse selection and
// the two moves below it) and the counter of ticked and all rows.
//
// The rows are a TImageListModel the part owns; a table view shows them, every
// second row tinted. The editing commands work on the model, each as one change,
// and ask or tell the user what is to be asked or told. Adding files, the preview
// and the tutorial are the window's: the part says when their buttons are pressed,
// when the highlight moves and what a command removed.
//
// The widgets are built into the given parent, whose widget tree owns them; this
// part keeps them to itself. The part must go before its widgets. UI thread only.
#pragma once

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace tarnwell::ui {

class TImageListModel;

class TImageListPart final : public QObject {
  Q_OBJECT

 public:
  // A column's width and its limits; no maximum when 0.
  struct TColumnWidth {
    int Width;
    int Minimum;
    int Maximum;
  };

  // Builds the left half into `parent`. `window` is where questions and messages
  // are shown; it must outlive the part.
  TImageListPart(QWidget* parent, QWidget& window);
  ~TImageListPart() override;

  // The left half, for the window's splitter.
  [[nodiscard]] QFrame* Panel() const { return panel_; }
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
  void HighlightNext();
  void HighlightPrevious();

  // ---- The commands, as their buttons run them (menu commands that repeat a
  // button press it: the same code either way) ----
  void ClickAddImage();
  void ClickAddFolder();
  void ClickTutorial();
  void ClickSelectAll();
  void ClickDeselectAll();
  void ClickInverseSelection();
  void ClickRemove();
  void ClickClear();
  void ClickMoveUp();
  void ClickMoveDown();
  // Removes later rows whose path repeats an earlier row's, and says whether any went.
  void RemoveDuplicates();
  // Puts the rows in the natural order of their paths (img2 before img10, letter
  // case aside); rows of one path keep their order, the highlight stays on its row.
  void SortByName();
  // Grid lines on or off.
  void SetGridLines(bool on);

  // Shows the Tutorial button.
  void ShowTutorialButton();
  // Makes the list take files and folders dropped onto it while `accepting` says
  // so; each drop is handed on as FilesDropped().
  void InstallDropHandling(std::function<bool()> accepting);

  // The controls a running job disables: every button here and the list.
  [[nodiscard]] std::vector<QWidget*> BusyControls() const;
  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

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
  void OnRemoveClicked();
  void OnClearClicked();
  void OnMoveUpClicked();
  void OnMoveDownClicked();
  // The counter under the list: ticked rows " / " all rows. Kept up to date by
  // every change.
  void UpdateListInfo();
  // False on an empty list (nothing is asked); otherwise asks the question,
  // Yes and No, and says whether it was answered Yes.
  bool ConfirmRemoval(const QString& question);
  // Keeps a column's width within its limits after the user or Qt changed it.
  void KeepColumnWithinLimits(int column, int width);

  QWidget& window_;
  std::unique_ptr<TImageListModel> model_;
  std::array<TColumnWidth, 4> columns_;

  QFrame* panel_ = nullptr;
  QPushButton* addImageButton_ = nullptr;
  QPushButton* addFolderButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* tutorialButton_ = nullptr;
  QTableView* list_ = nullptr;
  QPushButton* selectAllButton_ = nullptr;
  QPushButton* deselectAllButton_ = nullptr;
  QPushButton* inverseSelectionButton_ = nullptr;
  QPushButton* moveUpButton_ = nullptr;
  QPushButton* moveDownButton_ = nullptr;
  QLabel* listInfoLabel_ = nullptr;
};

}  // namespace tarnwell::ui
