#include "platform/browser/browser_plugin_entry.h"

#include <exception>

#include "platform/browser/download_leftovers.h"
#include "platform/browser/engine_files.h"
#include "platform/browser/engine_setup.h"
#include "platform/browser/web_browser_box.h"

extern "C" platform::BrowserBox* velvora_create_browser_box(
    QWidget* parent, const platform::BrowserBoxProperties* properties) {
  if (!platform::engine_files_present()) return nullptr;
  // Once, before the first box starts the engine.
  [[maybe_unused]] static const bool set_up = (platform::set_up_engine(), true);
  try {
    return new platform::WebBrowserBox(parent, *properties);
  } catch (const std::exception&) {
    return nullptr;  // the engine could not start: the window that wanted it is not made
  }
}

extern "C" void velvora_remove_download_leftovers() { platform::remove_download_leftovers(); }
