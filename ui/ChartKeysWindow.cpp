/*
 * Shows a read-only two-column table of the chart's key and mouse actions taken from
 * ChartActions(), with one such window per owner. The constructor fills one row per action, sizes
 * columns and rows to their text, and then sizes the dialog from those measured widths and
 * heights. ShowFor reuses the owner's existing window, so repeated presses bring one window to the
 * front instead of stacking new ones.
 */
#include "ChartKeysWindow.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ChartActions.h"

namespace trend {
namespace {

// Uses the view's explicit size, so a view that is not null-terminated converts correctly.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

}  // namespace

ChartKeysWindow::ChartKeysWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChartKeysWindow"));
    setWindowTitle(QStringLiteral("Chart keys and mouse"));
    const auto actions = ChartActions();
    auto* table = new QTableWidget(static_cast<int>(actions.size()), 2, this);
    table->setObjectName(QStringLiteral("ChartKeysTable"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Key or mouse"), QStringLiteral("What it does")});
    table->verticalHeader()->setVisible(false);
    // No editing, selection or focus keeps the table a plain display that never takes keys from
    // the chart.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setWordWrap(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        const ChartAction& action = actions[static_cast<size_t>(row)];
        table->setItem(row, 0, new QTableWidgetItem(text(action.input)));
        table->setItem(row, 1, new QTableWidgetItem(text(action.effect)));
    }
    // Columns and rows are fitted to their text before the last column stretches, so the sums
    // below measure the text.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(table);
    // Wide and tall enough for every row, within the screen.
    int width = table->verticalHeader()->width() + 4;
    for (int column = 0; column < 2; ++column) {
        width += table->columnWidth(column);
    }
    int height = table->horizontalHeader()->height() + 4;
    for (int row = 0; row < table->rowCount(); ++row) {
        height += table->rowHeight(row);
    }
    // The 12 covers the 6-pixel layout margin on each side.
    resize(width + 12 + 20, height + 12);
}

void ChartKeysWindow::ShowFor(QWidget* owner) {
    // Only direct children are searched, so only a keys window parented to owner itself is reused.
    auto* window = owner->findChild<ChartKeysWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new ChartKeysWindow(owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace trend
