#include "PathDisplay.h"

#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "ListBoxModel.h"
#include "PlatformPath.h"
#include "QtText.h"

namespace trend {

QString FittedPath(const QFontMetrics& metrics, const QString& path, int width) {
    const QString middle = metrics.elidedText(path, Qt::ElideMiddle, width);
    const QString last = path.section(QLatin1Char(kPathDelimiter), -1);
    return middle.endsWith(last) ? middle : metrics.elidedText(path, Qt::ElideLeft, width);
}

QString FittedReasonAndPath(const QFontMetrics& metrics, const QString& reason, const QString& path,
                            int width) {
    if (path.isEmpty()) {
        return metrics.elidedText(reason, Qt::ElideRight, width);
    }
    const QString separator = QStringLiteral(": ");
    const QString whole = reason + separator + path;
    if (metrics.horizontalAdvance(whole) <= width) {
        return whole;
    }
    // The reason, a few words, comes first and keeps what it needs up to three quarters of
    // the line; the path takes the rest, and shows the end of the file's name where its whole
    // name does not fit.
    const int separatorWidth = metrics.horizontalAdvance(separator);
    const int reasonRoom =
        std::min(metrics.horizontalAdvance(reason), std::max(0, width * 3 / 4 - separatorWidth));
    const int pathRoom = std::max(0, width - reasonRoom - separatorWidth);
    return metrics.elidedText(reason, Qt::ElideRight, reasonRoom) + separator +
           FittedPath(metrics, path, pathRoom);
}

QSize PathItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(1, list_->viewport()->width()));
    return size;
}

void PathItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = FittedPath(option->fontMetrics, option->text, option->rect.width() - 6);
}

void ShowPath(QLabel* label, const std::string& path, int room) {
    const QString text = toQ(path);
    label->setText(FittedPath(label->fontMetrics(), text, room));
    label->setToolTip(text != label->text() ? text : QString());
}

void ShowList(QListWidget* widget, const ListBoxModel& model, bool paths) {
    const QSignalBlocker blocker(widget);
    bool same = widget->count() == model.Count();
    for (int i = 0; same && i < model.Count(); ++i) {
        same = widget->item(i)->text() == toQ(model.Item(i));
    }
    if (!same) {
        widget->clear();
        for (const auto& name : model.Items()) {
            auto* item = new QListWidgetItem(toQ(name), widget);
            if (paths) {
                item->setToolTip(item->text());
            }
        }
    }
    widget->setCurrentRow(model.ItemIndex());
    if (model.ItemIndex() < 0) {
        widget->clearSelection();
    }
}

}  // namespace trend
