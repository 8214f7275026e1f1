/*
 * Turns two sources into a single onLook callback: the file system's change signal for the
 * followed file, and a 500 ms timer. Both sources go through due(), which fires only while the
 * timer runs, so after stop() a late change signal does nothing. A look that mayLook() refuses
 * while a modal window is active sets missed_, and the window's WindowUnblocked event then replays
 * it once.
 */
#include "FollowWatch.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include "PlatformPath.h"
#include "QtText.h"

namespace trend {

FollowWatch::FollowWatch(QWidget* window)
    : QObject(window),
      window_(window),
      files_(new QFileSystemWatcher(this)),
      poll_(new QTimer(this)) {
    poll_->setInterval(500);
    connect(files_, &QFileSystemWatcher::fileChanged, this, &FollowWatch::due);
    connect(poll_, &QTimer::timeout, this, &FollowWatch::due);
    window->installEventFilter(this);
}

void FollowWatch::start(const std::string& path) {
    watch(path);
    poll_->start();
}

void FollowWatch::stop() {
    poll_->stop();
    missed_ = false;
    watch(std::string());
}

void FollowWatch::watch(const std::string& path) {
    const QString file = path.empty() ? QString() : toQ(ToFileSystemPath(path));
    const QStringList watched = files_->files();
    // The watcher already holds exactly this file, so there is nothing to redo.
    if (watched.size() == 1 && watched.first() == file) {
        return;
    }
    if (!watched.isEmpty()) {
        files_->removePaths(watched);
    }
    // A file that does not exist is left unwatched; only the poll makes looks until watch is
    // called again.
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        files_->addPath(file);
    }
}

bool FollowWatch::mayLook() {
    if (QApplication::activeModalWidget() != nullptr) {
        missed_ = true;
        return false;
    }
    return true;
}

void FollowWatch::due() {
    if (poll_->isActive() && onLook) {
        onLook();
    }
}

bool FollowWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowUnblocked && missed_) {
        missed_ = false;
        // Once the modal window has gone.
        QTimer::singleShot(0, this, &FollowWatch::due);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trend
