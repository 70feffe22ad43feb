#pragma once

#include <QWebEngineProfile>

namespace platform {

// The one profile of every browser box: off the record, so the program leaves no
// cookies or cache on disk, and alive for the whole process, so downloads outlive the
// window that started them.
QWebEngineProfile* browser_profile();

}  // namespace platform
