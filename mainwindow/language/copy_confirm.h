#pragma once

// The replace question of an object import: an imported object has the key
// of a stored one. The answers are yes, no, yes to all and no to all; the
// import keeps a "to all" for its own rest, and a new import asks again.

#include <cstdint>
#include <string>

namespace language {

// The dialog's answer; kNone while no button was pressed.
enum class ReplaceResult : int { kNone = 0, kYes = 1, kNo = 2, kYesToAll = 3, kNoToAll = 4 };

// "Replace route 12": the kind word of the object type and the object number.
std::string ReplaceCaption(int objectType, uint32_t objectNumber);
// A change time (seconds since 1970) as local "dd/mm-yy hh:mm".
std::string ReplaceTime(int64_t seconds);

}  // namespace language
