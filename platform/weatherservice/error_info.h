#pragma once

// The calling thread's error object: a failing call of the control leaves a
// description here, and the caller takes it to word the failure. Taking it
// clears it, so an old description never explains a later failure.

#include <string>

namespace weatherservice {

void SetErrorInfo(std::u16string description);
// The description and true when the thread has one; it is cleared.
bool GetErrorInfo(std::u16string* description);
void ClearErrorInfo();

}  // namespace weatherservice
