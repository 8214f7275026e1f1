/*
 * Serves a CompactStringList as a list model, reading one row at a time. The row count is fixed at
 * the last show() call. show() resets the model only when the history's revision differs from the
 * one shown, so a change appears only after show() is called. ShowHistoryInBox gives the box a
 * model that the box owns.
 */
#include "RootHistoryModel.h"

#include <QComboBox>
#include <QListView>

#include <algorithm>
#include <climits>

#include "QtText.h"

namespace trend {

RootHistoryModel::RootHistoryModel(const CompactStringList& history, QObject* parent)
    : QAbstractListModel(parent), history_(history) {
    show();
}

int RootHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

QVariant RootHistoryModel::data(const QModelIndex& index, int role) const {
    // The history may have shrunk since the last show(), so its size is checked as well as the
    // shown count.
    if (!index.isValid() || index.row() >= shownRows_ ||
        static_cast<size_t>(index.row()) >= history_.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return pathToQ(history_[static_cast<size_t>(index.row())]);
}

void RootHistoryModel::show() {
    if (history_.revision() == shownRevision_) {
        return;
    }
    beginResetModel();
    shownRevision_ = history_.revision();
    // Qt counts rows as int, so a longer history is capped at INT_MAX rows.
    shownRows_ = static_cast<int>(std::min<size_t>(history_.size(), INT_MAX));
    endResetModel();
}

void ShowHistoryInBox(QComboBox* box, const CompactStringList& history) {
    box->setModel(new RootHistoryModel(history, box));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(box->view())) {
        // Uniform sizes let the view measure one row instead of each one.
        list->setUniformItemSizes(true);
    }
}

}  // namespace trend
