// The About dialog: the product's logo, name and version, a notice of the maker,
// the web address and a short description, with an OK button.
//
// The dialog holds four texts set before it is shown (SetTexts) and writes them
// into its labels each time it becomes the active window (FormActivate). OK and
// Esc close it. Its controls are owned by Qt's parent-child tree; the pointer
// members only observe them.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;

namespace tarnwell::ui {

class TButton;
class TImage;
class TPanel;

class TAboutDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 388;
  static constexpr int kClientHeight = 220;

  // `parent` is the window the dialog is centred on and modal to; the caller owns
  // the dialog (its parent does not free it first as long as the caller frees it
  // while the parent lives).
  explicit TAboutDialog(QWidget* parent = nullptr);

  // Stores the texts the dialog shows, in this order.
  void SetTexts(const QString& productName, const QString& version, const QString& description,
                const QString& webAddress);
  // Shows the dialog modally; returns when it has been closed.
  void ShowDialog();

  // Controls, named as the dialog's design names them.
  TPanel* sPanel1 = nullptr;
  QFrame* sBevel1 = nullptr;
  TImage* ImageAppLogo = nullptr;
  TImage* Image1 = nullptr;
  QLabel* sLabelSoftwareName = nullptr;
  QLabel* sLabel1 = nullptr;
  QLabel* sLabel2 = nullptr;
  QLabel* sLabelDescription = nullptr;
  TButton* sBitBtnOK = nullptr;

 public slots:
  void FormActivate();
  void sBitBtnOKClick();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString productName_;
  QString version_;
  QString description_;
  QString webAddress_;
};

}  // namespace tarnwell::ui
