#pragma once

#include <QString>

#include "FollowController.h"

class QLabel;

namespace trend {

// What following has to say in the status line: the reason first and the file cut to fit, the
// whole in the tool tip; once following goes on, the line's own caption again, unless something
// else has been shown there since.
class FollowStatusLine {
public:
    void show(QLabel* status, const FollowResult& result, const QString& caption);

private:
    QString shown_;  // what a look put there last
};

}  // namespace trend
