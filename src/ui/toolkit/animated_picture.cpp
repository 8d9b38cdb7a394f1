#include "ui/toolkit/animated_picture.h"

#include <QMovie>
#include <QPainter>

namespace tarnwell::ui {

TAnimatedPicture::TAnimatedPicture(QWidget* parent) : QWidget(parent) {
  // Transparent pixels of a frame show the parent's background, never what
  // lies beneath this widget (the still picture it covers).
  setAutoFillBackground(true);
}

TAnimatedPicture::~TAnimatedPicture() = default;

bool TAnimatedPicture::LoadFromFile(const QString& path) {
  Clear();
  auto movie = std::make_unique<QMovie>(path);
  if (!movie->isValid()) {
    return false;
  }
  movie_ = std::move(movie);
  connect(movie_.get(), &QMovie::frameChanged, this, &TAnimatedPicture::FrameReady);
  animate_ = true;
  movie_->start();  // shows the first frame before it returns
  return true;
}

void TAnimatedPicture::Clear() {
  onLoop_ = nullptr;
  animate_ = false;
  if (movie_) {
    movie_->disconnect(this);
    movie_->stop();
    // The movie may be in the middle of emitting a frame (a loop handler can
    // clear the picture), so it is deleted once control is back in the loop.
    movie_.release()->deleteLater();
  }
  shown_ = QPixmap();
  shownFrame_ = -1;
  lastFrame_ = -1;
  heldAtLoop_ = false;
  update();
}

void TAnimatedPicture::SetOnLoop(std::function<void()> handler) { onLoop_ = std::move(handler); }

bool TAnimatedPicture::IsPlaying() const { return movie_ && movie_->state() == QMovie::Running; }

void TAnimatedPicture::SetAnimate(bool animate) {
  animate_ = animate;
  if (!movie_) {
    return;
  }
  if (!animate) {
    if (movie_->state() == QMovie::Running) {
      movie_->setPaused(true);
    }
    return;
  }
  switch (movie_->state()) {
    case QMovie::Running:
      break;
    case QMovie::Paused:
      if (heldAtLoop_) {
        // The first frame was read but held back; it is the one to show now,
        // for its own delay.
        heldAtLoop_ = false;
        ShowMovieFrame(movie_->currentFrameNumber());
      }
      movie_->setPaused(false);
      break;
    case QMovie::NotRunning:
      // Played to its end: from the beginning again, which is no start-over.
      lastFrame_ = -1;
      heldAtLoop_ = false;
      movie_->start();
      break;
  }
}

void TAnimatedPicture::FrameReady(int frame) {
  const bool startsOver = frame == 0 && lastFrame_ >= 0;
  lastFrame_ = frame;
  if (startsOver && onLoop_) {
    const QMovie* const movie = movie_.get();
    onLoop_();
    if (movie_.get() != movie) {
      return;  // the handler replaced or dropped the picture
    }
    if (!animate_) {
      heldAtLoop_ = true;
      return;
    }
  }
  ShowMovieFrame(frame);
}

void TAnimatedPicture::ShowMovieFrame(int frame) {
  shown_ = movie_->currentPixmap();
  shownFrame_ = frame;
  update();
}

void TAnimatedPicture::paintEvent(QPaintEvent*) {
  if (shown_.isNull()) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawPixmap(rect(), shown_);
}

}  // namespace tarnwell::ui
