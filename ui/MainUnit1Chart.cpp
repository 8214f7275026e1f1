// The main window's chart commands of the wheel, the keys and the view history, the copy of
// the time window and the saved picture.
#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>

#include "BusyCursor.h"
#include "ChartKeysWindow.h"
#include "ChartPictures.h"
#include "ChartViewRules.h"
#include "ErrorBox.h"
#include "MainUnit1.h"
#include "PathDisplay.h"
#include "QtText.h"
#include "TrendChart.h"
#include "ViewHistory.h"
#include "VisibleWindowText.h"
#include "ui_MainUnit1.h"

namespace trend {

void TForm1::Chart1MouseWheel(QPointF at, double notches, Qt::KeyboardModifiers modifiers) {
    RunHandler(this, [&] {
        // The target axis and the anchor point come from the plot's pixel area, the pointer
        // position and the Ctrl and Shift states.
        const WheelZoomTarget target =
            WheelZoomTargetAt(ui_->Chart1->plotPixels(), at.x(), at.y(),
                              modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier);
        // NoteViewChange runs before WheelZoom alters state_, so it still sees the view as it was
        // before the zoom.
        NoteViewChange(state_);
        WheelZoom(state_, target.axis, target.at, notches);
        mirrorView();
    });
}

void TForm1::Chart1KeyDown(ChartKey key) {
    RunHandler(this, [&] {
        // As with the wheel, the view is noted before the key changes it.
        NoteViewChange(state_);
        PressChartKey(state_, key);
        mirrorView();
    });
}

void TForm1::FormViewStep(bool back) {
    RunHandler(this, [&] {
        // mirrorView runs only when the step reports true; when there is no step to take, the
        // widgets are left alone.
        if (back ? StepViewBack(state_) : StepViewForward(state_)) {
            mirrorView();
        }
    });
}

void TForm1::CopyVisibleWindow() {
    RunHandler(this, [&] {
        const BusyCursor busy;
        QGuiApplication::clipboard()->setText(toQ(VisibleWindowText(state_, regional_)));
    });
}

void TForm1::SaveChartPicture() {
    RunHandler(this, [&] {
        const QString firstFolder =
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const auto chosen =
            choosePicturePath(this, pathToQ(pictureFolders_.folderFor(pathFromQ(firstFolder))));
        // A cancelled dialog or an empty path ends the command without writing anything.
        if (!chosen || chosen->isEmpty()) {
            return;
        }
        const std::string path = pathFromDialog(*chosen);
        const BusyCursor busy;
        WriteChartPicture(
            path, [this] { return chartAndValuesPicture(); }, *ui_->Chart1);
        // Reached only when WriteChartPicture returns normally, so a failed write leaves the
        // remembered folder unchanged.
        pictureFolders_.saved(path);
    });
}

void TForm1::ShowChartKeys() {
    ChartKeysWindow::ShowFor(this);
}

}  // namespace trend
