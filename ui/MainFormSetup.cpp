/*
 * One-time adjustments of the generated main form. It sets fonts and row sizes for the value grid,
 * a path delegate and scroll ranges for the lists, and preset captions converted from byte
 * strings. It also adds the follow check box and the two context menus, whose actions carry the
 * object names and integer tags the window's handlers read.
 */
#include "MainFormSetup.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <ranges>
#include <string_view>

#include "GrowToFitText.h"
#include "HScalePresets.h"
#include "PathDisplay.h"
#include "ValueAxisRules.h"
#include "ui_MainUnit1.h"

namespace trend {
namespace {

// Takes any range whose items convert to std::string_view. Each item is read as Latin-1, so each
// byte maps to exactly one character.
QStringList captions(auto&& texts) {
    QStringList list;
    for (std::string_view text : texts) {
        list << QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    return list;
}

}  // namespace

void SetUpFormWidgets(Ui::TForm1& f) {
    // The time of a point must fit its label whatever font stands in for the design's.
    FitFontToWidth(f.Label9, QStringLiteral(" 2088/12/28 23:59:59.999"));
    f.StringGrid1->horizontalHeader()->setVisible(false);
    f.StringGrid1->verticalHeader()->setVisible(false);
    f.StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    QFont gridFont = f.StringGrid1->font();
    gridFont.setPixelSize(12);
    f.StringGrid1->setFont(gridFont);
    // Column 0 starts 40 pixels wide; MirrorViewTexts may widen it later from the grid model.
    f.StringGrid1->setColumnWidth(0, 40);
    f.ListBox3->setItemDelegate(new PathItemDelegate(f.ListBox3));
    f.ListBox3->horizontalScrollBar()->setRange(0, 1000);
    f.ListBox2->horizontalScrollBar()->setRange(0, 1000);
    f.Label7->setWordWrap(false);
    // The time-preset captions are projected from each HScalePreset's caption member, without
    // building a separate list.
    f.RadioGroup1->setItems(
        captions(std::views::transform(HScalePresets(), &HScalePreset::caption)));
    f.RadioGroup2->setItems(captions(kVScaleCaptions));
    f.RadioGroup3->setItems(captions(kVScaleCaptions));
}

QCheckBox* AddFollowBox(Ui::TForm1& f) {
    // CheckBox3 is narrowed to 130 pixels, so the new box sits on the same row at x 140, 10 pixels
    // to its right, 76 pixels wide.
    f.CheckBox3->resize(130, f.CheckBox3->height());
    auto* box = new QCheckBox(QStringLiteral("follow"), f.Panel5);
    box->setObjectName(QStringLiteral("FollowBox"));
    box->setGeometry(140, f.CheckBox3->y(), 76, f.CheckBox3->height());
    box->setToolTip(
        QStringLiteral("Show new rows of the file read last as they are recorded (F5)"));
    return box;
}

WindowMenus CreateWindowMenus(QWidget* owner) {
    WindowMenus menus;
    // Each action gets the form's object name for it, so it can be found by name like the form's
    // own controls.
    auto item = [](QMenu* menu, const char* caption, const char* name) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    menus.entryMenu = new QMenu(owner);
    menus.openFolder = item(menus.entryMenu, "Open Folder", "OpenFolder1");
    menus.edit = item(menus.entryMenu, "Edit", "Edit1");
    menus.seriesMenu = new QMenu(owner);
    menus.seriesMenu->setObjectName(QStringLiteral("PopupMenu2"));
    menus.leftAxis = item(menus.seriesMenu, "LeftAxis", "LeftAxis1");
    // The tag property is what tagOf reads in Axis1Click: 0 moves the clicked series to the left
    // axis, 1 to the right.
    menus.leftAxis->setProperty("tag", 0);
    menus.rightAxis = item(menus.seriesMenu, "RightAxis", "RightAxis1");
    menus.rightAxis->setProperty("tag", 1);
    menus.getMaxMin = item(menus.seriesMenu, "GetMaxMin", "GetMaxMin1");
    return menus;
}

}  // namespace trend
