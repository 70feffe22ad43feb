#include "platform/ui/handler_dispatch.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "platform/text/out_of_memory.h"

namespace platform::ui {
namespace {

[[noreturn]] void report_out_of_memory(std::size_t bytes) {
  const QString message = out_of_memory_message(bytes);
  std::fprintf(stderr, "velvora: %s\n", message.toUtf8().constData());
  QMessageBox::critical(nullptr, QString(), message);
  // The handler was cut short and its state is unknown: nothing more of the program runs.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

void run_handler(Handler handler) {
  try {
    handler();
  } catch (const platform::OutOfMemory& error) {
    report_out_of_memory(error.bytes());
  } catch (const std::bad_alloc&) {
    report_out_of_memory(0);  // the size asked for is not known
  }
}

QString out_of_memory_message(std::size_t bytes) {
  return QStringLiteral("分配 %1 字节内存失败!").arg(bytes);
}

}  // namespace platform::ui
