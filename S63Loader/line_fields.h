#pragma once

// The fields of one line of a listing file, cut one by one at the given
// delimiters; empty fields count. Each field is copied as it is cut.

#include <string>

#include "shell/common/str_tok.h"

namespace s63loader {

class LineFields {
public:
    explicit LineFields(const std::string& line) : text_(line) { tok_.keepEmpty = true; }
    bool Next(const char* delimiters, std::string* out) {
        const char* field = started_ ? tok_.Next(delimiters) : tok_.First(text_.data(), delimiters);
        started_ = true;
        if (!field) return false;
        *out = field;
        return true;
    }

private:
    std::string text_;
    shell::common::CStrTok tok_;
    bool started_ = false;
};

}  // namespace s63loader
