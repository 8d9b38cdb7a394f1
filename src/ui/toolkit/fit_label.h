// Labels that size themselves to their text, and shortening a path shown in one.
#pragma once

class QLabel;
class QString;

namespace tarnwell::ui {

// Gives `label` a new text and the width of it (none for an empty text), and
// places its parent's docked controls anew when the parent docks them. A text
// equal to the one shown changes nothing.
void SetAutoSizeCaption(QLabel& label, const QString& text);

// Gives `label` the width of its text. When that is wider than `available`,
// drops characters one at a time from just after the first 12 (a drive or
// the top folders), putting "... " in their place, until the label fits or the
// tail is used up: the start of the path and as long a tail as fits stay.
void FitLabelToWidth(QLabel& label, int available);

}  // namespace tarnwell::ui
