// The About dialog: the product's logo, name and version, a notice of the maker,
// the web address and a short description, with an OK button.
//
// The dialog holds four texts set before it is shown (SetTexts) and writes them
// into its labels each time it becomes the active window. OK and Esc close it.
// Its controls are owned by Qt's parent-child tree.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace tarnwell::ui {

class TButton;

class TAboutDialog : public QDialog {
  Q_OBJECT

 public:
  // `parent` is the window the dialog is centred on and modal to; the caller owns
  // the dialog (its parent does not free it first as long as the caller frees it
  // while the parent lives).
  explicit TAboutDialog(QWidget* parent = nullptr);

  // Stores the texts the dialog shows, in this order.
  void SetTexts(const QString& productName, const QString& version, const QString& description,
                const QString& webAddress);
  // Shows the dialog modally; returns when it has been closed.
  void ShowDialog();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Writes the stored texts into the dialog and gives OK the focus.
  void ShowTexts();

  QString productName_;
  QString version_;
  QString description_;
  QString webAddress_;

  QLabel* nameLabel_ = nullptr;
  QLabel* noticeLabel_ = nullptr;
  QLabel* addressLabel_ = nullptr;
  QLabel* descriptionLabel_ = nullptr;
  TButton* okButton_ = nullptr;
};

}  // namespace tarnwell::ui
