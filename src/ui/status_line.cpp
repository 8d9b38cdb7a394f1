#include "ui/status_line.h"

#include "ui/control_factory.h"

#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/picture.h"
#include "ui/toolkit/status_bar.h"

#include "jobs/job_texts.h"
#include "tarnwell/build_info.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// How far the current-image label moves right while a reading job runs, to
// make room for the longer "Reading image:" caption.
constexpr int kReadingLabelShift = 22;
// The processing label's width by design; a longer caption widens it.
constexpr int kProcessingLabelWidth = 73;

QLabel* MakeStatusLabel(QWidget* parent, const char* name, const QRect& place, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  return label;
}

void SetProcessingCaption(QLabel& label, const QString& caption) {
  label.setText(caption);
  label.resize(std::max(kProcessingLabelWidth, label.sizeHint().width()), label.height());
}

}  // namespace

TStatusLine::TStatusLine(QMainWindow& window) {
  sStatusBar1 = new TStatusBar(&window, QStringLiteral("sStatusBar1"), 24, {52, 233, 394, 50});
  window.setStatusBar(sStatusBar1);  // the window owns it

  ImageDonate =
      MakePictureButton(sStatusBar1, "ImageDonate", {4, 5, 42, 16}, Picture("donate"), QStringLiteral("Donation"));

  sGaugeProcess = new QProgressBar(sStatusBar1);
  sGaugeProcess->setObjectName(QStringLiteral("sGaugeProcess"));
  sGaugeProcess->setGeometry(54, 3, 224, 19);
  sGaugeProcess->setRange(0, 100);
  sGaugeProcess->setValue(0);
  sGaugeProcess->setFormat(QStringLiteral("%p%"));  // the percentage with its "%" suffix
  sGaugeProcess->setTextVisible(false);
  sGaugeProcess->setAccessibleName(QStringLiteral("Progress"));
  sGaugeProcess->setAlignment(Qt::AlignCenter);
  QPalette gauge = sGaugeProcess->palette();
  gauge.setColor(QPalette::Text, Qt::black);
  gauge.setColor(QPalette::HighlightedText, Qt::black);
  gauge.setColor(QPalette::Highlight, QColor(150, 186, 140));
  sGaugeProcess->setPalette(gauge);

  sLabelFXProcessing = MakeStatusLabel(sStatusBar1, "sLabelFXProcessing", {285, 4, 73, 19},
                                       MakeFont(TFace::MsSansSerif, 11, true));
  sLabelFXProcessing->setText(QStringLiteral("Processing:"));
  sLabelFXProcessing->hide();

  sLabelFXCurrentImage =
      MakeStatusLabel(sStatusBar1, "sLabelFXCurrentImage", {354, 3, 73, 19}, MakeFont(TFace::Tahoma, 11));
  sLabelFXCurrentImage->hide();

  sLabelFXWebpage = new TImage(sStatusBar1, QStringLiteral("sLabelFXWebpage"), QRect(686, 4, 71, 19));
  sLabelFXWebpage->setFont(MakeFont(TFace::Tahoma, 11, true));
  sLabelFXWebpage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  sLabelFXWebpage->setCursor(Qt::PointingHandCursor);
  sLabelFXWebpage->setFocusPolicy(Qt::TabFocus);  // a link, named by its caption
  SetLinkCaption(QString::fromLatin1(MakerWebHost));

  connect(ImageDonate, &TImage::Clicked, this, &TStatusLine::DonateClicked);
  connect(sLabelFXWebpage, &TImage::Clicked, this, &TStatusLine::WebpageClicked);
}

void TStatusLine::EnterBusyState(TBusyKind kind) {
  if (kind == TBusyKind::Reading) {
    SetProcessingCaption(*sLabelFXProcessing, QStringLiteral("Reading image:"));
  }
  sLabelFXProcessing->show();

  sLabelFXCurrentImage->clear();
  if (kind == TBusyKind::Reading) {
    sLabelFXCurrentImage->move(sLabelFXCurrentImage->x() + kReadingLabelShift, sLabelFXCurrentImage->y());
  }
  sLabelFXCurrentImage->show();

  if (kind == TBusyKind::Conversion) {
    sGaugeProcess->setTextVisible(true);
  }
}

void TStatusLine::LeaveBusyState(TBusyKind kind) {
  sLabelFXProcessing->hide();
  if (kind == TBusyKind::Reading) {
    SetProcessingCaption(*sLabelFXProcessing, QStringLiteral("Processing:"));
  }

  if (kind == TBusyKind::Reading) {
    sLabelFXCurrentImage->move(sLabelFXCurrentImage->x() - kReadingLabelShift, sLabelFXCurrentImage->y());
  }
  sLabelFXCurrentImage->hide();

  if (kind == TBusyKind::Conversion) {
    sGaugeProcess->setTextVisible(false);
    sGaugeProcess->setValue(0);
  }
}

void TStatusLine::ShowPageStatus(const QString& text, int progress) {
  ShowCurrentImage(text);
  sGaugeProcess->setValue(progress);
}

void TStatusLine::ShowFileStatus(const QString& path, int progress) {
  sGaugeProcess->setTextVisible(true);
  sGaugeProcess->setValue(progress);
  ShowCurrentImage(path);
}

void TStatusLine::ShowWritingStatus() {
  sLabelFXCurrentImage->setText(QString::fromLatin1(jobs::kWritingStatusText));
  sLabelFXCurrentImage->resize(sLabelFXCurrentImage->sizeHint().width(), sLabelFXCurrentImage->height());
}

void TStatusLine::ShowRowAdded() {
  sGaugeProcess->setTextVisible(false);
  sGaugeProcess->setValue(0);
}

void TStatusLine::SetLinkCaption(const QString& caption) {
  sLabelFXWebpage->setText(caption);
  // The design's 71 pixels fit the maker's host in the design's face; a longer
  // host or a wider face gets the room its text needs, so the link is never cut.
  sLabelFXWebpage->resize(std::max(71, sLabelFXWebpage->sizeHint().width()), 19);
}

void TStatusLine::FollowWindowWidth(int outerWidth) {
  sLabelFXWebpage->move(outerWidth - sLabelFXWebpage->width() - 26, sLabelFXWebpage->y());
  sStatusBar1->SetPanelWidth(2, outerWidth - 392);
}

// Measured from where the label stands to the panel's right edge: the label's
// place is fixed while the processing label's width follows the font, so the
// panel's width less that width can reach under the next panel.
int TStatusLine::StatusLabelRoom() const {
  return sStatusBar1->PanelRect(2).right() + 1 - sLabelFXCurrentImage->x();
}

void TStatusLine::FitStatusLabel(int available) { FitLabelToWidth(*sLabelFXCurrentImage, available); }

void TStatusLine::ShowCurrentImage(const QString& text) {
  const int available = StatusLabelRoom();
  sLabelFXCurrentImage->hide();
  sLabelFXCurrentImage->setText(text);
  FitStatusLabel(available);
  sLabelFXCurrentImage->show();
}

}  // namespace tarnwell::ui
