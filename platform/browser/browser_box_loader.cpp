#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <atomic>
#include <map>

#include "platform/browser/browser_box.h"
#include "platform/browser/browser_drawing.h"
#include "platform/browser/browser_plugin_entry.h"

namespace platform {
namespace {

constexpr const char* kPluginFileName = "libvelvora_browser.so";

std::string& configured_path() {
  static std::string path;
  return path;
}

// Read by a program that is failing, on whichever thread fails.
std::atomic<LeftoverRemover> leftover_remover{nullptr};

std::string plugin_path() {
  if (!configured_path().empty()) return configured_path();
  return QDir(QCoreApplication::applicationDirPath()).filePath(kPluginFileName).toStdString();
}

// A module that hosts the web engine cannot be unloaded safely, so every module that
// loaded once stays loaded; a path that failed is tried again on the next request.
BrowserBoxFactory factory_at(const std::string& path) {
  static std::map<std::string, BrowserBoxFactory> loaded;
  if (auto found = loaded.find(path); found != loaded.end()) return found->second;
  provide_share_context();
  QLibrary library(QString::fromStdString(path));
  if (!library.load()) return nullptr;
  auto factory = reinterpret_cast<BrowserBoxFactory>(library.resolve(kBrowserBoxFactorySymbol));
  if (factory == nullptr) {
    library.unload();
    return nullptr;
  }
  loaded.emplace(path, factory);
  if (auto remover = reinterpret_cast<LeftoverRemover>(library.resolve(kLeftoverRemoverSymbol)))
    leftover_remover = remover;
  return factory;
}

}  // namespace

BrowserBox* create_browser_box(QWidget* parent, const BrowserBoxProperties& properties) {
  BrowserBoxFactory factory = factory_at(plugin_path());
  return factory == nullptr ? nullptr : factory(parent, &properties);
}

void remove_browser_leftovers() {
  if (LeftoverRemover remover = leftover_remover) remover();
}

void set_browser_plugin_path(const std::string& path) { configured_path() = path; }

}  // namespace platform
