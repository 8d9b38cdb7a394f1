/*
 * Builds the window's status bar and keeps its widgets in step with a job. The constructor creates
 * the donation button, the percentage gauge, the caption and current-image labels and the web
 * link, and forwards the two buttons' clicks as signals. EnterBusyState should come before the
 * status calls, since it shows the labels they fill. LeaveBusyState hides those labels again and
 * puts the caption back to "Processing:". Each status call emits StatusShown once its text is set.
 */
#include "ui/status_line.h"

#include "ui/path_fitting.h"
#include "ui/widgets.h"

#include "jobs/job_texts.h"
#include "tarnwell/build_info.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace tarnwell::ui {

namespace {

constexpr int kGaugeWidth = 224;
constexpr QSize kDonatePictureSize(42, 16);

}  // namespace

TStatusLine::TStatusLine(QMainWindow& window) {
  statusBar_ = new QStatusBar(&window);
  statusBar_->setObjectName(QStringLiteral("sStatusBar1"));
  window.setStatusBar(statusBar_);  // the window owns it

  donateButton_ =
      MakePictureButton(statusBar_, "ImageDonate", Picture("donate"), kDonatePictureSize, QStringLiteral("Donation"));

  gauge_ = new QProgressBar(statusBar_);
  gauge_->setObjectName(QStringLiteral("sGaugeProcess"));
  gauge_->setFixedWidth(kGaugeWidth);
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  gauge_->setFormat(QStringLiteral("%p%"));  // the percentage with its "%" suffix
  // The percentage stays hidden until a conversion starts or a file status arrives.
  gauge_->setTextVisible(false);
  gauge_->setAccessibleName(QStringLiteral("Progress"));
  gauge_->setAlignment(Qt::AlignCenter);
  QPalette gauge = gauge_->palette();
  gauge.setColor(QPalette::Text, Qt::black);
  gauge.setColor(QPalette::HighlightedText, Qt::black);
  gauge.setColor(QPalette::Highlight, QColor(150, 186, 140));
  gauge_->setPalette(gauge);

  processingLabel_ = MakeLabel(statusBar_, "sLabelFXProcessing", QStringLiteral("Processing:"));
  processingLabel_->setFont(ScaledFont(processingLabel_->font(), 1.0, true));
  processingLabel_->hide();

  // Takes the room the bar has left; a path is shortened to it.
  currentImageLabel_ = MakeLabel(statusBar_, "sLabelFXCurrentImage");
  // An ignored width keeps a long path from widening the bar; the stretch the label gets when it
  // is added decides its room instead.
  currentImageLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  currentImageLabel_->hide();

  webLink_ = new QToolButton(statusBar_);
  webLink_->setObjectName(QStringLiteral("sLabelFXWebpage"));
  webLink_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  webLink_->setAutoRaise(true);
  webLink_->setFont(ScaledFont(webLink_->font(), 1.0, true));
  webLink_->setCursor(Qt::PointingHandCursor);
  webLink_->setFocusPolicy(Qt::TabFocus);
  PressOnEnter(webLink_);
  SetLinkCaption(QString::fromLatin1(MakerWebHost));

  statusBar_->addWidget(donateButton_);
  statusBar_->addWidget(gauge_);
  statusBar_->addWidget(processingLabel_);
  statusBar_->addWidget(currentImageLabel_, 1);
  // As a permanent widget, the link stays at the right end and is not covered by temporary status
  // messages.
  statusBar_->addPermanentWidget(webLink_);

  connect(donateButton_, &QToolButton::clicked, this, &TStatusLine::DonateClicked);
  connect(webLink_, &QToolButton::clicked, this, &TStatusLine::WebpageClicked);
}

void TStatusLine::EnterBusyState(TBusyKind kind) {
  // Only reading changes the caption; a conversion keeps "Processing:".
  if (kind == TBusyKind::Reading) {
    processingLabel_->setText(QStringLiteral("Reading image:"));
  }
  processingLabel_->show();
  // Cleared so that the last job's text does not show before the first status arrives.
  currentImageLabel_->clear();
  currentImageLabel_->show();
  if (kind == TBusyKind::Conversion) {
    gauge_->setTextVisible(true);
  }
}

void TStatusLine::LeaveBusyState(TBusyKind kind) {
  processingLabel_->hide();
  processingLabel_->setText(QStringLiteral("Processing:"));
  currentImageLabel_->hide();
  // Only a conversion's gauge is reset here; after reading, the gauge keeps what ShowFileStatus or
  // ShowRowAdded last set.
  if (kind == TBusyKind::Conversion) {
    gauge_->setTextVisible(false);
    gauge_->setValue(0);
  }
}

void TStatusLine::ShowPageStatus(const QString& text, int progress) {
  ShowCurrentImage(text);
  gauge_->setValue(progress);
  emit StatusShown();
}

void TStatusLine::ShowFileStatus(const QString& path, int progress) {
  // Unlike ShowPageStatus, this turns the percentage on itself, so it shows while reading too.
  gauge_->setTextVisible(true);
  gauge_->setValue(progress);
  ShowCurrentImage(path);
  emit StatusShown();
}

void TStatusLine::ShowWritingStatus() {
  // Set directly, not fitted to the label's width, and the gauge is left where it was.
  currentImageLabel_->setText(QString::fromLatin1(jobs::kWritingStatusText));
  emit StatusShown();
}

void TStatusLine::ShowRowAdded() {
  gauge_->setTextVisible(false);
  gauge_->setValue(0);
}

void TStatusLine::SetLinkCaption(const QString& caption) {
  webLink_->setText(caption);
  webLink_->setAccessibleName(caption);
}

std::vector<QWidget*> TStatusLine::TabOrder() const { return {donateButton_, webLink_}; }

void TStatusLine::ShowCurrentImage(const QString& text) {
  // The label may just have been shown: its room is known once the bar is laid out.
  if (QLayout* layout = statusBar_->layout()) {
    // Activating the layout gives the label its width now. Without it, contentsRect could still
    // hold an empty or old width, and the path would be cut to the wrong length.
    layout->activate();
  }
  currentImageLabel_->setText(
      FitPathToWidth(text, currentImageLabel_->fontMetrics(), currentImageLabel_->contentsRect().width()));
}

}  // namespace tarnwell::ui
