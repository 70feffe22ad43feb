#include "platform/browser/web_browser_box.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWindow>
#include <algorithm>
#include <array>

#include "platform/browser/browser_profile.h"
#include "platform/browser/media_download_interceptor.h"

namespace platform {
namespace {

// Text size steps, smallest to largest, in pixels of the default proportional and
// fixed fonts; sizes a page sets itself are left alone.
struct FontStep {
  int proportional;
  int fixed;
};
constexpr std::array<FontStep, 5> font_steps{{{12, 10}, {14, 11}, {16, 13}, {20, 16}, {24, 19}}};

constexpr QSize new_window_size(800, 600);

bool plain(const QKeyEvent* key) {
  return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

WebBrowserBox::WebBrowserBox(QWidget* parent, const BrowserBoxProperties& properties)
    : BrowserBox(parent),
      view_(new QWebEngineView(this)),
      page_(new BrowserPage(browser_profile(), properties.silent, view_)) {
  page_->setUrlRequestInterceptor(new MediaDownloadInterceptor(page_, properties.offline));
  const FontStep step =
      font_steps[static_cast<std::size_t>(std::clamp(properties.font_size, 0, 4))];
  page_->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, step.proportional);
  page_->settings()->setFontSize(QWebEngineSettings::DefaultFixedFontSize, step.fixed);
  view_->setPage(page_);
  // A link or script that asks for a new window gets one, as in any browser: a browser
  // of its own with the same properties, living until the user or the page closes it.
  // The page sizes it as it asks, at the start or later.
  connect(page_, &QWebEnginePage::newWindowRequested, this,
          [properties](QWebEngineNewWindowRequest& request) {
            auto* window = new WebBrowserBox(nullptr, properties);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->resize(new_window_size);
            connect(window->page_, &QWebEnginePage::geometryChangeRequested, window,
                    [window](const QRect& geometry) { window->take_size(geometry); });
            connect(window->page_, &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
            request.openIn(window->page_);
            window->show();
          });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(view_);

  // The engine puts its focus widget into the view now and again when its renderer
  // changes; every one of them is watched.
  view_->installEventFilter(this);
  for (QObject* child : view_->children()) watch_keys_of(child);
}

// The page asks for the outer size, frame included; before the window is shown it has no
// frame yet, and the size asked for with the window is the size of the page's view.
void WebBrowserBox::take_size(const QRect& geometry) {
  const QWindow* handle = windowHandle();
  resize(geometry.marginsRemoved(handle ? handle->frameMargins() : QMargins()).size());
}

void WebBrowserBox::navigate(const QString& address) {
  if (address.isEmpty()) return;  // nowhere to go: the box stays empty
  page_->load(QUrl::fromUserInput(address));
}

void WebBrowserBox::watch_keys_of(QObject* widget) {
  if (widget->isWidgetType()) widget->installEventFilter(this);
}

// The engine's widgets join the window's focus chain wherever they were created, so
// the walk starts from the box itself and passes over everything inside it.
void WebBrowserBox::leave(bool forward) {
  QWidget* next = this;
  do {
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
  } while (next != this && !takes_tab_focus(next));
  if (next != this) next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool WebBrowserBox::takes_tab_focus(const QWidget* widget) const {
  return widget->window() == window() && !isAncestorOf(widget) && widget->focusProxy() == nullptr &&
         (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window()) &&
         widget->isEnabled();
}

bool WebBrowserBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_) {
    if (event->type() == QEvent::ChildAdded)
      watch_keys_of(static_cast<QChildEvent*>(event)->child());
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!plain(key)) return false;
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (event->type() == QEvent::KeyPress)
        leave(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    case Qt::Key_Escape:
      // The window has seen it already and closes on it; the page must not.
      return !(key->modifiers() & Qt::ShiftModifier);
    default:
      return false;
  }
}

}  // namespace platform
