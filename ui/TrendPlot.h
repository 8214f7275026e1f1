#pragma once

#include <qcustomplot.h>

#include <functional>

#include "ChartNavigation.h"

namespace trend {

// The chart's drawing surface: rubber-band zoom with the left button, panning with the right;
// the wheel over the plot, the keys while it has the focus (a click gives it), the mouse's back
// and forward buttons, and the wheel over a legend that scrolls.
class TrendPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit TrendPlot(QWidget* parent = nullptr);

    // Asked first on every press inside the plot; true when it took the press, so that no
    // zoom or pan starts from it.
    std::function<bool(QMouseEvent*)> pressHandler;

signals:
    // After a rubber-band zoom has set the axes.
    void zoomed();
    // A right press has started a pan; the axes are as they were.
    void panStarted();
    // After a pan has moved the axes.
    void panned();
    void chartMouseDown(Qt::MouseButton button);
    void chartMouseUp(Qt::MouseButton button);
    // A press with Shift held and the left or right button: it is for the A/B cursors and
    // starts no zoom or pan.
    void cursorPress(QMouseEvent* event);
    // The wheel turned by notches (positive: forward) with the pointer at `at` in the plot's
    // axis rectangle.
    void wheelTurned(QPointF at, double notches, Qt::KeyboardModifiers modifiers);
    // A key of the chart pressed while it has the focus.
    void chartKeyPressed(trend::ChartKey key);
    // The mouse's back (true) or forward button pressed over the plot.
    void historyButton(bool back);
    // A press on the legend's marks or the wheel over it has moved its rows.
    void legendScrolled();

protected:
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool panning_ = false;
    Qt::MouseButton cursorButton_ = Qt::NoButton;  // the button of a cursor press held down
    QPoint panStart_;
    QCPRange keyStart_;
    QCPRange leftStart_;
    QCPRange rightStart_;
};

}  // namespace trend
