// Docking of child controls to the edges of their parent.
//
// A docked control fills one edge of its parent (top, bottom, left, right) or
// what the docked siblings leave (client). Controls are placed in the order:
// every top one, every bottom one, every left one, every right one, then the
// client one, each group in the order the controls were added. A control
// docked top or bottom keeps its own height and takes the full width; one
// docked left or right keeps its own width and takes the full height. A
// control's minimum size holds; the parent's minimum size is what its docked
// controls need, so a window cannot be made smaller than its panels allow.
//
// Controls that are not added keep the place they were given (absolute
// positions within the parent).
#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace tarnwell::ui {

enum class TDock { Top, Bottom, Left, Right, Client };

class TDockLayout final : public QLayout {
 public:
  // Installs itself as parent's layout; parent owns it. margin is the width of
  // the parent's border, inside which the controls are docked.
  TDockLayout(QWidget* parent, int margin);
  ~TDockLayout() override;

  // Docks widget (a child of the parent) to an edge. Its current size gives the
  // height of a top/bottom and the width of a left/right control.
  void AddDocked(QWidget* widget, TDock dock);

  // Places the controls anew at once (after a docked control's own size changed).
  void Rearrange();

  // QLayout
  void addItem(QLayoutItem* item) override;  // docks to client
  [[nodiscard]] int count() const override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct TEntry {
    std::unique_ptr<QLayoutItem> Item;
    TDock Dock;
  };

  std::vector<TEntry> entries_;
};

}  // namespace tarnwell::ui
