// TMainForm: the status bar with its four panels and the controls in them.
#include "ui/main_window.h"

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/picture.h"
#include "ui/toolkit/status_bar.h"

#include "tarnwell/build_info.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace tarnwell::ui {

namespace {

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

}  // namespace

void TMainForm::CreateStatusBar() {
  sStatusBar1 = new TStatusBar(this, QStringLiteral("sStatusBar1"), 24, {52, 233, 394, 50});
  setStatusBar(sStatusBar1);  // the window owns it

  ImageDonate = new TImage(sStatusBar1, QStringLiteral("ImageDonate"), QRect(4, 5, 42, 16));
  ImageDonate->setPixmap(QIcon(QStringLiteral(":/icons/donate.svg")).pixmap(QSize(42, 16)));
  ImageDonate->setCursor(Qt::PointingHandCursor);
  ImageDonate->setToolTip(HintHtml(QStringLiteral("Donation")));
  ImageDonate->setAccessibleName(QStringLiteral("Donation"));
  ImageDonate->setFocusPolicy(Qt::TabFocus);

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
  sLabelFXWebpage->setText(QString::fromLatin1(MakerWebHost));
  // The design's 71 pixels fit the maker's host in the design's face; a longer
  // host or a wider face gets the room its text needs, so the link is never cut.
  sLabelFXWebpage->resize(std::max(71, sLabelFXWebpage->sizeHint().width()), 19);
}

}  // namespace tarnwell::ui
