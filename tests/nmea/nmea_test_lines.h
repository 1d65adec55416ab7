#pragma once

// Builders of test lines with real checksums, so each case states only the
// text that matters.

#include "tests/support/sentence_builders.h"

namespace nmeatest {

using sentencetest::Hex2;
using sentencetest::Sentence;
using sentencetest::Tag;
using sentencetest::Xor;

}  // namespace nmeatest
