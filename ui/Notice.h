#pragma once

#include <QDialog>
#include <memory>

#include "SystemLanguage.h"

namespace Ui {
class TNoticeForm;
}

namespace trend {

// The usage notice: use at your own risk, with a box to accept and one to decline. Stays on
// top and has no close box; a click on either box closes it. Japanese when the system's
// language is Japanese, English otherwise. Created hidden at start-up, and nothing shows it:
// it is kept built so that a release that asks the user to accept finds it ready.
class TNoticeForm : public QDialog {
    Q_OBJECT
public:
    // The modal results a close leaves, numbered as the OK and Cancel buttons of a message
    // box. OK is what the decline box leaves: kResultOk means "declined".
    static constexpr int kResultOk = 1;      // declined: "CheckBox2" ticked
    static constexpr int kResultCancel = 2;  // anything else

    explicit TNoticeForm(bool japanese = SystemLanguageIsJapanese(), QWidget* parent = nullptr);
    ~TNoticeForm() override;

    Ui::TNoticeForm& form() { return *ui_; }

    void CheckBox1Click();
    void CheckBox2Click();
    // Hides the window and leaves kResultOk when "CheckBox2" is ticked, kResultCancel otherwise.
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TNoticeForm> ui_;
};

}  // namespace trend
