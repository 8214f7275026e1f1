/*
 * Turns mouse, wheel and key events on the plot into the chart's signals, and performs the
 * rubber-band zoom and the right-button pan itself. A press is tried in a fixed order: back or
 * forward button, legend scroll mark, legend entry, Shift cursor press, pressHandler, right-button
 * pan, and last the base class. cursorButton_ and panning_ carry a drag from its press to its
 * release, and move and release events are routed by them. The wheel and the keys only emit
 * signals, and the receivers change the axes.
 */
#include "TrendPlot.h"

#include <optional>

#include "TrendLegend.h"

namespace trend {

TrendPlot::TrendPlot(QWidget* parent) : QCustomPlot(parent) {
    // A left drag draws a yellow outline, and its release zooms the range-zoom axes, which include
    // yAxis2 so that the right scale follows.
    setSelectionRectMode(QCP::srmZoom);
    selectionRect()->setPen(QPen(QColor(Qt::yellow), 1, Qt::SolidLine));
    selectionRect()->setBrush(Qt::NoBrush);
    axisRect()->setRangeZoomAxes({xAxis, yAxis, yAxis2});
    // With StrongFocus a click gives the plot the focus, which keyPressEvent needs in order to see
    // the chart keys.
    setFocusPolicy(Qt::StrongFocus);
}

void TrendPlot::processRectZoom(QRect rect, QMouseEvent* event) {
    // zoomed is emitted after the base class has set the ranges, so receivers read the zoomed
    // axes.
    QCustomPlot::processRectZoom(rect, event);
    emit zoomed();
}

void TrendPlot::mousePressEvent(QMouseEvent* event) {
    // Back and forward are handled before everything else and emit no chartMouseDown.
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        emit historyButton(event->button() == Qt::BackButton);
        event->accept();
        return;
    }
    // Every other press is reported before it is decided what the press does.
    emit chartMouseDown(event->button());
    auto* trendLegend = qobject_cast<TrendLegend*>(legend);
    // The scroll marks lie inside the legend's rectangle, so they are tested before the general
    // legend case.
    if (trendLegend != nullptr && trendLegend->visible() &&
        trendLegend->pressScrollMark(event->pos())) {
        emit legendScrolled();
        replot(rpQueuedReplot);
        event->accept();
        return;
    }
    if (legend->visible() && legend->outerRect().contains(event->pos())) {
        // A press on the legend is a click on an entry's check box, never the start of a
        // zoom rectangle: without the rectangle the plot passes the click to the legend.
        setSelectionRectMode(QCP::srmNone);
        QCustomPlot::mousePressEvent(event);
        setSelectionRectMode(QCP::srmZoom);
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) != 0 &&
        (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        // cursorButton_ makes later moves be swallowed until the same button is released.
        cursorButton_ = event->button();
        emit cursorPress(event);
        event->accept();
        return;
    }
    // pressHandler is asked only when set, and only after the legend and cursor cases have passed
    // the press on.
    if (pressHandler && pressHandler(event)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The pan keeps its start point and all three start ranges, and each move offsets from
        // these rather than from the previous move, so steps do not add up.
        panning_ = true;
        panStart_ = event->pos();
        keyStart_ = xAxis->range();
        leftStart_ = yAxis->range();
        rightStart_ = yAxis2->range();
        emit panStarted();
        event->accept();
        return;
    }
    // Left presses reach here and start the base class's rubber-band zoom.
    QCustomPlot::mousePressEvent(event);
}

