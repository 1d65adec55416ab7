#pragma once

// Texts of RTZ documents: the escaping of attribute values, and the file
// encoding at the edge between files (UTF-8) and documents in memory (the
// program's 8-bit code page).

#include <string>
#include <string_view>

namespace rtz {

// For an attribute value: '&', CR LF, '"', '<' and '>' become references.
// Other characters stay, so the written file carries them in UTF-8; the
// UTF-8 forms of the six Scandinavian letters that older route texts may
// hold become their code page letters.
std::string EncodeAttributeText(std::string_view text);

// Back to 8-bit text: the UTF-8 forms and the named references of the six
// Scandinavian letters (older files wrote both), '"', '<', '>', the
// references of CR, LF and tab and, last, '&'. No other reference is
// resolved.
std::string DecodeAttributeText(std::string_view text);

// The text of a file as the documents hold it. A file declared in another
// encoding than UTF-8, and a file that is not well-formed UTF-8 (older files
// wrote raw 8-bit bytes), is taken as it stands; a UTF-8 file is converted,
// its byte-order mark dropped and characters the code page lacks kept as
// numeric references.
std::string DocumentTextFromFile(std::string text);

// Every occurrence of from, left to right.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// File text for Tidy: each blank, tab, CR and LF inside an attribute value,
// raw or as a character reference, becomes a private-use mark that Tidy
// passes as it stands (Tidy would fold, trim or drop them, and a route's
// texts would change with every save). Marks the text held and references
// to them or past the last character are left out. Comments, CDATA sections
// and processing instructions are passed over.
std::string MarkValueWhitespace(std::string_view fileText);

// The marks back: CR, LF and tab as character references (a conforming
// reader turns them raw into blanks), the blank as a blank.
std::string ValueWhitespaceAsReferences(std::string_view tidied);

// Control characters that XML does not allow anywhere (all below 0x20 but
// tab, CR and LF) removed: Tidy writes a reference to one as the raw
// character, which would leave the file not well-formed.
void RemoveForbiddenControls(std::string& text);

// Whether raw element content is well-formed markup: elements closed in
// order, attribute values quoted, without '<' and not repeated, comments,
// CDATA sections and processing instructions ended (no XML declaration),
// and no references but the five named ones and character references.
// Tidy rebuilds markup that is not, and what it rebuilds may swallow the
// end tags of the document around it.
bool IsWellFormedMarkup(std::string_view content);

// The printed document as the file carries it: UTF-8.
std::string FileTextFromDocument(std::string_view text);

}  // namespace rtz
