#pragma once

#include <QAbstractListModel>
#include <cstdint>

class QComboBox;

#include "CompactStringList.h"

namespace trend {

// The history of data roots as the root-folder box's list shows it: the entries are read from
// the history where it lies, one at a time as the box asks, so that a history of a million
// lines costs the window no item a line. Lives as long as the history it shows.
class RootHistoryModel : public QAbstractListModel {
public:
    RootHistoryModel(const CompactStringList& history, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Shows the history as it is now; a history that did not change is not looked at.
    void show();

private:
    const CompactStringList& history_;
    uint64_t shownRevision_ = 0;
    int shownRows_ = 0;
};

// Puts a RootHistoryModel of the history into the box, which then never measures all its
// entries.
void ShowHistoryInBox(QComboBox* box, const CompactStringList& history);

}  // namespace trend
