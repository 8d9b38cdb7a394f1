#include "app/single_instance_check.h"

#include "ui/toolkit/message_box.h"

#include <system_error>

namespace tarnwell::app {

std::unique_ptr<platform::TSingleInstance> ClaimSingleInstance() {
  std::unique_ptr<platform::TSingleInstance> guard;
  try {
    guard = platform::TSingleInstance::Acquire(kInstanceName);
  } catch (const std::system_error&) {
    // A guard that cannot be taken is treated like one that is held: better one
    // refused start than two copies.
  }
  if (!guard) {
    ui::ShowMessage(nullptr, ui::TMessageKind::Warning, ui::TButtons::Ok,
                    QStringLiteral("An instance of Tarnwell is already running!"), ui::TPlacement::CenterOnScreen);
  }
  return guard;
}

}  // namespace tarnwell::app
