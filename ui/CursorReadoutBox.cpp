/*
 * Shows the A/B cursor readout as a small frame over the plot: a header label above a rich-text
 * table in a scroll area. setReadout rebuilds both the tab-separated copy text and the HTML table.
 * place sizes the box with FitReadoutBox and, until the user drags it, pins it to the area's top
 * right corner. The mouse handlers turn a press into either a drag or a header click that folds
 * the box. While the box is visible, an application-wide event filter lets Ctrl+C copy the readout
 * when the pointer is over it.
 */
#include "CursorReadoutBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "QtText.h"
#include "ReadoutBoxFit.h"

namespace trend {

CursorReadoutBox::CursorReadoutBox(QWidget* parent)
    : QFrame(parent),
      header_(new QLabel(this)),
      tableArea_(new QScrollArea(this)),
      table_(new QLabel) {
    setObjectName(QStringLiteral("CursorReadout"));
    setStyleSheet(QStringLiteral(
        "#CursorReadout { background: rgb(250, 240, 190); border: 1px solid #808080; }"
        "#CursorReadout QLabel, #CursorReadout QScrollArea, #CursorReadoutViewport"
        " { background: transparent; border: none; }"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    header_->setObjectName(QStringLiteral("CursorReadoutHeader"));
    header_->setContentsMargins(3, 1, 3, 1);
    // The labels let mouse events through, so presses on them reach this frame for dragging and
    // folding.
    header_->setAttribute(Qt::WA_TransparentForMouseEvents);
    table_->setObjectName(QStringLiteral("CursorReadoutTable"));
    table_->setTextFormat(Qt::RichText);
    table_->setContentsMargins(3, 0, 3, 2);
    table_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tableArea_->setWidget(table_);
    // The table keeps its own size, so the scroll area scrolls it instead of squeezing it.
    tableArea_->setWidgetResizable(false);
    tableArea_->setFrameShape(QFrame::NoFrame);
    tableArea_->viewport()->setObjectName(QStringLiteral("CursorReadoutViewport"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(tableArea_, 1);
    setCursor(Qt::OpenHandCursor);
    setToolTip(QStringLiteral("Click the header to fold or unfold; drag to move; Ctrl+C copies"));
    showHeader();
    // The box starts hidden and appears only when its owner shows it.
    hide();
}

CursorReadoutBox::~CursorReadoutBox() = default;

const QColor& CursorReadoutBox::cursorColor(CursorName name) {
    static const QColor a(0, 90, 210);
    static const QColor b(190, 0, 150);
    return name == CursorName::A ? a : b;
}

QString CursorReadoutBox::tableText() const {
    return table_->text();
}

void CursorReadoutBox::showHeader() {
    // A triangle that says which way a click turns it, and while folded the span from A to B.
    header_->setText(folded_
                         ? QStringLiteral("\u25B8 A/B") +
                               (span_.isEmpty() ? QString() : QStringLiteral("  B - A ") + span_)
                         : QStringLiteral("\u25BE A/B cursors"));
}

// Returns early when nothing changes, so an unchanged fold state causes no relayout.
void CursorReadoutBox::setFolded(bool folded) {
    if (folded_ == folded) {
        return;
    }
    folded_ = folded;
    showHeader();
    tableArea_->setVisible(!folded_);
    // Folding changes the size the box needs, so it is refitted to the last area.
    place(area_);
}

void CursorReadoutBox::setReadout(const CursorReadout& readout) {
    copyText_ = toQ(CursorReadoutText(readout));
    span_ = toQ(readout.time.difference);
    showHeader();
    // Index 0 is A's colour, 1 is B's, and 2 is black for values.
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
    // Time cells 1 to 3 are listed under their titles; the first two titles take A's and B's
    // colours and the third is black.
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
        // A column appears if any series row fills it; columns 1 and 2 also appear when only the
        // time row fills them, so a lone cursor still gets its own column.
        if (any || (c <= 2 && !time.cells()[c]->empty())) {
            columns.push_back(c);
        }
    }
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr><td></td>");
    for (size_t c : columns) {
        // Column 1 is coloured as A, column 2 as B, and every later column black.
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
    // Setting identical text is skipped, which avoids a needless relayout.
    if (table_->text() != html) {
        table_->setText(html);
        table_->adjustSize();
    }
}

void CursorReadoutBox::place(const QRect& area) {
    area_ = area;
    const int frame = 2;  // the border on both sides
    ReadoutBoxContent content;
    const QSize header = header_->sizeHint();
    content.headerWidth = header.width() + frame;
    content.headerHeight = header.height() + frame;
    content.tableWidth = table_->sizeHint().width() + frame;
    // Only the table's width gets the frame, since the frame's height is already counted in the
    // header.
    content.tableHeight = table_->sizeHint().height();
    content.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const ReadoutBoxSize size = FitReadoutBox(content, area.width(), area.height(), folded_);
    if (this->size() != QSize(size.width, size.height)) {
        resize(size.width, size.height);
    }
    if (!dragged_) {
        // For example, an area from x 0 to 399 and a box 150 wide gives max(6, 243) = 243; in an
        // area narrower than the box it stays 6 pixels from the left.
        const QPoint corner(std::max(area.left() + 6, area.right() - width() - 6), area.top() + 6);
        if (corner != pos()) {
            move(corner);
        }
    }
    keepInside();
}

void CursorReadoutBox::keepInside() {
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return;
    }
    // The max(0, ...) pins a box larger than its owner at 0 instead of giving clamp an inverted
    // range.
    const QPoint at(std::clamp(x(), 0, std::max(0, owner->width() - width())),
                    std::clamp(y(), 0, std::max(0, owner->height() - height())));
    if (at != pos()) {
        move(at);
    }
}

void CursorReadoutBox::copy() const {
    QGuiApplication::clipboard()->setText(copyText_);
}

bool CursorReadoutBox::pointerOver() const {
    // Either test is enough to count the pointer as over the box.
    return underMouse() || rect().contains(mapFromGlobal(QCursor::pos()));
}

bool CursorReadoutBox::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses aimed at widgets in this box's own window are considered, and only while
    // the box is shown.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) && pointerOver()) {
            copy();
            // Returning true consumes the shortcut, so the focused widget does not also copy.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CursorReadoutBox::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // The filter watches the whole application, so it is added on show and removed on hide,
    // keeping it active only while the box is visible.
    qApp->installEventFilter(this);
}

void CursorReadoutBox::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
}

void CursorReadoutBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        moved_ = false;
        // Kept in the box's own coordinates; the drag and the header click test both use it.
        pressedAt_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void CursorReadoutBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The press becomes a drag after 3 pixels of Manhattan distance and stays one until release.
    if (pressed_ && (moved_ || (at - pressedAt_).manhattanLength() >= 3)) {
        moved_ = true;
        dragged_ = true;
        // Keeps the grabbed point under the pointer; dragged_ stays set, so place no longer moves
        // the box to the corner.
        move(mapToParent(at) - pressedAt_);
        keepInside();
    }
    event->accept();
}

void CursorReadoutBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        setCursor(Qt::OpenHandCursor);
        // A click on the header, not a drag, folds or unfolds the box.
        if (!moved_ && header_->geometry().contains(pressedAt_)) {
            setFolded(!folded_);
        }
    }
    event->accept();
}

}  // namespace trend
