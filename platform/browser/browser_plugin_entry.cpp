#include "platform/browser/browser_plugin_entry.h"

#include <QQuickWindow>
#include <exception>

#include "platform/browser/browser_drawing.h"
#include "platform/browser/web_browser_box.h"

extern "C" platform::BrowserBox* velvora_create_browser_box(
    QWidget* parent, const platform::BrowserBoxProperties* properties) {
  // Before the engine starts, which decides then whether it composites with OpenGL.
  if (platform::browser_draws_in_software())
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  try {
    return new platform::WebBrowserBox(parent, *properties);
  } catch (const std::exception&) {
    return nullptr;  // the engine could not start: the window that wanted it is not made
  }
}
