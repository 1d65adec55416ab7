#pragma once

// Caps Lock for the program's own text entry. The bridge keyboards switch
// it with a key-down and key-up of the Caps Lock key; here that toggles a
// program-wide flag instead of the desktop's keyboard state (which a
// program may not change under X11 or Wayland). While the flag is on, the
// letters typed into the program's entry fields change case, as with the
// lock on: Shift gives the small letter. The desktop's own Caps Lock works
// as before and adds to it. Main thread only.

#include <QString>

class QObject;

namespace keyboard {

bool CapsLockOn();
void SetCapsLock(bool on);
void ToggleCapsLock();

// The text of one key as the entry fields get it: letters change case
// while Caps Lock is on; anything else as typed.
QString WithCapsLock(const QString& typed, bool capsLock);

// From here on the letters typed into any entry field of the application
// (line and text edits, grid editors, spin boxes: the widgets that take
// typed text) follow the flag. Once per application; later calls do nothing.
void HonourCapsLock();

}  // namespace keyboard
