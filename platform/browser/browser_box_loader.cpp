#include "platform/browser/browser_box.h"

namespace platform {

// Placeholder until the plugin exists: the browser cannot be created.
BrowserBox* create_browser_box(QWidget*, const BrowserBoxProperties&) { return nullptr; }

void set_browser_plugin_path(const std::string&) {}

}  // namespace platform
