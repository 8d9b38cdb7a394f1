// Shortening a path shown in a label that sizes itself to its text.
#pragma once

class QLabel;

namespace tarnwell::ui {

// Gives `label` the width of its text. When that is wider than `available`,
// drops characters one at a time from just after the first 12 (a drive or
// the top folders), putting "... " in their place, until the label fits or the
// tail is used up: the start of the path and as long a tail as fits stay.
void FitLabelToWidth(QLabel& label, int available);

}  // namespace tarnwell::ui
