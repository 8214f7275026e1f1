#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "Regional.h"
#include "TrendAnalysisView.h"
#include "TrendDataSet.h"

namespace Ui {
class TTrendAnalisys;
}

namespace trend {

// The trend analysis window: the indicators of the first two series with their four
// parameters, computed as the window is built and again on "Button1". Opened modally for one
// look and destroyed when closed.
// Holds a reference to the data set, which the modal window keeps from changing.
class TTrendAnalisys : public QDialog {
    Q_OBJECT
public:
    // Builds the window and computes over the loaded trend. A parameter text that is no number
    // or a data set without the two series raises the error; the window is then not built.
    TTrendAnalisys(QWidget* owner, const TrendDataSet& loaded,
                   const RegionalSettings& regional = RegionalSettings::fromProcessLocale());
    ~TTrendAnalisys() override;

    Ui::TTrendAnalisys& form() { return *ui_; }

    // Reads the parameters and computes again; an error is shown in the error box and leaves
    // the grid as it was.
    void Button1Click();

private:
    AnalysisParameterTexts readEdits() const;
    void showGrid();

    std::unique_ptr<Ui::TTrendAnalisys> ui_;
    std::optional<TrendAnalysisView> view_;
};

}  // namespace trend
