#pragma once

#include <QString>
#include <cstddef>

#include "platform/ui/window_layout.h"

namespace platform::ui {

// Runs an event handler of the program. Running out of memory inside it is the one
// failure that stops the program: the user is told how much was asked for, and the
// process ends with a non-zero exit code.
void run_handler(Handler handler);

// "分配 <bytes> 字节内存失败!"
QString out_of_memory_message(std::size_t bytes);

}  // namespace platform::ui
