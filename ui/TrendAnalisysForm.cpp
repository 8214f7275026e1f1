#include "TrendAnalisysForm.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QTableWidget>

#include "ErrorBox.h"
#include "GrowToFitText.h"
#include "QtText.h"
#include "ui_TrendAnalisysForm.h"

namespace trend {
namespace {

constexpr TColor clScrollBar = 0xC8C8C8;
constexpr TColor clPurple = 0x800080;

// A cell the user can neither select nor edit, in the colour of the grid's fixed row and
// column.
QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(toQColor(clPurple));
    return item;
}

// The grid's columns are 64 pixels wide, room enough for the longest title in Tahoma; a wider
// font standing in for it is narrowed so that no title is cut.
void narrowUnlessTahoma(QWidget* grid) {
    QFont font = grid->font();
    if (QFontInfo(font).family() != QStringLiteral("Tahoma")) {
        font.setStretch(QFont::SemiCondensed);
        grid->setFont(font);
    }
}

}  // namespace

TTrendAnalisys::TTrendAnalisys(QWidget* owner, const TrendDataSet& loaded,
                               const RegionalSettings& regional)
    : QDialog(owner), ui_(std::make_unique<Ui::TTrendAnalisys>()) {
    ui_->setupUi(this);
    for (QWidget* label :
         {ui_->StaticText1, ui_->StaticText2, ui_->StaticText3, ui_->StaticText4}) {
        GrowToFitText(label);
    }
    // The texts at creation carry the regional decimal separator, so that they read back as
    // numbers.
    const AnalysisParameterTexts atCreation = AnalysisParameterTexts::atCreation(regional);
    ui_->Edit1->setText(toQ(atCreation.thresholdText));
    ui_->Edit2->setText(toQ(atCreation.upperText));
    ui_->Edit3->setText(toQ(atCreation.lowerText));
    ui_->Edit4->setText(toQ(atCreation.filterText));

    QTableWidget* grid = ui_->StringGrid1;
    narrowUnlessTahoma(grid);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, toQColor(clScrollBar));
    grid->setPalette(palette);
    grid->setRowCount(TrendAnalysisView::kRowCount);
    for (int column = 1; column < grid->columnCount(); ++column) {
        grid->setItem(0, column, fixedCell(QString()));
    }

    view_.emplace(loaded, regional, readEdits());
    for (int row = 0; row < TrendAnalysisView::kRowCount; ++row) {
        grid->setItem(row, 0, fixedCell(toQ(view_->Cell(0, row))));
    }
    showGrid();

    connect(ui_->Button1, &QPushButton::clicked, this, &TTrendAnalisys::Button1Click);
}

TTrendAnalisys::~TTrendAnalisys() = default;

void TTrendAnalisys::Button1Click() {
    RunHandler(this, [&] {
        view_->Recompute(readEdits());
        showGrid();
    });
}

AnalysisParameterTexts TTrendAnalisys::readEdits() const {
    return {fromQ(ui_->Edit1->text()), fromQ(ui_->Edit2->text()), fromQ(ui_->Edit3->text()),
            fromQ(ui_->Edit4->text())};
}

void TTrendAnalisys::showGrid() {
    QTableWidget* grid = ui_->StringGrid1;
    for (int row = 1; row < TrendAnalysisView::kRowCount; ++row) {
        const QString text = toQ(view_->Cell(1, row));
        if (QTableWidgetItem* item = grid->item(row, 1)) {
            item->setText(text);
        } else {
            grid->setItem(row, 1, new QTableWidgetItem(text));
        }
    }
}

}  // namespace trend
