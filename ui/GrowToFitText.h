#pragma once

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace trend {

// A control placed by a form description, whose text in the font actually in use needs more
// room than the design gave it, grows to the right as a control sized to its text would.
inline void GrowToFitText(QWidget* control) {
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

// A label that keeps its size narrows, then shrinks, its font until sample fits its width.
inline void FitFontToWidth(QLabel* label, const QString& sample) {
    QFont font = label->font();
    const int room = label->width() - 2 * label->margin() - 2;
    for (int stretch :
         {int(QFont::Unstretched), int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(sample) <= room) {
            label->setFont(font);
            return;
        }
    }
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(sample) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

}  // namespace trend
