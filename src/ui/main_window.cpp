// TMainForm: construction of the window as a whole, the icon lists and the
// window size.
#include "ui/main_window.h"

#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/splitter.h"
#include "ui/toolkit/status_bar.h"

#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"
#include "platform/shell_open.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QScreen>

namespace tarnwell::ui {

namespace {

QString IconFile(const char* name) { return QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"); }

std::vector<QString> SmallIconFiles() {
  // Indexes 6, 7, 11, 12, 13 and 17 are unused by the window.
  return {IconFile("add_image"), IconFile("add_folder"), IconFile("move_up"), IconFile("move_down"),
          IconFile("previous"),  IconFile("next"),       QString(),           QString(),
          IconFile("remove"),    IconFile("clear"),      IconFile("website"), QString(),
          QString(),             QString(),              IconFile("select_all"), IconFile("deselect_all"),
          IconFile("tutorial"),  QString(),              IconFile("open_pdf")};
}

}  // namespace

TMainForm::TMainForm(QWidget* parent, std::optional<TOnlineServer> onlineServer)
    : QMainWindow(parent),
      sOpenDialogAddImage{QStringLiteral("Graphics Interchange Format (*.gif)"), QStringLiteral("*.gif"),
                          /*MultiSelect=*/true, /*MustExist=*/true},
      sPathDialogAddFolder{/*StartAtDesktop=*/true, /*ShowRootButtons=*/true},
      sAlphaImageList1(QSize(24, 24), {IconFile("start"), IconFile("stop")}),
      sAlphaImageList2(QSize(16, 16), {IconFile("edit_glyph"), IconFile("edit_glyph_hot")}),
      sAlphaImageList3(QSize(16, 16), SmallIconFiles()),
      onlineServer_(std::move(onlineServer)) {
  setObjectName(QStringLiteral("TMainForm"));
  setAttribute(Qt::WA_DeleteOnClose, false);

  // The client area: the left half, the splitter and the right half, docked.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->resize(kClientWidth, 477);
  clientDock_ = new TDockLayout(client, 0);
  setCentralWidget(client);

  CreateLeftHalf(client);
  CreateRightHalf(client);
  sSplitter1 = new TSplitter(client, QStringLiteral("sSplitter1"), QRect(420, 0, 4, 477), sPanel1, sPanel4);
  clientDock_->AddDocked(sPanel1, TDock::Left);
  clientDock_->AddDocked(sSplitter1, TDock::Left);
  clientDock_->AddDocked(sPanel4, TDock::Client);

  CreateStatusBar();
  CreateMenus();
  ConnectHandlers();
  SetTabOrder();
  CollectBusySet();

  // Design size, centred on the desktop.
  resize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  ResizeMainForm();
  sPanel1Resize();

  FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::OpenWithShell(const std::string& target) const {
  if (ShellOpener) {
    ShellOpener(target);
  } else {
    platform::OpenWithShell(target);
  }
}

int TMainForm::OuterWidth() const { return width() + kFrameAllowance; }

void TMainForm::SetOuterWidth(int outerWidth) { resize(outerWidth - kFrameAllowance, height()); }

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Lay the client out at the new size first: the rules read the panels' sizes.
  if (QLayout* l = layout()) {
    l->activate();
  }
  ResizeMainForm();
}

}  // namespace tarnwell::ui
