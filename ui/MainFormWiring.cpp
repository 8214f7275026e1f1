// Which event of the main window's controls runs which handler of TForm1.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <functional>
#include <tuple>
#include <utility>

#include "ErrorBox.h"
#include "FollowWatch.h"
#include "MainUnit1.h"
#include "QtText.h"
#include "TrendChart.h"
#include "ViewHistory.h"
#include "ui_MainUnit1.h"

namespace trend {

void TForm1::connectHandlers() {
    Ui::TForm1& f = *ui_;
    connect(f.Button1, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button1); });
    connect(f.Button7, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button7); });
    connect(f.CheckBox3, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);
    connect(f.ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
    // The entry the user picked is the selected one; typing leaves none selected, and a new
    // list has none either, so "Delete Item from pull down" deletes only what the user chose.
    connect(f.ComboBox1, &QComboBox::activated, this,
            [this](int index) { browser_.rootBox.ItemIndex = index; });
    connect(f.ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { browser_.rootBox.ItemIndex = -1; });
    // Leaving the box is the focus moving to another control of this window: not the box's own
    // drop-down list opening, nor another application taking the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        QComboBox* box = ui_->ComboBox1;
        const bool wasInBox = old != nullptr && (old == box || box->isAncestorOf(old));
        const bool nowOutside =
            now != nullptr && now != box && !box->isAncestorOf(now) && now->window() == window();
        if (wasInBox && nowOutside) {
            ComboBox1Exit();
        }
    });
    // A selection or a tick the user makes reaches its model at once; the mirror writes the
    // models back with the widgets' signals blocked, so it never undoes what the user chose.
    for (auto [widget, model] :
         {std::pair{f.ListBox1, &browser_.deviceList}, std::pair{f.ListBox2, &browser_.entryList},
          std::pair{f.ListBox3, &browser_.folderTrail}}) {
        connect(widget, &QListWidget::itemSelectionChanged, this, [widget, model] {
            const QModelIndexList rows = widget->selectionModel()->selectedRows();
            model->setItemIndex(rows.isEmpty() ? -1 : rows.first().row());
        });
    }
    connect(f.CheckBox1, &QCheckBox::toggled, this,
            [this](bool checked) { browser_.pluginLayout = checked; });
    connect(f.Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(f.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(f.ListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox1DblClick);
    connect(f.ListBox2, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox2DblClick);
    connect(f.ListBox3, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox3DblClick);
    connect(f.ListBox2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        menus_.entryMenu->popup(ui_->ListBox2->viewport()->mapToGlobal(at));
    });
    connect(menus_.openFolder, &QAction::triggered, this, &TForm1::OpenFolder1Click);
    connect(menus_.edit, &QAction::triggered, this, &TForm1::Edit1Click);
    for (QAction* item : {menus_.leftAxis, menus_.rightAxis}) {
        connect(item, &QAction::triggered, this, [this, item] { Axis1Click(item); });
    }
    connect(menus_.getMaxMin, &QAction::triggered, this, &TForm1::GetMaxMin1Click);
    connect(f.RadioGroup1, &TRadioGroup::clicked, this, &TForm1::RadioGroup1Click);
    for (QRadioButton* button :
         {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5}) {
        connect(button, &QRadioButton::clicked, this,
                [this, button] { RadioButton1Click(button); });
    }
    // Every change of the text, typed or not, reaches the models; the mirror writes the boxes
    // with their signals blocked.
    connect(f.Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(f.Edit3, &QLineEdit::textChanged, this,
            [this](const QString& text) { rowLimit_.setText(fromQ(text)); });
    // Button4 stays hidden; Ctrl+Shift+T stands in for its click.
    connect(f.Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")), this),
            &QShortcut::activated, this, &TForm1::Button4Click);
    connect(f.UpDown1, &TUpDown::arrowClicked, this, [this](bool up) {
        RunHandler(this, [&] {
            decimation_.arrowClick(up);
            mirrorTopBar();
        });
    });
    connect(f.RadioGroup2, &TRadioGroup::clicked, this,
            [this] { RadioGroup2Click(ui_->RadioGroup2); });
    connect(f.RadioGroup3, &TRadioGroup::clicked, this,
            [this] { RadioGroup2Click(ui_->RadioGroup3); });
    connect(f.Button2, &QPushButton::clicked, this, [this] { Button2Click(ui_->Button2); });
    connect(f.Button8, &QPushButton::clicked, this, [this] { Button8Click(ui_->Button8); });
    connect(f.Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(f.Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    for (auto [edit, text] :
         {std::pair{f.Edit4, &state_.leftTopText}, std::pair{f.Edit5, &state_.leftBottomText},
          std::pair{f.Edit6, &state_.rightTopText}, std::pair{f.Edit7, &state_.rightBottomText}}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this,
                [text](const QString& typed) { *text = fromQ(typed); });
    }
    connect(f.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(f.Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(f.Button12, &QPushButton::clicked, this, &TForm1::Button12Click);
    connect(followBox_, &QCheckBox::toggled, this, &TForm1::setFollowing);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            [this] { followBox_->toggle(); });
    followWatch_->onLook = [this] { followTick(); };
    escape_.onPress = [this](QObject* target) { FormEscapePress(target); };
    // Keys of the whole window. An edit box keeps the keys it uses (Backspace among them):
    // it takes them before a shortcut does.
    const std::pair<const char*, std::function<void()>> shortcuts[] = {
        {"Backspace", [this] { FormViewStep(true); }},
        {"Shift+Backspace", [this] { FormViewStep(false); }},
        {"Ctrl+Shift+C", [this] { CopyVisibleWindow(); }},
        {"Ctrl+S", [this] { SaveChartPicture(); }},
        {"F1", [this] { ShowChartKeys(); }},
    };
    for (const auto& [keys, handler] : shortcuts) {
        connect(new QShortcut(QKeySequence(QString::fromLatin1(keys)), this), &QShortcut::activated,
                this, handler);
    }
    // A file dropped anywhere on the window is read; the edits pass drops on to it.
    setAcceptDrops(true);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setAcceptDrops(false);
    }
}

void TForm1::connectChart() {
    TrendChart* chart = ui_->Chart1;
    TrendPlot* plot = chart->plot();
    plot->pressHandler = [this](QMouseEvent* event) { return Chart1ClickSeries(event); };
    // Every notification of a scroll bar reaches its handler; a new position of the bar is
    // noted in its model first.
    for (auto [bar, model, handler] :
         {std::tuple{chart->ScrollBar1(), &state_.timeScroll, &TForm1::ScrollBar1Scroll},
          std::tuple{chart->ScrollBar2(), &state_.valueScroll, &TForm1::ScrollBar2Scroll}}) {
        // The view before a gesture of the bar is noted once: at the press on its thumb, or
        // before an arrow, a page step or a key moves it.
        connect(bar, &QScrollBar::sliderPressed, this, [this] { NoteViewChange(state_); });
        connect(bar, &QScrollBar::actionTriggered, this, [this](int action) {
            if (action != QAbstractSlider::SliderMove) {
                NoteViewChange(state_);
            }
        });
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, handler](int) { (this->*handler)(); });
        connect(bar, &QScrollBar::valueChanged, this, [this, model, handler](int value) {
            model->setPosition(value);
            (this->*handler)();
        });
    }
    connect(plot, &QCustomPlot::beforeReplot, this, [this] {
        Chart1BeforeDrawAxes();
        Chart1BeforeDrawSeries();
    });
    connect(plot, &QCustomPlot::afterReplot, this, &TForm1::Chart1AfterDraw);
    connect(plot, &TrendPlot::zoomed, this, &TForm1::Chart1Zoom);
    connect(plot, &TrendPlot::panStarted, this, [this] { NoteViewChange(state_); });
    connect(plot, &TrendPlot::panned, this, [this] { ui_->Chart1->readAxes(state_); });
    connect(plot, &TrendPlot::chartMouseDown, this, &TForm1::Chart1MouseDown);
    connect(plot, &TrendPlot::chartMouseUp, this, &TForm1::Chart1MouseUp);
    connect(chart, &TrendChart::legendCheckClicked, this, [this](int index) {
        RunHandler(this, [&] {
            TrendSeries& series = state_.data.Series(static_cast<size_t>(index));
            series.Active = !series.Active;
            replotChart();
        });
    });
    // The A/B cursors.
    connect(plot, &TrendPlot::cursorPress, this, &TForm1::Chart1CursorPress);
    connect(plot, &QCustomPlot::beforeReplot, this, &TForm1::showCursors);
    // The wheel, the chart's keys and the mouse's back and forward buttons.
    connect(plot, &TrendPlot::wheelTurned, this, &TForm1::Chart1MouseWheel);
    connect(plot, &TrendPlot::chartKeyPressed, this, &TForm1::Chart1KeyDown);
    connect(plot, &TrendPlot::historyButton, this, &TForm1::FormViewStep);
}

}  // namespace trend
