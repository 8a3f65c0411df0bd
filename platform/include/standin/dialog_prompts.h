// A dialog window as its user meets it: the prompt it shows (its caption, what it says, its window
// listing) and the button the user clicks. The stand-in's modal dialogs ask the responder through these;
// the Windows host reads the system's own dialogs through them.
#pragma once

#include <windows.h>

#include <standin/responder.h>

namespace standin {

// A prompt of the kind Dialog: the dialog's caption, the texts of its static controls that have ids of
// their own (what the dialog says), and the listing of the dialog and its controls.
Prompt DialogPrompt(HWND dialog);
// The user clicks the dialog's button of the id (nothing happens when it is disabled); an id that is no
// button's arrives as its command.
void PressDialogButton(HWND dialog, int id);

} // namespace standin
