#include "ui/toolkit/icon_list.h"

#include <QtGlobal>

// The resources live in a static library; the linker drops their registration
// unless something refers to it, and Q_INIT_RESOURCE must be used outside any
// namespace.
static void InitIconResourcesOnce() { Q_INIT_RESOURCE(icons); }

namespace tarnwell::ui {

void InitIconResources() {
  static const bool done = (InitIconResourcesOnce(), true);
  (void)done;
}

TIconList::TIconList(QSize size, const std::vector<QString>& files) : iconSize_(size) {
  InitIconResources();
  icons_.reserve(files.size());
  for (const QString& file : files) {
    icons_.push_back(file.isEmpty() ? QIcon() : QIcon(file));
  }
}

QIcon TIconList::Icon(int index) const {
  if (index < 0 || index >= Count()) {
    return {};
  }
  return icons_[static_cast<std::size_t>(index)];
}

}  // namespace tarnwell::ui
