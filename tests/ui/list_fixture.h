// A shown main window whose list is filled the way the loading job fills it
// (rows appended to the list's model), with real GIF files written by the tests'
// own encoder to a temporary folder. Message boxes are recorded and answered:
// questions with Answer, the others with OK.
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

  tarnwell::ui::TImageListPart& List() { return Inside().ImageList(); }

  // Gives the preview's view `size` (the window grows if it must), so that a
  // test knows the room a picture has.
  void PinView(QSize size) {
    tImage32Preview()->setFixedSize(size);
    QApplication::processEvents();
  }
  tarnwell::ui::TImageListModel& Model() { return Inside().ImageList().Model(); }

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

  // Appends one row as the loading job does.
  void AddRow(const QString& caption, bool ticked = true) {
    std::vector<tarnwell::ui::TImageRow> rows;
    rows.push_back(tarnwell::ui::MakeRow(caption, ticked));
    Model().Append(std::move(rows));
  }

  QStringList Captions() {
    QStringList captions;
    for (int i = 0; i < Model().Count(); ++i) {
      captions << Model().PathText(i);
    }
    return captions;
  }

  // Rows as the tests write them: the caption, and "*" after it when ticked.
  QStringList Rows() {
    QStringList rows;
    for (int i = 0; i < Model().Count(); ++i) {
      rows << Model().PathText(i) + (Model().Row(i).Ticked ? QStringLiteral("*") : QString());
    }
    return rows;
  }

  // The values of a row's other columns, made from its caption, so that they can
  // be seen moving with it: rows of the same caption get the same values.
  static tarnwell::ui::TImageRow RowNamedBy(const QString& caption, bool ticked) {
    const auto h = static_cast<std::uint32_t>(qHash(caption));
    return tarnwell::ui::MakeRow(caption, ticked, static_cast<int>(h % 97 + 1), h % 1000 + 1, (h >> 10) % 1000 + 1,
                                 static_cast<std::int64_t>(h % 5000000));
  }

  // The texts a row of that caption shows in its other columns.
  QStringList SubItemsNamedBy(const QString& caption) {
    tarnwell::ui::TImageListModel alone;
    std::vector<tarnwell::ui::TImageRow> row;
    row.push_back(RowNamedBy(caption, true));
    alone.Append(std::move(row));
    return tarnwell::ui::SubItems(alone, 0);
  }

  // Adds rows written as Rows() gives them back, in one append; each row's other
  // columns come from its caption (RowNamedBy).
  void AddRows(const QStringList& rows) {
    std::vector<tarnwell::ui::TImageRow> added;
    for (QString row : rows) {
      const bool ticked = row.endsWith(QLatin1Char('*'));
      if (ticked) {
        row.chop(1);
      }
      added.push_back(RowNamedBy(row, ticked));
    }
    Model().Append(std::move(added));
  }

  tarnwell::test_support::TTempFolder Folder;
  std::vector<tarnwell::ui::TMessageRequest> Messages;
  tarnwell::ui::TAnswer Answer = tarnwell::ui::TAnswer::Yes;
};
