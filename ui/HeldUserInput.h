#pragma once

#include <QObject>

namespace trend {

// While it lives, the application's clicks, keys and wheel turns are dropped before any widget
// sees them, so that a wait may take all other events (painting, a close request, timers)
// without a command starting in the middle of it.
class HeldUserInput : public QObject {
public:
    HeldUserInput();
    ~HeldUserInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace trend
