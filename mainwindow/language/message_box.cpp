#include "mainwindow/language/message_box.h"

#include <syslog.h>

#include "mainwindow/language/language.h"

namespace language {

MessageBoxText ComposeMessage(const Language& language, std::string_view caption, int number, int flags) {
    MessageBoxText box;
    box.caption = std::string(caption);
    box.text = language.MessageText(caption, number);
    box.number = number;
    box.flags = flags;
    return box;
}

void LngMessageBox(const Language& language, MessageBoxHost& host, std::string_view caption, int number, int flags) {
    const MessageBoxText box = ComposeMessage(language, caption, number, flags);
    host.CloseSplash();
    host.ParkPointer();
    if (!box.error()) {
        host.Show(box);
        return;
    }
    // Nothing cyclic may run behind an error box.
    host.StopCyclicWork();
    syslog(LOG_ERR, "error box \"%s\" %d: %s", box.caption.c_str(), box.number, box.text.c_str());
    host.Show(box);
    host.ExitAfterError(box);
}

}  // namespace language
