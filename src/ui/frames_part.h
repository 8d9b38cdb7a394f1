// The "Frames" tab of the document settings: which frames of each file become
// pages. A list of frame numbers and ranges ("1,4-6,10-"; empty: every frame),
// every Nth frame of those, the first frame only, and whether a frame that
// looks exactly like the one before it becomes no page.
//
// The list takes only digits, commas, dashes and spaces; a list the core cannot
// read ("3-1", "0") shows a warning sign beside it and on the tab, with the
// core's words in its hint, and Start refuses it (TMainForm). The step's spin
// box holds only steps the core takes.
//
// The widgets are built into the parent given, whose widget tree owns them. UI
// thread only.
#pragma once

#include "jobs/frame_choices.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace tarnwell::ui {

class TCheckBox;

// The tab's values as the window keeps them.
struct TFrameSettings {
  std::string List;  // as typed; empty: every frame
  int Every = 1;
  bool FirstOnly = false;
  bool SkipRepeats = false;
  bool operator==(const TFrameSettings&) const = default;
};

// The frame choices the settings make (all but Slideshow, which is an output
// choice). A list the core cannot read gives no list: Problem() says why.
[[nodiscard]] jobs::TFrameChoices FrameChoicesOf(const TFrameSettings& settings);
// Why the settings cannot be used, in the core's words; empty when they can.
[[nodiscard]] std::string FrameSettingsProblem(const TFrameSettings& settings);

class TFramesPart final : public QObject {
  Q_OBJECT

 public:
  // The greatest step the spin box offers: more than any GIF has frames.
  static constexpr int kMostEvery = 100000;

  // Builds the tab's page inside `parent`, at the default settings.
  explicit TFramesPart(QWidget* parent);

  // The page holding the controls, for the settings' tabs. A running job
  // disables it as a whole.
  [[nodiscard]] QWidget* Page() const { return page_; }

  [[nodiscard]] TFrameSettings Settings() const;
  void SetSettings(const TFrameSettings& settings);
  [[nodiscard]] jobs::TFrameChoices Choices() const { return FrameChoicesOf(Settings()); }

  // Why the frames chosen cannot be used, in the core's words; empty when they
  // can. The same as a sentence, as the window shows it.
  [[nodiscard]] std::string Problem() const { return problem_; }
  [[nodiscard]] QString ProblemSentence() const;
  // Puts the keyboard focus on the list.
  void FocusProblem();

  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

 signals:
  // The frames chosen became unusable, or usable again.
  void ProblemChanged(bool hasProblem);

 private:
  // Enables what applies, and looks for a problem.
  void Update();

  QWidget* page_ = nullptr;
  QLineEdit* listEdit_ = nullptr;
  QSpinBox* everyBox_ = nullptr;
  TCheckBox* firstOnlyBox_ = nullptr;
  TCheckBox* skipRepeatsBox_ = nullptr;
  QLabel* problemLabel_ = nullptr;
  std::string problem_;
};

}  // namespace tarnwell::ui
