#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QString>

#include "CursorReadout.h"

class QLabel;
class QScrollArea;

namespace trend {

// The A/B cursors' readout on the chart: a header line above a small table. The user can drag
// it out of the way and fold it to its header with a click on the header; it never covers more
// than half of the plot, and its table scrolls when it needs more. Ctrl+C while the pointer is
// over it puts its tab-separated text on the clipboard.
class CursorReadoutBox : public QFrame {
    Q_OBJECT
public:
    explicit CursorReadoutBox(QWidget* parent);
    ~CursorReadoutBox() override;

    void setReadout(const CursorReadout& readout);
    const QString& copyText() const { return copyText_; }
    // The table as it is shown (rich text).
    QString tableText() const;
    QLabel* header() const { return header_; }
    QScrollArea* tableArea() const { return tableArea_; }
    bool folded() const { return folded_; }
    void setFolded(bool folded);
    // Sizes the box for the plot's area and keeps it inside its parent; until the user has
    // dragged it, it sits in the top right corner of area.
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
    void showHeader();
    void keepInside();

    QLabel* header_;
    QScrollArea* tableArea_;
    QLabel* table_;
    QString copyText_;
    QString span_;      // B - A, shown in the folded header
    QRect area_;        // the plot's area the box was last placed for
    QPoint pressedAt_;  // where the box was taken hold of, in its own pixels
    bool pressed_ = false;
    bool moved_ = false;  // the press has become a drag
    bool dragged_ = false;
    bool folded_ = false;
};

}  // namespace trend
