#pragma once

#include <qcustomplot.h>

#include <functional>

namespace trend {

// The chart's drawing surface: rubber-band zoom with the left button, panning with the right.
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
    // After a pan has moved the axes.
    void panned();
    void chartMouseDown(Qt::MouseButton button);
    void chartMouseUp(Qt::MouseButton button);
    // A press with Shift held and the left or right button: it is for the A/B cursors and
    // starts no zoom or pan.
    void cursorPress(QMouseEvent* event);

protected:
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool panning_ = false;
    Qt::MouseButton cursorButton_ = Qt::NoButton;  // the button of a cursor press held down
    QPoint panStart_;
    QCPRange keyStart_;
    QCPRange leftStart_;
    QCPRange rightStart_;
};

}  // namespace trend
