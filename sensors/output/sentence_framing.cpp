#include "sensors/output/sentence_framing.h"

#include "sensors/ports/port.h"

namespace sensors::output {

int FrameSentence(char* text, std::size_t length, std::size_t capacity) {
    if (text == nullptr || length == 0 || length + 6 > capacity) return -1;
    text[length] = '\0';
    return sensors::AppendNmeaChecksum(text, capacity);
}

int FrameSentence(char* text, std::size_t capacity) {
    if (text == nullptr) return -1;
    return sensors::AppendNmeaChecksum(text, capacity);
}

std::string FramedSentence(const std::string& text) {
    std::string out = text;
    if (!out.empty()) sensors::AppendNmeaChecksum(out);
    return out;
}

bool HasValidFrame(const std::string& framed) {
    const std::size_t n = framed.size();
    if (n < 6 || (framed[0] != '$' && framed[0] != '!')) return false;
    if (framed[n - 2] != '\r' || framed[n - 1] != '\n' || framed[n - 5] != '*') return false;
    return FramedSentence(framed.substr(0, n - 5)) == framed;
}

}  // namespace sensors::output
