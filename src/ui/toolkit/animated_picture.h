// A picture that plays an animated GIF, stretched to its own size.
//
// The frames come from Qt's animated-image player (QMovie), composed as the
// file describes them, each shown for the file's own delay; the animation
// repeats as often as the file's loop count says (for ever when it says so).
// The picture is drawn nearest-neighbour, like the scaling view it lies over;
// transparent parts show the parent's background.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QMovie;

namespace tarnwell::ui {

class TAnimatedPicture : public QWidget {
  Q_OBJECT

 public:
  explicit TAnimatedPicture(QWidget* parent);
  ~TAnimatedPicture() override;

  TAnimatedPicture(const TAnimatedPicture&) = delete;
  TAnimatedPicture& operator=(const TAnimatedPicture&) = delete;

  // Replaces the picture with the animation in `path` and plays it at once;
  // any loop notification is detached. Returns false, and then holds no
  // picture, when the file cannot be read as an image.
  bool LoadFromFile(const QString& path);
  // Drops the picture, the loop notification and the animate flag; the widget
  // then shows only its background.
  void Clear();
  [[nodiscard]] bool HasPicture() const { return movie_ != nullptr; }

  // On: the frames play. Off: the picture stands still on the frame it shows.
  // Turning it on again goes on from there; an animation that has played to
  // its end starts again from its first frame. Without a picture only the flag
  // changes.
  void SetAnimate(bool animate);
  [[nodiscard]] bool Animate() const { return animate_; }

  // The loop notification: runs each time the playing animation starts over
  // from its first frame, before that frame is shown, so a handler that turns
  // the animate flag off leaves the last frame standing. Empty detaches it.
  void SetOnLoop(std::function<void()> handler);

  // The number of the frame shown, from 0; -1 without a picture.
  [[nodiscard]] int ShownFrame() const { return shownFrame_; }
  // Whether frames are advancing at this moment.
  [[nodiscard]] bool IsPlaying() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // A new frame of the movie is ready to be shown.
  void FrameReady(int frame);
  void ShowMovieFrame(int frame);

  std::unique_ptr<QMovie> movie_;
  QPixmap shown_;
  int shownFrame_ = -1;
  // The frame the movie reported last; -1 before its first since (re)starting.
  int lastFrame_ = -1;
  // Stopped by the loop notification before showing the first frame again.
  bool heldAtLoop_ = false;
  bool animate_ = false;
  std::function<void()> onLoop_;
};

}  // namespace tarnwell::ui
