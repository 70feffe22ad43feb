#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Whether the browser box draws in software: Qt Quick's software renderer, with the
// engine compositing its pages in software too. The box shows small, plain pages, and
// OpenGL would load the GL driver, tens of megabytes and a dozen threads on a machine
// without a GPU (Mesa's llvmpipe). A scene graph the user names through Qt's own
// variables stands.
inline bool browser_draws_in_software() {
  for (const char* variable : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"})
    if (const QByteArray named = qgetenv(variable); !named.isEmpty()) return named == "software";
  return true;
}

// Before the application exists: keeps OpenGL out of the program when the browser draws
// in software, and has Qt make the context the engine shares when it does not.
void prepare_browser_drawing();

// Before the web engine loads: the global OpenGL share context it expects, if Qt has
// made none.
void provide_share_context();

}  // namespace platform
