// A shown, active main window at its default size, fresh for each test.
#pragma once

#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_form.h"
#include "ui/preview_part.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/message_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include "main_form_access.h"
#include "ui_wait.h"
#include "window_controls.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

// Readable rectangles in test failures.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnwell::ui {
inline void PrintTo(TBusyKind kind, std::ostream* os) {
  *os << (kind == TBusyKind::Conversion ? "conversion" : "reading");
}

// A row of the image list as the loading job makes one, for a path written as the
// list shows it.
inline TImageRow MakeRow(const QString& path, bool ticked = true, int frames = 1, unsigned width = 1,
                         unsigned height = 1, std::optional<std::int64_t> size = 1024) {
  return TImageRow{jobs::TImageRowInfo{PathBytes(path), frames, width, height, size}, ticked};
}

// The texts the list shows in a row's three columns after the path.
inline QStringList SubItems(const TImageListModel& model, int row) {
  QStringList texts;
  for (int column = 1; column < TImageListModel::ColumnCount; ++column) {
    texts << model.index(row, column).data().toString();
  }
  return texts;
}
}  // namespace tarnwell::ui

class MainFormTest : public ::testing::Test, public tarnwell::test_support::TWindowControls {
 protected:
  void SetUp() override {
    // A box nobody answers would hang the test (highlighting a row whose file
    // does not exist shows one): every box is answered as Escape would.
    tarnwell::ui::SetMessageResponder([](const tarnwell::ui::TMessageRequest& request) {
      switch (request.Buttons) {
        case tarnwell::ui::TButtons::YesNo:
          return tarnwell::ui::TAnswer::No;
        case tarnwell::ui::TButtons::OkCancel:
          return tarnwell::ui::TAnswer::Cancel;
        case tarnwell::ui::TButtons::Ok:
          break;
      }
      return tarnwell::ui::TAnswer::Ok;
    });
    Form = std::make_unique<tarnwell::ui::TMainForm>();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  void TearDown() override {
    Form.reset();
    tarnwell::ui::SetMessageResponder({});
  }

  // Resizes the window to `width` and waits until it has it and is laid out.
  bool ResizeTo(int width) {
    Form->resize(width, Form->height());
    return tarnwell::test_support::WaitForUi([&] {
      QApplication::processEvents();
      return Form->width() == width && Form->centralWidget()->width() == width;
    });
  }

  tarnwell::ui::TMainFormPrivate& Inside() const { return tarnwell::ui::Inside(*Form); }

  const QObject* Window() const override { return Form.get(); }

  std::unique_ptr<tarnwell::ui::TMainForm> Form;
};
