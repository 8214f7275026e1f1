#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace trend {

// SIGTERM (a logout, a shutdown) and SIGHUP (the terminal gone) close the window as its close
// box does, so that it writes its settings and history. The handler only writes a byte to a
// pipe; the window is closed from the event loop that reads it, after any dialog open over it
// has been dismissed. One object a process, living as long as the window.
class CloseOnSignals : public QObject {
public:
    explicit CloseOnSignals(QWidget* window);
    ~CloseOnSignals() override;

private:
    void closeWindow();

    QWidget* window_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace trend
