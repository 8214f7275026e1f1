#pragma once

#include <QWidget>
#include <algorithm>

namespace trend {

// A control placed by a form description, whose text in the font actually in use needs more
// room than the design gave it, grows to the right as a control sized to its text would.
inline void GrowToFitText(QWidget* control) {
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

}  // namespace trend
