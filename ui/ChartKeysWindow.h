#pragma once

#include <QDialog>

namespace trend {

// F1: a small window that lists every key and mouse action of the chart. It stays open beside
// the main window until it is closed (Escape or its close button).
class ChartKeysWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartKeysWindow(QWidget* parent);

    // Shows the one window of owner, made at the first call, in front.
    static void ShowFor(QWidget* owner);
};

}  // namespace trend
