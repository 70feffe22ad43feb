#pragma once

#include <QString>
#include <QWidget>
#include <string>

namespace platform {

// The stored properties of an HTML browser box.
struct BrowserBoxProperties {
  int font_size = 2;     // 字体大小: 0 smallest ... 4 largest
  bool offline = false;  // 离线浏览: pages only from the cache
  bool silent = false;   // 静默: the browser shows no dialogs of its own
};

// A control that hosts the embedded browser, filling the box. It lives in a plugin
// that is loaded on first use, so the web engine costs nothing until a window needs
// it. Inline throughout: the plugin and the program each carry the vtable.
class BrowserBox : public QWidget {
 public:
  using QWidget::QWidget;
  ~BrowserBox() override = default;

  // Starts navigating to `address` and returns at once.
  virtual void navigate(const QString& address) = 0;
};

// The browser box, or nullptr when the browser cannot be created: the plugin cannot be
// loaded, or the engine would not start for want of its helper process or resources.
BrowserBox* create_browser_box(QWidget* parent, const BrowserBoxProperties& properties);

// Removes what unfinished downloads have left on disk, for a program that ends without
// the clean-up of a normal exit. Does nothing when the browser was never loaded.
void remove_browser_leftovers();

// Where the plugin is looked for; by default beside the executable. Tests point it
// at a missing file to see the program survive a browser that cannot be created.
void set_browser_plugin_path(const std::string& path);

}  // namespace platform
