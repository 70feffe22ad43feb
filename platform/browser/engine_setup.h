#pragma once

namespace platform {

// Settles, before the web engine starts, how it draws and which processes it runs.
void set_up_engine();

}  // namespace platform