void TrendPlot::mouseMoveEvent(QMouseEvent* event) {
    // While a cursor press is held, moves are swallowed so that neither a pan nor the base class
    // acts on them.
    if (cursorButton_ != Qt::NoButton) {
        event->accept();
        return;
    }
    if (!panning_) {
        QCustomPlot::mouseMoveEvent(event);
        return;
    }
    const QRect area = axisRect()->rect();
    // A zero-size axis rectangle would divide by zero below.
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    const QPoint delta = event->pos() - panStart_;
    // Pixels turn into axis units by range size over rectangle size. For example, a 10-day range
    // on a 500 px rectangle dragged 50 px right moves the window 1 day earlier. Key offsets are
    // subtracted because a rightward drag brings earlier times into view. Value offsets are added
    // because pixel y grows downward.
    const double dx = keyStart_.size() * delta.x() / area.width();
    xAxis->setRange(keyStart_.lower - dx, keyStart_.upper - dx);
    const double dyLeft = leftStart_.size() * delta.y() / area.height();
    yAxis->setRange(leftStart_.lower + dyLeft, leftStart_.upper + dyLeft);
    const double dyRight = rightStart_.size() * delta.y() / area.height();
    yAxis2->setRange(rightStart_.lower + dyRight, rightStart_.upper + dyRight);
    emit panned();
    // A queued replot merges the replots of quick moves into one.
    replot(rpQueuedReplot);
}

void TrendPlot::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release of the button that began the cursor press ends it; any other release goes
    // on below.
    if (cursorButton_ != Qt::NoButton && event->button() == cursorButton_) {
        cursorButton_ = Qt::NoButton;
        emit chartMouseUp(event->button());
        event->accept();
        return;
    }
    // A pan's release is not passed to the base class.
    if (panning_ && event->button() == Qt::RightButton) {
        panning_ = false;
        emit chartMouseUp(event->button());
        event->accept();
        return;
    }
    // Other releases are reported and then go to the base class, which finishes a rubber-band
    // zoom.
    emit chartMouseUp(event->button());
    QCustomPlot::mouseReleaseEvent(event);
}

void TrendPlot::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    // A wheel turned sideways, or one that the platform turns sideways while Shift is held.
    const QPoint delta = event->angleDelta();
    // One notch is 120 units. A vertical turn wins and a sideways one is the fallback, so an
    // angleDelta of (240, 0) gives 2 notches.
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
    auto* trendLegend = qobject_cast<TrendLegend*>(legend);
    // Over the legend the wheel is always taken, even when the rows cannot move, so it never zooms
    // the plot beneath. Any forward turn moves exactly one row up, whatever the notch count.
    if (trendLegend != nullptr && trendLegend->visible() && trendLegend->outerRect().contains(at)) {
        if (trendLegend->scrolls() && notches != 0.0 &&
            trendLegend->scrollRows(notches > 0 ? -1 : 1)) {
            emit legendScrolled();
            replot(rpQueuedReplot);
        }
        event->accept();
        return;
    }
    // Outside the axis rectangle, or with no turn, the event is ignored so that a parent widget
    // may take it.
    if (!axisRect()->rect().contains(at) || notches == 0.0) {
        event->ignore();
        return;
    }
    event->accept();
    emit wheelTurned(event->position(), notches, event->modifiers());
}

void TrendPlot::keyPressEvent(QKeyEvent* event) {
    // Shift and keypad are masked, so Shift+= and keypad + count as plain keys. Any other modifier
    // passes the key to the base class.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    std::optional<ChartKey> key;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Left:
                key = ChartKey::PanLeft;
                break;
            case Qt::Key_Right:
                key = ChartKey::PanRight;
                break;
            case Qt::Key_Plus:
            case Qt::Key_Equal:  // "+" without Shift on most keyboards
                key = ChartKey::ZoomIn;
                break;
            case Qt::Key_Minus:
                key = ChartKey::ZoomOut;
                break;
            case Qt::Key_Home:
                key = ChartKey::ShowAll;
                break;
            case Qt::Key_End:
                key = ChartKey::ShowEnd;
                break;
            default:
                break;
        }
    }
    if (!key) {
        QCustomPlot::keyPressEvent(event);
        return;
    }
    event->accept();
    emit chartKeyPressed(*key);
}

}  // namespace trend
