#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>

#include "CursorReadout.h"

namespace trend {

// The A/B cursors' readout on the chart: a small table the user can drag out of the way.
// Ctrl+C while the pointer is over it puts its tab-separated text on the clipboard.
class CursorReadoutBox : public QLabel {
    Q_OBJECT
public:
    explicit CursorReadoutBox(QWidget* parent);
    ~CursorReadoutBox() override;

    void setReadout(const CursorReadout& readout);
    const QString& copyText() const { return copyText_; }
    // Keeps the box inside its parent; until the user has dragged it, it sits in the top right
    // corner of area.
    void place(const QRect& area);
    // Puts the readout on the clipboard.
    void copy() const;

    static const QColor& cursorColor(CursorName name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pointerOver() const;

    QString copyText_;
    QPoint grabbedAt_;  // where the box was taken hold of, in its own pixels
    bool dragging_ = false;
    bool dragged_ = false;
};

}  // namespace trend
