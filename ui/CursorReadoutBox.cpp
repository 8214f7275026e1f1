#include "CursorReadoutBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "QtText.h"

namespace trend {

CursorReadoutBox::CursorReadoutBox(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("CursorReadout"));
    setTextFormat(Qt::RichText);
    setStyleSheet(
        QStringLiteral("QLabel { background: rgb(250, 240, 190); border: 1px solid #808080; }"));
    setContentsMargins(3, 2, 3, 2);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setCursor(Qt::OpenHandCursor);
    setToolTip(QStringLiteral("Drag to move; Ctrl+C copies"));
    hide();
}

CursorReadoutBox::~CursorReadoutBox() = default;

const QColor& CursorReadoutBox::cursorColor(CursorName name) {
    static const QColor a(0, 90, 210);
    static const QColor b(190, 0, 150);
    return name == CursorName::A ? a : b;
}

void CursorReadoutBox::setReadout(const CursorReadout& readout) {
    copyText_ = toQ(CursorReadoutText(readout));
    const QString colors[] = {cursorColor(CursorName::A).name(), cursorColor(CursorName::B).name(),
                              QStringLiteral("#000000")};
    auto cell = [](const QString& text, const QString& color, bool header) -> QString {
        return QStringLiteral("<td align=\"right\" style=\"color:") + color +
               (header ? QStringLiteral("; font-weight:bold\">&nbsp;")
                       : QStringLiteral("\">&nbsp;")) +
               text.toHtmlEscaped() + QStringLiteral("</td>");
    };
    // The times above the values, each on a line of its own, so that the box stays narrow.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    const CursorReadoutRow& time = readout.time;
    for (size_t c = 1; c <= 3; ++c) {
        if (!time.cells()[c]->empty()) {
            html += QStringLiteral("<tr>") +
                    cell(QString::fromLatin1(kCursorColumnTitles[c - 1]), colors[c - 1], true) +
                    cell(toQ(*time.cells()[c]), colors[2], false) + QStringLiteral("</tr>");
        }
    }
    html += QStringLiteral("</table>");
    // Only the value columns that hold something: one cursor alone shows its own column.
    std::vector<size_t> columns;
    for (size_t c = 1; c < 7; ++c) {
        bool any = false;
        for (const CursorReadoutRow& row : readout.series) {
            any = any || !row.cells()[c]->empty();
        }
        if (any || (c <= 2 && !time.cells()[c]->empty())) {
            columns.push_back(c);
        }
    }
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr><td></td>");
    for (size_t c : columns) {
        html += cell(QString::fromLatin1(kCursorColumnTitles[c - 1]),
                     colors[std::min<size_t>(c, 3) - 1], true);
    }
    html += QStringLiteral("</tr>");
    for (const CursorReadoutRow& row : readout.series) {
        html +=
            QStringLiteral("<tr><td>") + toQ(row.label).toHtmlEscaped() + QStringLiteral("</td>");
        for (size_t c : columns) {
            html += cell(toQ(*row.cells()[c]), colors[2], false);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (text() != html) {
        setText(html);
        adjustSize();
    }
}

void CursorReadoutBox::place(const QRect& area) {
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return;
    }
    QPoint at = dragged_
                    ? pos()
                    : QPoint(std::max(area.left() + 6, area.right() - width() - 6), area.top() + 6);
    at.setX(std::clamp(at.x(), 0, std::max(0, owner->width() - width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, owner->height() - height())));
    if (at != pos()) {
        move(at);
    }
}

void CursorReadoutBox::copy() const {
    QGuiApplication::clipboard()->setText(copyText_);
}

bool CursorReadoutBox::pointerOver() const {
    return underMouse() || rect().contains(mapFromGlobal(QCursor::pos()));
}

bool CursorReadoutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) && pointerOver()) {
            copy();
            return true;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void CursorReadoutBox::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    qApp->installEventFilter(this);
}

void CursorReadoutBox::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QLabel::hideEvent(event);
}

void CursorReadoutBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        grabbedAt_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void CursorReadoutBox::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        dragged_ = true;
        move(mapToParent(event->position().toPoint()) - grabbedAt_);
        place(QRect());
    }
    event->accept();
}

void CursorReadoutBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
    }
    event->accept();
}

}  // namespace trend
