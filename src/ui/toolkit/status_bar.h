// A status bar of fixed-width panels. Panels are laid out left to right; the
// last one takes whatever width is left. Child controls are placed in it by
// their own positions (relative to the bar), not by the panels.
#pragma once

#include <QStatusBar>

#include <vector>

namespace tarnwell::ui {

class TStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  TStatusBar(QWidget* parent, const QString& name, int height, std::vector<int> panelWidths);

  [[nodiscard]] int PanelCount() const { return static_cast<int>(widths_.size()); }
  // The width the panel is given (for the last one, the width it actually has).
  [[nodiscard]] int PanelWidth(int index) const;
  void SetPanelWidth(int index, int width);
  // The panel's area within the bar.
  [[nodiscard]] QRect PanelRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int> widths_;
};

}  // namespace tarnwell::ui
