#include "platform/browser/browser_drawing.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's global OpenGL share context, which QtGui exports for modules that share through
// it, the web engine among them, but keeps out of its public headers.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace platform {
namespace {

void release_share_context() {
  QOpenGLContext* context = QOpenGLContext::globalShareContext();
  qt_gl_set_global_share_context(nullptr);
  delete context;
}

}  // namespace

// On X11, Qt's GLX support loads the GL driver by itself to answer whether OpenGL may
// run on threads, which the web engine asks as it starts even when it will not use
// OpenGL; it is left out unless the user asks for it. A browser that draws with OpenGL
// shares its textures through Qt's global share context, which Qt makes as the
// application starts.
void prepare_browser_drawing() {
  if (!browser_draws_in_software())
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  else if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
    qputenv("QT_XCB_GL_INTEGRATION", "none");
}

// The engine reads the share context's format as it starts, even when it draws in
// software; a context never created serves, and loads nothing.
void provide_share_context() {
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  qt_gl_set_global_share_context(new QOpenGLContext());
  qAddPostRoutine(release_share_context);  // runs after the engine's own clean-up
}

}  // namespace platform
