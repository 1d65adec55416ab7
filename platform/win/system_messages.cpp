#include "platform/win/system_messages.h"

#include <iterator>

namespace win {

namespace {

struct Message {
    uint32_t code;
    const char* text;
};

// Windows error numbers.
constexpr Message kErrors[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {8, "Not enough memory resources are available to process this command."},
    {14, "Not enough memory resources are available to complete this operation."},
    {21, "The device is not ready."},
    {32, "The process cannot access the file because it is being used by another process."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {145, "The directory is not empty."},
    {170, "The requested resource is in use."},
    {183, "Cannot create a file when that file already exists."},
};

// HRESULTs of their own.
constexpr Message kResults[] = {
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x8000FFFF, "Catastrophic failure"},
    {0x80020003, "Member not found."},
    {0x80020004, "Parameter not found."},
    {0x80020005, "Type mismatch."},
    {0x80072EE2, "The operation timed out"},
    {0x80072EE7, "The server name or address could not be resolved"},
    {0x80072EFD, "A connection with the server could not be established"},
    {0x80072EFE, "The connection with the server was terminated abnormally"},
};

const char* Find(const Message* table, size_t count, uint32_t code) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].code == code) return table[i].text;
    return nullptr;
}

}  // namespace

std::string SystemMessageText(int32_t code) {
    const uint32_t c = static_cast<uint32_t>(code);
    const char* text = Find(kResults, std::size(kResults), c);
    if (!text && (c & 0xFFFF0000u) == 0x80070000u) text = Find(kErrors, std::size(kErrors), c & 0xFFFFu);
    if (!text) text = Find(kErrors, std::size(kErrors), c);
    return text ? text : std::string();
}

}  // namespace win
