#pragma once

#include <string>
#include <string_view>

namespace tavrelo::host {

// Meta tags the pages read to learn which window they are in and how to prove it.
inline constexpr std::string_view kWindowMetaName = "tavrelo-window";
inline constexpr std::string_view kWindowTokenMetaName = "tavrelo-window-token";
// Where the support page sends its tickets.
inline constexpr std::string_view kTicketEndpointMetaName = "tavrelo-ticket-endpoint";
// Which desktop the program runs on ("linux"), so that the pages name its things as its users do.
inline constexpr std::string_view kDesktopMetaName = "tavrelo-desktop";

// The boot document with the window's label and token as meta tags placed first in its head
// (or first in the document when it has no head).
std::string inject_window_identity(std::string_view html, std::string_view label, std::string_view token);

// The boot document with the ticket service's address as a meta tag placed first in its head.
std::string inject_ticket_endpoint(std::string_view html, std::string_view endpoint);

// The boot document with the desktop's name as a meta tag placed first in its head.
std::string inject_desktop_name(std::string_view html, std::string_view desktop);

// Text safe inside a double-quoted HTML attribute.
std::string escape_html_attribute(std::string_view text);

}  // namespace tavrelo::host
