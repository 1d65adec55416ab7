#include "sensors/targets/sentence_fields.h"

#include "nmea/tag_block.h"

using nmea::NmeaHexDigit;

namespace targets {

std::string_view SentenceBody(std::string_view sentence) {
    const std::size_t star = sentence.find('*');
    if (star != std::string_view::npos) sentence = sentence.substr(0, star);
    while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n')) sentence.remove_suffix(1);
    return sentence;
}

void SentenceFields::Split(std::string_view sentence) {
    sentence = SentenceBody(sentence);
    count = 0;
    overflow = false;
    std::size_t comma = sentence.find(',');
    address = sentence.substr(0, comma);
    while (comma != std::string_view::npos) {
        const std::size_t start = comma + 1;
        comma = sentence.find(',', start);
        if (count == kMaxFields) {
            overflow = true;
            return;
        }
        field[count++] =
            sentence.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    }
}

bool NmeaCheckTextChars(std::string_view text, std::size_t first, std::size_t end) {
    if (end > text.size()) end = text.size();
    for (std::size_t i = first; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c >= 127 || c == '!' || c == '$' || c == '*' || c == '\\' || c == '~') return true;
        if (c == '^') {
            if (i + 2 >= end || NmeaHexDigit(text[i + 1]) < 0 || NmeaHexDigit(text[i + 2]) < 0) return true;
        }
    }
    return false;
}

bool SplitValidated(std::string_view sentence, std::size_t minLength, std::size_t maxLength, int neededFields,
                    SentenceFields& out) {
    const std::string_view body = SentenceBody(sentence);
    if (body.size() < minLength || body.size() > maxLength) return false;
    if (NmeaCheckTextChars(body, 1, body.size())) return false;
    out.Split(body);
    if (out.address.size() < 2) return false;
    return out.count >= neededFields;
}

}  // namespace targets
