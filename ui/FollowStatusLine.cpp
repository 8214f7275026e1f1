/*
 * Shows a follow result in the status label, fitting the reason and file to the label's width and
 * putting the detail and the full path in the tool tip.
 */
#include "FollowStatusLine.h"

#include <QLabel>

#include "PathDisplay.h"
#include "QtText.h"

namespace trend {

void FollowStatusLine::show(QLabel* status, const FollowResult& result, const QString& caption) {
    if (result.reason.empty()) {
        // The caption comes back only while the label still shows what this object wrote last, so
        // a message another command has written since then stays. An empty shown_ means there is
        // nothing of ours to clear.
        if (!shown_.isEmpty() && status->text() == shown_) {
            status->setText(caption);
            status->setToolTip(QString());
        }
        shown_.clear();
        return;
    }
    const QString file = toQ(result.file);
    shown_ = FittedReasonAndPath(status->fontMetrics(), toQ(result.reason), file, status->width());
    status->setText(shown_);
    const QString lead = result.stopped ? QStringLiteral("Following stopped: ") : QString();
    status->setToolTip(lead + toQ(result.detail) +
                       (file.isEmpty() ? QString() : QStringLiteral("\n") + file));
}

}  // namespace trend
