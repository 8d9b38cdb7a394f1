// A shown main window whose list is filled the way the loading job fills it
// (TListView::AddRow), with real GIF files written by the tests' own encoder to
// a temporary folder. Message boxes are recorded and answered: questions
// with Answer, the others with OK.
#pragma once

#include "form_fixture.h"

#include "gif_writer.h"
#include "temp_folder.h"

#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/message_box.h"

#include <string>
#include <vector>

class ListFormTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    tarnwell::ui::SetMessageResponder([this](const tarnwell::ui::TMessageRequest& request) {
      Messages.push_back(request);
      return request.Buttons == tarnwell::ui::TButtons::YesNo ? Answer : tarnwell::ui::TAnswer::Ok;
    });
  }

  tarnwell::ui::TListView& List() { return *Form->sListViewImages; }

  // A still GIF of 16 colours (4 bits a pixel as the image source reads it).
  QString WriteStill(const std::string& name, int width, int height) {
    namespace ts = tarnwell::test_support;
    ts::GifImage gif;
    gif.ScreenWidth = width;
    gif.ScreenHeight = height;
    gif.GlobalPalette = ts::DistinctPalette(16, 3);
    ts::GifFrame frame;
    frame.Width = width;
    frame.Height = height;
    frame.Indices = ts::PatternIndices(width, height, 16, 5);
    gif.Frames.push_back(frame);
    return Write(name, gif);
  }

  // An animation of 256 colours (8 bits a pixel) whose frames each last
  // `delayCentiseconds`; `loopCount` as the file's loop extension says (0: for
  // ever, -1: no extension, played once).
  QString WriteAnimation(const std::string& name, int frames, int width, int height, int delayCentiseconds = 2,
                         int loopCount = 0) {
    namespace ts = tarnwell::test_support;
    ts::GifImage gif;
    gif.ScreenWidth = width;
    gif.ScreenHeight = height;
    gif.GlobalPalette = ts::DistinctPalette(256, 7);
    gif.LoopCount = loopCount;
    for (int i = 0; i < frames; ++i) {
      ts::GifFrame frame;
      frame.Width = width;
      frame.Height = height;
      frame.Indices = ts::PatternIndices(width, height, 256, static_cast<unsigned>(i + 1));
      frame.DelayCentiseconds = delayCentiseconds;
      gif.Frames.push_back(frame);
    }
    return Write(name, gif);
  }

  QString Write(const std::string& name, const tarnwell::test_support::GifImage& gif) {
    const std::string path = Folder.File(name);
    tarnwell::test_support::WriteGif(path, gif);
    return QString::fromStdString(path);
  }

  QTreeWidgetItem* AddRow(const QString& caption, bool ticked = true) {
    QTreeWidgetItem* row = List().AddRow(caption, {QStringLiteral("1"), QStringLiteral("1 x 1"), QStringLiteral("1 KB")});
    row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    return row;
  }

  QStringList Captions() {
    QStringList captions;
    for (int i = 0; i < List().topLevelItemCount(); ++i) {
      captions << List().topLevelItem(i)->text(0);
    }
    return captions;
  }

  // Rows as the tests write them: the caption, and "*" after it when ticked.
  QStringList Rows() {
    QStringList rows;
    for (int i = 0; i < List().topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = List().topLevelItem(i);
      rows << row->text(0) + (row->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString());
    }
    return rows;
  }

  // Adds rows written as Rows() gives them back; each row's sub-items name it
  // too, so that they can be seen moving with it.
  void AddRows(const QStringList& rows) {
    for (QString row : rows) {
      const bool ticked = row.endsWith(QLatin1Char('*'));
      if (ticked) {
        row.chop(1);
      }
      QTreeWidgetItem* item = List().AddRow(row, {row + QStringLiteral("-frames"), row + QStringLiteral("-size"),
                                                  row + QStringLiteral("-bytes")});
      item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
  }

  tarnwell::test_support::TTempFolder Folder;
  std::vector<tarnwell::ui::TMessageRequest> Messages;
  tarnwell::ui::TAnswer Answer = tarnwell::ui::TAnswer::Yes;
};
