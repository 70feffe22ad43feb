#pragma once

namespace platform {

// Whether the web engine finds what it needs to start: its helper process (present and
// executable) and its resources, looked for where and in the order the engine looks for
// them, environment variables included. The engine ends the whole process when one is
// missing, so the browser checks first and gives up on its own.
bool engine_files_present();

}  // namespace platform
