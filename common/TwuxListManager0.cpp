#include "TwuxListManager0.h"

TwuxListManager00::TwuxListManager00() = default;

TwuxListManager00::~TwuxListManager00() {
  if (navNotifications == nullptr) return;
  // Observers still registered are released for their holders, not deleted.
  while (navNotifications->Pop() != nullptr) {
  }
  delete navNotifications;
}

TwuxQueueOrStackS<TNavNotify0>* TwuxListManager00::NavNotificationsMade() {
  if (navNotifications == nullptr)
    navNotifications = create_TwuxQueueOrStackS<TNavNotify0>(nullptr);
  return navNotifications;
}
