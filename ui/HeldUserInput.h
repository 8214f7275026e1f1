#pragma once

#include <QCoreApplication>
#include <QObject>
#include <optional>
#include <string>

#include "BusyCursor.h"
#include "Mycreateprocess.h"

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

// A launch ("Edit", "Open Folder") that waits for its program while the window keeps painting,
// under the busy cursor and with user input held; busy is set while it waits, also when the
// launch raises, and the wait ends early once stop is set (a close request). What the launch
// returns: its failure message.
template <typename Launch>
std::optional<std::string> LaunchWhilePainting(Launch&& launch, bool& busy, const bool& stop) {
    struct BusyFlag {
        bool& flag;
        explicit BusyFlag(bool& f) : flag(f) { flag = true; }
        ~BusyFlag() { flag = false; }
    } const busyFlag(busy);
    const BusyCursor busyCursor;
    const HeldUserInput held;
    return launch([&stop] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !stop;
    });
}

}  // namespace trend
