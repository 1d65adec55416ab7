#pragma once

// The parse context: an in-memory 8-bit text, a cursor, and the first error
// met with its position and an excerpt of the text around it. The lexer
// operations here are shared by every generated document family.

#include "xmlbind/xmlb_buffer.h"

namespace xmlbind {

class xmlBContext {
public:
    // Deepest element nesting a parse accepts. Every nesting level costs a
    // few stack frames, so an unbounded depth would let a hostile document
    // overflow the stack.
    static const int MaxDepth = 256;
    static const int MessageSize = 260;

    xmlBContext();
    xmlBContext(const xmlBContext&) = delete;
    xmlBContext& operator=(const xmlBContext&) = delete;
    virtual ~xmlBContext();

    virtual int CheckNotEnd();
    virtual void Advance() = 0;
    virtual void Back(int n) = 0;
    virtual int SkipTo(char c) = 0;
    virtual int Match2(char a, char b) = 0;
    virtual int Match3(char a, char b, char c) = 0;
    virtual int MatchString(const char* text) = 0;
    virtual void Reset() = 0;
    virtual int LoadFile(const char* path) = 0;
    virtual int CharAt(int index) = 0;
    virtual int Peek() = 0;
    virtual void SetPos(int p) = 0;
    virtual int GetPos() = 0;
    virtual int InRange(int index) = 0;
    virtual char* Substring(int start, int count) = 0;
    virtual int Reserved() = 0;
    virtual int AppendText(const char* text) = 0;

    // Records the first error; later calls change nothing. Returns the flag.
    int SetError(const char* message);
    int SetErrorF(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int SkipWhitespace();
    char* ReadUntil(const char* terminator, int wantText);
    int MatchStartTag(const char* text);
    char* ReadAttributeValue(int maxLength, int quote);
    double ParseDouble();
    int ParseInt();

    // Steps shared by the generated element parsers.
    // Consumes the opening quote of a value; records "Quote expected" else.
    int ReadOpenQuote();
    // Consumes the closing quote; records "Char expected" else. 1 on success.
    int ReadCloseQuote(int quote);
    // Consumes the fixed character of a fixed attribute. 1 on success.
    int ReadFixedChar(int c);
    // A text attribute value up to the closing quote, with the five XML
    // entities decoded (the print side escapes them).
    char* ReadAttributeText(int quote);
    // Skips an attribute the element does not know, value included.
    int SkipUnknownAttribute();
    // After the attributes: 2 for "/>" (allowed only when allowEmpty),
    // 1 for ">", 0 on error.
    int EndStartTag(int allowEmpty);
    // MatchString, else records "String expected: %s\n". 1 on a match.
    int ExpectString(const char* text);
    // The rest of a name after a deciding character: two or three characters
    // are compared as such and named one by one in the error ("String
    // expected: %c%c\n"), a longer rest as a text. 1 on a match.
    int ExpectRest(const char* rest);
    // The start of a mandatory child or root: ExpectString, and no letter or
    // digit may follow the name.
    int ExpectStartTag(const char* text);
    // The rest of a text child's start tag after its name: its attributes are
    // skipped. 2 for "/>", 1 for ">", 0 on error.
    int BeginTextChild();
    // Bounds the element nesting; 0 (error recorded) when too deep.
    int EnterElement();
    void LeaveElement();
    static int IsNameChar(int c);

    int ErrorFlag() const { return errorFlag; }
    int ErrorPosition() const { return errorPosition; }
    const char* ErrorMessage() const { return errorMessage; }

    int errorPosition = -1;
    int errorFlag = 0;
    char errorMessage[MessageSize] = {};

protected:
    int depth = 0;
};

class xmlBStringContext : public xmlBContext {
public:
    xmlBStringContext() = default;
    ~xmlBStringContext() override;

    void Advance() override;
    void Back(int n) override;
    int SkipTo(char c) override;
    int Match2(char a, char b) override;
    int Match3(char a, char b, char c) override;
    int MatchString(const char* text) override;
    void Reset() override;
    int LoadFile(const char* path) override;
    int CharAt(int index) override;
    int Peek() override;
    void SetPos(int p) override;
    int GetPos() override;
    int InRange(int index) override;
    char* Substring(int start, int count) override;
    int Reserved() override;
    int AppendText(const char* text) override;

    int position = 0;
    xmlBStringBuffer text;
};

}  // namespace xmlbind
