#pragma once

// Texts of socket and system error codes for the socket error events and
// error messages.

#include <string>

namespace shell::text {

// "#10061 Connection refused." into sharedTextBuffer for a Winsock error
// code of the table, "Error #: <code>" for any other. Returns the buffer.
const char* WinsockErrorText(int code);

// The Winsock error code that matches a POSIX errno value of a socket call
// (ECONNREFUSED -> 10061); the value itself when there is no match.
int WinsockCodeFromErrno(int errnoValue);

// WinsockErrorText of the matching Winsock code of an errno value.
const char* SocketErrnoText(int errnoValue);

// The system's message for an errno value without line feeds, "Unknown"
// when the system has none.
void SystemErrorText(int code, std::string& text);

}  // namespace shell::text
