#include "platform/browser/browser_profile.h"

#include <QCoreApplication>

#include "platform/browser/download_flow.h"
#include "platform/browser/download_leftovers.h"

namespace platform {
namespace {

QWebEngineProfile* profile = nullptr;

// Registered after the engine's own clean-up, so it runs before it.
void release_profile() {
  delete profile;
  profile = nullptr;
  remove_download_leftovers();
}

}  // namespace

QWebEngineProfile* browser_profile() {
  if (profile != nullptr) return profile;
  give_engine_a_scratch_folder();
  profile = new QWebEngineProfile();  // no storage name: off the record
  auto* flow = new DownloadFlow(profile);
  QObject::connect(profile, &QWebEngineProfile::downloadRequested, flow, &DownloadFlow::offer);
  qAddPostRoutine(release_profile);
  return profile;
}

}  // namespace platform
