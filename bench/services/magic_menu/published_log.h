#pragma once

// The application log as the program runs it: published, its lines written by its own thread
// into a file of a temporary folder kept for the rest of the process. Idempotent.
namespace tavrelo::magic_menu::bench {

void publish_file_log();

}  // namespace tavrelo::magic_menu::bench
