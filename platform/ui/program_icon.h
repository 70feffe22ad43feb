#pragma once

#include <QIcon>

namespace platform::ui {

// The program's icon, for the title bars and task-bar buttons of its windows.
QIcon program_icon();

}  // namespace platform::ui
