#pragma once

#include <QWebEngineView>

#include "platform/browser/browser_box.h"
#include "platform/browser/browser_page.h"

namespace platform {

// The browser box on the web engine: a web view filling the box. The focus given to
// the box passes into the page, but Tab and Shift+Tab still move through the window's
// controls and the page never sees Esc, which belongs to the window.
class WebBrowserBox final : public BrowserBox {
 public:
  WebBrowserBox(QWidget* parent, const BrowserBoxProperties& properties);

  void navigate(const QString& address) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // For a window the page opened: the size the page asks for.
  void take_size(const QRect& geometry);
  void watch_keys_of(QObject* widget);
  // Tab and Shift+Tab: on to the window's next or previous control outside the box.
  void leave(bool forward);
  bool takes_tab_focus(const QWidget* widget) const;

  QWebEngineView* view_;
  BrowserPage* page_;
};

}  // namespace platform
