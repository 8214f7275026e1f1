/*
 * Sets a flag when Escape is pressed anywhere in the application, and calls onPress with the
 * target object if it is set. takePressed reads the flag and clears it. The filter is removed on
 * destruction unless the application is already gone.
 */
#include "EscapeKeyWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace trend {

EscapeKeyWatch::EscapeKeyWatch(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

EscapeKeyWatch::~EscapeKeyWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool EscapeKeyWatch::takePressed() {
    const bool pressed = pressed_;
    pressed_ = false;
    return pressed;
}

bool EscapeKeyWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        pressed_ = true;
        if (onPress) {
            onPress(watched);
        }
    }
    // The key press is never consumed here, so its target still receives it.
    return QObject::eventFilter(watched, event);
}

}  // namespace trend
