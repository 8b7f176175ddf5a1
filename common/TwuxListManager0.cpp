#include "TwuxListManager0.h"

TwuxListManager00::TwuxListManager00()
    : navNotifications(create_TwuxQueueOrStackS<TNavNotify0>(nullptr)) {}

TwuxListManager00::~TwuxListManager00() {
  // Observers still registered are released for their holders, not deleted.
  while (navNotifications->Pop() != nullptr) {
  }
  delete navNotifications;
}
