#pragma once

#include <QString>
#include <QWebEngineDownloadRequest>

namespace platform {

// The file the user chooses for `download` in a modal save dialog that starts in the
// user's download folder with the file's own name, or empty when the user declines. The
// dialog remembers nothing between uses and writes nothing to disk.
QString ask_where_to_save(const QWebEngineDownloadRequest* download);

}  // namespace platform
