// TMainForm: the left half — the image list with the button bars above and
// below it.
#include "ui/main_window.h"

#include "ui/image_list_model.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/panel.h"

#include <QLabel>

namespace tarnwell::ui {

namespace {

// A button with an icon of the small list (or none with index -1) and a hint.
TButton* MakeButton(QWidget* parent, const char* name, const QRect& place, const QString& caption,
                    const TIconList& icons, int icon, const QString& hint = {}) {
  auto* b = new TButton(parent, QString::fromLatin1(name), place, caption);
  if (icon >= 0) {
    b->setIcon(icons.Icon(icon));
    b->setIconSize(icons.Size());
  }
  if (!hint.isEmpty()) {
    b->setToolTip(HintHtml(hint));
  }
  // Screen readers name a button by its caption, an icon-only one by its hint.
  b->setAccessibleName(caption.isEmpty() ? hint : caption);
  return b;
}

}  // namespace

void TMainForm::CreateLeftHalf(QWidget* client) {
  sPanel1 = new TPanel(client, QStringLiteral("sPanel1"), QRect(0, 0, 420, 477), TBorder::Raised);
  sPanel1->setMinimumWidth(418);
  auto* dock = new TDockLayout(sPanel1, sPanel1->BorderWidth());

  // Button bar above the list.
  sPanel2 = new TPanel(sPanel1, QStringLiteral("sPanel2"), QRect(1, 1, 418, 30), TBorder::Raised);
  const TIconList& icons = sAlphaImageList3;
  sBitBtnAddImage = MakeButton(sPanel2, "sBitBtnAddImage", {4, 3, 80, 25}, QStringLiteral("Add image"), icons, 0);
  sBitBtnAddFolder = MakeButton(sPanel2, "sBitBtnAddFolder", {88, 3, 80, 25}, QStringLiteral("Add folder"), icons, 1);
  sButtonRemove = MakeButton(sPanel2, "sButtonRemove", {172, 3, 74, 25}, QStringLiteral("Remove"), icons, 8,
                             QStringLiteral("Remove selected items"));
  sBitBtnClear = MakeButton(sPanel2, "sBitBtnClear", {250, 3, 74, 25}, QStringLiteral("Clear"), icons, 9,
                            QStringLiteral("Clear list"));
  sBitBtnTutorial = MakeButton(sPanel2, "sBitBtnTutorial", {332, 3, 74, 25}, QStringLiteral("Tutorial"), icons, 16,
                               QStringLiteral("Play video tutorial"));
  sBitBtnTutorial->hide();  // shown by the update check when a tutorial exists

  // The image list: the rows as values, and the view that shows them.
  ImageListModel = new TImageListModel(this);
  sListViewImages = new TListView(sPanel1, QStringLiteral("sListViewImages"), QRect(1, 31, 418, 415),
                                  {{230, 230, 0, Qt::AlignLeft},
                                   {50, 50, 50, Qt::AlignHCenter},
                                   {66, 66, 66, Qt::AlignHCenter},
                                   {50, 50, 50, Qt::AlignHCenter}});
  sListViewImages->setModel(ImageListModel);
  sListViewImages->setMinimumWidth(360);
  sListViewImages->setAccessibleName(QStringLiteral("Image list"));
  sListViewImages->setFont(MakeFont(TFace::MsSansSerif, 11));
  sListViewImages->SetGridLines(true);
  QPalette listPalette = sListViewImages->palette();
  listPalette.setColor(QPalette::Base, Qt::white);
  listPalette.setColor(QPalette::Text, Qt::black);
  sListViewImages->setPalette(listPalette);

  // Button bar below the list.
  sPanel8 = new TPanel(sPanel1, QStringLiteral("sPanel8"), QRect(1, 446, 418, 30), TBorder::Raised);
  sButtonSelectAll = MakeButton(sPanel8, "sButtonSelectAll", {4, 3, 90, 25}, QStringLiteral("Select all"), icons, 14);
  sButtonDeselectAll =
      MakeButton(sPanel8, "sButtonDeselectAll", {98, 3, 90, 25}, QStringLiteral("Deselect all"), icons, 15);
  sButtonInverseSelection = MakeButton(sPanel8, "sButtonInverseSelection", {192, 3, 90, 25},
                                       QStringLiteral("Inverse selection"), icons, -1);
  sButtonMoveUp = MakeButton(sPanel8, "sButtonMoveUp", {294, 3, 28, 25}, QString(), icons, 2,
                             QStringLiteral("Move up selected images"));
  sButtonMoveDown = MakeButton(sPanel8, "sButtonMoveDown", {326, 3, 28, 25}, QString(), icons, 3,
                               QStringLiteral("Move down selected images"));

  sLabelListInfo = new QLabel(sPanel8);
  sLabelListInfo->setObjectName(QStringLiteral("sLabelListInfo"));
  sLabelListInfo->setFont(MakeFont(TFace::MsSansSerif, 11));
  sLabelListInfo->setToolTip(HintHtml(QStringLiteral("Selected / All images")));
  sLabelListInfo->setGeometry(0, 10, 0, 13);
  UpdateListInfo();  // "0 / 0", right-aligned

  // Stands in for the embedded browser that plays the tutorial: this toolkit
  // has none, so it is an empty, hidden area at the design's place.
  WebBrowserPlayer = new QWidget(sPanel1);
  WebBrowserPlayer->setObjectName(QStringLiteral("WebBrowserPlayer"));
  WebBrowserPlayer->setGeometry(28, 72, 393, 277);
  WebBrowserPlayer->hide();

  dock->AddDocked(sPanel2, TDock::Top);
  dock->AddDocked(sPanel8, TDock::Bottom);
  dock->AddDocked(sListViewImages, TDock::Client);
}

}  // namespace tarnwell::ui
