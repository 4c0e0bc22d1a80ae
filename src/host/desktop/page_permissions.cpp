#include "host/desktop/page_permissions.h"

#include <array>

namespace tavrelo::host {

namespace {

struct PermissionGrant {
  std::string_view window_label;
  PagePermission kind;
  std::string_view consent;  // the stored answer the grant needs
};

constexpr std::array<PermissionGrant, 1> kPermissionGrants{{
    {"speech-overlay", PagePermission::microphone, "granted"},
}};

}  // namespace

bool page_permission_granted(std::string_view window_label, PagePermission kind,
                             std::string_view microphone_consent) {
  for (const PermissionGrant& grant : kPermissionGrants) {
    if (grant.window_label == window_label && grant.kind == kind && grant.consent == microphone_consent)
      return true;
  }
  return false;
}

}  // namespace tavrelo::host
