#include "Notice.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "GrowToFitText.h"
#include "ui_Notice.h"

namespace trend {
namespace {

void setPixelSize(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

}  // namespace

TNoticeForm::TNoticeForm(bool japanese, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TNoticeForm>()) {
    ui_->setupUi(this);
    // On top, with a title but neither a system menu nor a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setPixelSize(ui_->Label1, 19);
    setPixelSize(ui_->Label2, 15);
    // The form carries the Japanese texts.
    if (!japanese) {
        ui_->Label1->setText(QStringLiteral("Please use this software at your own risk"));
        ui_->Label2->setText(
            QStringLiteral("Provider does not take any responsibility\n"
                           "for the results by running the software"));
        ui_->CheckBox1->setText(QStringLiteral("Yes, I accept and continue to use."));
        ui_->CheckBox2->setText(QStringLiteral("No, I don't use."));
    }
    GrowToFitText(ui_->CheckBox1);
    GrowToFitText(ui_->CheckBox2);
    connect(ui_->CheckBox1, &QCheckBox::clicked, this, &TNoticeForm::CheckBox1Click);
    connect(ui_->CheckBox2, &QCheckBox::clicked, this, &TNoticeForm::CheckBox2Click);
}

TNoticeForm::~TNoticeForm() = default;

void TNoticeForm::CheckBox1Click() {
    repaint();
    close();
}

void TNoticeForm::CheckBox2Click() {
    repaint();
    close();
}

void TNoticeForm::FormClose() {
    // done() hides the window and ends a modal showing with the result.
    done(ui_->CheckBox2->isChecked() ? kResultOk : kResultCancel);
}

void TNoticeForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TNoticeForm::keyPressEvent(QKeyEvent* event) {
    // Without a close box there is no way out but the two boxes: Escape does not close.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace trend
