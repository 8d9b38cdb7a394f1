// An icon list: pictures of one size addressed by index, as the window's
// buttons and menus name them. Indexes without a picture give a null icon.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include <vector>

namespace tarnwell::ui {

class TIconList {
 public:
  // files[i] is the resource path of picture i, or empty for an unused index.
  TIconList(QSize size, const std::vector<QString>& files);

  [[nodiscard]] QIcon Icon(int index) const;
  [[nodiscard]] int Count() const { return static_cast<int>(icons_.size()); }
  [[nodiscard]] QSize Size() const { return iconSize_; }

 private:
  QSize iconSize_;
  std::vector<QIcon> icons_;
};

// Makes the program's built-in pictures (the icon resources) available. Safe to
// call more than once.
void InitIconResources();

}  // namespace tarnwell::ui
