#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace tavrelo::host {

// The page's half of the order below: counts the key events and button presses the document was
// given (trusted ones only) for the view to ask. Runs first in every document of the page
// server's origin in a view's main frame.
extern const char* const kInputSeenScript;

// Keeps the user's keys and clicks in a view in the order they were made. The web engine hands
// keys to the page one at a time, each once the page has taken the one before, and pointer
// events through a queue of their own: a click made while typed keys still waited reached the
// page before them, moved the focus, and the rest of the text went into the field clicked (and
// keys typed right after a click could reach the field the click left). So a button press waits
// until the page has seen the keys passed before it, and a key until the page has seen the
// presses, with all input after them held in its order; a page that takes nothing for two seconds
// gets the held input anyway (input it never counted, such as keys typed into a frame of
// another document, would hold it for good). Only documents of `own_origin` (the page server's
// address) are kept so: other sites have frames of their own, and the program's pages none.
void keep_input_in_order(GtkWidget* view, std::string own_origin);

}  // namespace tavrelo::host
