#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <string>

class QLabel;

namespace trend {

class ListBoxModel;

// A path cut in the middle to fit width pixels, keeping the last folder's name whole where it
// fits at all.
QString FittedPath(const QFontMetrics& metrics, const QString& path, int width);

// Draws each path of a list cut in the middle to the list's width, so that the levels of the
// folder trail stay told apart by their last folders.
class PathItemDelegate : public QStyledItemDelegate {
public:
    explicit PathItemDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QListWidget* list_;
};

// Shows a path in a label of its region: cut to room pixels, whole in the tool tip.
void ShowPath(QLabel* label, const std::string& path, int room);

// A reason and the file it is about, fitted to width pixels: the reason first, whole when it
// takes no more than three quarters of the width, else cut at its end; then the path in the room
// left, cut in the middle, or at its start where the file's name alone needs the room. Without a
// path, the reason alone, cut at its end.
QString FittedReasonAndPath(const QFontMetrics& metrics, const QString& reason, const QString& path,
                            int width);

// A list box showing its model: the entries (rewritten only when they differ) and the
// selection; a list of paths shows them whole in their tool tips.
void ShowList(QListWidget* widget, const ListBoxModel& model, bool paths = false);

// A folder the folder dialog returned, as path bytes. The dialog reads a name that is not
// UTF-8 with replacement characters; such a level is looked up among the entries of the folder
// above it, and takes the bytes of the one entry that reads so.
std::string pathFromDialog(const QString& path);

}  // namespace trend
