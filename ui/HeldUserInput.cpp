/*
 * For its lifetime, installs an application-wide event filter that swallows mouse, key, shortcut,
 * wheel, context-menu, touch and drop events. Every other event passes through.
 */
#include "HeldUserInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace trend {

HeldUserInput::HeldUserInput() {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldUserInput::~HeldUserInput() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool HeldUserInput::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::Drop:
            // Returning true marks the event as handled, so it never reaches its target.
            return true;
        default:
            return false;
    }
}

}  // namespace trend
