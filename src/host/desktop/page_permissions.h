#pragma once

#include <string_view>

// What a page may ask of the desktop through its web view. Everything is refused but the speech
// overlay's microphone (sound only), and that only while the user's consent stands.
namespace tavrelo::host {

enum class PagePermission { microphone, camera, microphone_and_camera, other };

// `microphone_consent`: the stored answer to the program's microphone question ("granted",
// "denied", or anything else when the user was not asked).
bool page_permission_granted(std::string_view window_label, PagePermission kind,
                             std::string_view microphone_consent);

}  // namespace tavrelo::host
