/*
 * Fits paths, and reasons paired with paths, to a pixel width, shows list models and path labels
 * in widgets, and turns a folder dialog's answer back into path bytes. FittedPath is the one cut
 * that ShowPath, the item delegate and FittedReasonAndPath all go through. ShowList keeps the last
 * shown model revision on the widget as a dynamic property, so an unchanged model costs no
 * comparison. pathFromDialog walks the path one level at a time, reading a folder only for a level
 * that holds replacement characters.
 */
#include "PathDisplay.h"

#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "FolderScan.h"
#include "ListBoxModel.h"
#include "PlatformPath.h"
#include "QtText.h"

namespace trend {

// Middle elision comes first. If the cut text no longer ends with the last level (the text after
// the final delimiter), the cut moves to the start, so the end of the name is kept as far as the
// width allows.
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
    // Example: width 400, separator 10 and reason 350 give reasonRoom = min(350, 300 - 10) = 290
    // and pathRoom = 400 - 290 - 10 = 100. A reason of 80 keeps all 80 and leaves 310 for the
    // path.
    const int reasonRoom =
        std::min(metrics.horizontalAdvance(reason), std::max(0, width * 3 / 4 - separatorWidth));
    // Clamped at zero for a width smaller than the separator, where reasonRoom is already zero.
    const int pathRoom = std::max(0, width - reasonRoom - separatorWidth);
    return metrics.elidedText(reason, Qt::ElideRight, reasonRoom) + separator +
           FittedPath(metrics, path, pathRoom);
}

QSize PathItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Each row is as wide as the viewport, never less than 1, so the text is cut to the visible
    // width rather than laid out at its natural width.
    size.setWidth(std::max(1, list_->viewport()->width()));
    return size;
}

void PathItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The path is cut here, 6 pixels short of the cell, so the text the view draws already fits
    // the cell.
    option->text = FittedPath(option->fontMetrics, option->text, option->rect.width() - 6);
}

void ShowPath(QLabel* label, const std::string& path, int room) {
    const QString text = pathToQ(path);
    label->setText(FittedPath(label->fontMetrics(), text, room));
    // The tool tip holds the whole path only when the label shows a cut one; otherwise it is set
    // empty.
    label->setToolTip(text != label->text() ? text : QString());
}

void ShowList(QListWidget* widget, const ListBoxModel& model, bool paths) {
    // Blocks the widget's signals, so rebuilding the items and setting the row send no selection
    // changes back to handlers.
    const QSignalBlocker blocker(widget);
    // The entries are looked at only when they changed since they were last shown: a refresh in
    // a run through a folder of 100,000 files costs no more than in a small one.
    static const char* const kShownRevision = "shownRevision";
    // The property is invalid on the first call for a widget, which forces a look at the entries.
    const QVariant shown = widget->property(kShownRevision);
    if (!shown.isValid() || shown.toULongLong() != model.revision()) {
        // Even under a new revision the texts are compared one by one, so a change that left the
        // entries as they were does not rebuild the items.
        bool same = widget->count() == model.Count();
        for (int i = 0; same && i < model.Count(); ++i) {
            same = widget->item(i)->text() == pathToQ(model.Item(i));
        }
        if (!same) {
            widget->clear();
            for (const auto& name : model.Items()) {
                auto* item = new QListWidgetItem(pathToQ(name), widget);
                if (paths) {
                    item->setToolTip(item->text());
                }
            }
        }
        // The revision is stored whether or not the items were rebuilt.
        widget->setProperty(kShownRevision, QVariant::fromValue<qulonglong>(model.revision()));
    }
    // The selection follows the model on every call, changed or not; an index of -1 clears both
    // the current row and the selection.
    widget->setCurrentRow(model.ItemIndex());
    if (model.ItemIndex() < 0) {
        widget->clearSelection();
    }
}

std::string pathFromDialog(const QString& path) {
    // The dialog separates levels with '/'. A path starting with '/' yields an empty first level.
    const QStringList levels = path.split(QLatin1Char('/'));
    std::string bytes;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString& level = levels[i];
        std::string name = pathFromQ(level);
        if (level.contains(QChar::ReplacementCharacter)) {
            std::vector<FolderEntry> entries;
            // A level after an empty first level sits in the root, so "/" is read rather than the
            // empty string.
            ReadFolderEntries(bytes.empty() && i > 0 ? "/" : bytes, entries);
            std::vector<std::string> matches;
            for (const FolderEntry& entry : entries) {
                // Entry names are decoded the way the dialog decodes them. A level is replaced
                // only on exactly one match; with none or several it keeps pathFromQ's bytes.
                if (QString::fromUtf8(entry.name.data(),
                                      static_cast<qsizetype>(entry.name.size())) == level) {
                    matches.push_back(entry.name);
                }
            }
            if (matches.size() == 1) {
                name = matches.front();
            }
        }
        // The levels are joined with '/' again, so an empty first level brings back the leading
        // '/'.
        bytes += (i > 0 ? "/" : "") + name;
    }
    return bytes;
}

}  // namespace trend
