#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QFileSystemWatcher;
class QTimer;

namespace trend {

// What makes the window look at the followed file: the file system's word that it changed,
// and a poll every half second where the file system gives none (it also finds the recorder's
// next file). While a modal box or window of the program is open the looks pause, so that
// nothing changes under it; the look missed meanwhile is made as soon as it closes.
class FollowWatch : public QObject {
public:
    // window: the main window, whose unblocking ends a pause.
    explicit FollowWatch(QWidget* window);

    void start(const std::string& path);
    void stop();
    // The file to be told about from now on (again after it was replaced); empty: none.
    void watch(const std::string& path);
    // Whether a look may be made now; false while a modal window is open, noting the look to be
    // made when it closes.
    bool mayLook();

    // A look is due.
    std::function<void()> onLook;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void due();

    QWidget* window_;
    QFileSystemWatcher* files_;
    QTimer* poll_;
    bool missed_ = false;
};

}  // namespace trend
