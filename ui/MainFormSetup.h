#pragma once

class QAction;
class QCheckBox;
class QMenu;
class QWidget;

namespace Ui {
class TForm1;
}

namespace trend {

// What the main window's form description does not say, set up once it is built: the look of
// the value grid and of the browser's lists, the items of the preset groups, a font for the
// time of a point that fits its label.
void SetUpFormWidgets(Ui::TForm1& form);

// The "follow" box, beside "consecutive mode" in the room that box's caption leaves.
QCheckBox* AddFollowBox(Ui::TForm1& form);

// The file list's context menu and the series menu, their items named and tagged as the
// form's (LeftAxis1 tag 0, RightAxis1 tag 1); owner is the window.
struct WindowMenus {
    QMenu* entryMenu = nullptr;  // "Open Folder", "Edit"
    QAction* openFolder = nullptr;
    QAction* edit = nullptr;
    QMenu* seriesMenu = nullptr;  // "LeftAxis", "RightAxis", "GetMaxMin"
    QAction* leftAxis = nullptr;
    QAction* rightAxis = nullptr;
    QAction* getMaxMin = nullptr;
};
WindowMenus CreateWindowMenus(QWidget* owner);

}  // namespace trend
