#include "platform/browser/engine_setup.h"

#include <QByteArray>
#include <QQuickWindow>

#include "platform/browser/browser_drawing.h"
#include "platform/ui/translations.h"

namespace platform {
namespace {

constexpr const char* chromium_flags = "QTWEBENGINE_CHROMIUM_FLAGS";

// The engine's two zygote processes exist to set up the sandbox and fork renderers from
// it. With the sandbox off (QTWEBENGINE_DISABLE_SANDBOX, as it must be for root) they
// protect nothing and hold about 100 MiB between them; the renderer is then started
// directly instead.
void leave_out_zygotes_without_sandbox() {
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) return;
  const QByteArray flags = qgetenv(chromium_flags);
  if (flags.contains("--no-zygote")) return;
  qputenv(chromium_flags, flags.isEmpty() ? QByteArray("--no-zygote") : flags + " --no-zygote");
}

}  // namespace

void set_up_engine() {
  // The engine decides as it starts whether it composites with OpenGL, by the scene graph.
  if (browser_draws_in_software()) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  leave_out_zygotes_without_sandbox();
  // The engine's menus and the reasons a download fails, in the program's language.
  platform::ui::install_chinese_translation(QStringLiteral("qtwebengine"));
}

}  // namespace platform
