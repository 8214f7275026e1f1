#pragma once

#include <string>

class QMimeData;

namespace trend {

// The first local file of a drag (path bytes), empty when it carries none.
std::string DraggedLocalFile(const QMimeData* data);

}  // namespace trend
