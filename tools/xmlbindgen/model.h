#pragma once

// The description of one XML document family as the generator reads it.

#include <string>
#include <vector>

namespace xmlbindgen {

// Text holds a value with the five XML entities decoded and prints it
// escaped; Raw holds the characters between the quotes as they stood and
// prints them unchanged (a double quote as "&quot;", so that the value keeps
// its quotes); Enum holds the index of the value in a family enumeration.
// Bool (compact layout) is read by the family's lenient boolean reader and
// printed as "true" when set, left out otherwise.
enum class AttrKind { Text, Decimal, Int, Fixed, Raw, Enum, Bool };

struct Attribute {
    std::string name;    // as written in the document, e.g. "xmlns:xsi"
    std::string member;  // field of the class
    std::string acc;     // accessor suffix: Set<acc>
    AttrKind kind = AttrKind::Text;
    char fixedValue = 0;
    bool required = false;
    bool flag = false;     // has a <member>_present field that decides printing
    std::string enumName;  // Enum: the family enumeration
};

// An attribute value set: values 1..n by their texts, 0 for none. Each value
// starts with a character of its own, so one character decides.
struct Enumeration {
    std::string name;
    std::vector<std::string> values;
    std::string textSuffix = "Name";  // the text of a value: <name><textSuffix>(value)
    // Compact layout: values may share a beginning; the reader decides
    // letter by letter. codes= numbers the "Other character expected (n)"
    // of the inner places where names part, in depth-first order; after such
    // a place a broken rest is an error too.
    std::vector<int> codes;
    int line = 0;
};

// Choice: exactly one of several child elements whose names begin with
// different letters.
// Value (compact layout): a child of simple content held as a typed member.
enum class ItemKind { One, Optional, List, Text, Choice, Value };

// What a Value child holds: a number (double), a whole number, a two-state
// boolean (printed TRUE/FALSE), a value of a family enumeration or a text.
enum class ValueType { Number, Int, Bool, Enum, Text };

// How a text child holds its content: text with entities decoded, the raw
// characters up to its end tag, or a value of a family enumeration.
enum class TextKind { Plain, Raw, Enum };

struct Alternative {
    std::string element;
    std::string cls;
};

// One content item in schema order: a child element or a text child.
struct Item {
    ItemKind kind = ItemKind::One;
    std::string element;  // element name in the document
    std::string cls;      // element class (not for text children)
    std::string member;
    std::string acc;
    int min = 0;            // lists: 0 or 1
    bool flag = false;      // optional child: <member>_present
    bool required = false;  // text children
    bool isInt = false;     // text children holding an integer
    TextKind textKind = TextKind::Plain;
    std::string enumName;  // TextKind::Enum
    int group = 0;         // lists: alternative groups of a content choice (0: none)
    // Choice: the alternatives, and the error numbers for no tag and for an
    // element that is none of them.
    std::vector<Alternative> alternatives;
    int noTagCode = 0;
    int otherCode = 0;
    // Compact layout.
    ValueType valueType = ValueType::Number;
    std::string flagMember;  // Value: set when the child is read with content
    bool byFlag = false;     // Value: printed by its flag alone, zero included
    std::string wrapper;     // List: the element the items stand in (none: directly in the content)
};

struct Class {
    std::string name;
    std::string element;
    std::string typeName;  // in "Mandatory attribute missing" and xsi:type
    int id = 0;
    bool root = false;
    std::string rootAcc;       // Accept<rootAcc>
    bool emptyOk = false;      // accepts "/>" although it has content
    bool rawContent = false;   // the inner text is kept verbatim as `content`
    bool textContent = false;  // the element's text is its value (`value`, SetValue)
    bool keepsProlog = true;   // roots: the text before the start tag is kept
    std::string base;          // a variant of this earlier class: its members, its content
    std::string xsiVariant;    // AcceptByXsiType_ chooses between this class and the variant
    // Compact layout.
    bool givenName = false;   // the parent gives the element name (Parse and Print take the tags)
    bool group = false;       // the children form an unordered group: any order, each once
    bool valueClass = false;  // the element's content is one value of valueType
    ValueType valueType = ValueType::Number;
    std::string valueEnum;
    std::vector<Attribute> attrs;
    std::vector<Item> items;
    int line = 0;

    bool hasContent() const { return !items.empty() || rawContent || textContent || valueClass; }
};

struct Family {
    std::string name;
    int firstId = 7801;
    int badAfterA = 145;
    int badEntity = 146;
    std::vector<int> dispatchCodes;
    std::vector<Class> classes;
    std::vector<Enumeration> enums;

    // Naming and layout (defaults: the weather family's).
    std::string ns;                                            // namespace of the classes, none when empty
    std::string acceptorClassName, acceptorName, factoryName;  // empty: <Name>xml...
    bool underscoreNames = false;                              // Accept_<Class>, New_<Class>, AcceptRoot_<element>
    bool lineLayout = false;  // printed one attribute a line, raw texts copied only when present
    std::string prologMember = "Prolog";
    // Element layout: every element and text child on a line of its own,
    // no attributes printed, mandatory text children printed also when empty.
    bool elementLayout = false;
    std::string creatorPrefix;  // empty: Create, or New_ with underscore names
    std::string entityOpName = "DecodeEntity", escapeOpName = "EscapeText";
    std::string textReaderName = "ReadText";
    // Compact layout: every element printed without white space, typed value
    // children, unordered groups, wrapped lists and given element names.
    bool compactLayout = false;
    std::string acceptSuffix;       // per-class acceptors named Accept<Class><suffix>
    std::vector<int> booleanCodes;  // the lenient boolean reader's five error numbers
    bool manualDispatch = false;    // AcceptDocument is declared here and written by hand

    std::string acceptorClass() const { return acceptorClassName.empty() ? name + "xmlAcceptor_" : acceptorClassName; }
    std::string acceptor() const { return acceptorName.empty() ? name + "xmlAcceptor" : acceptorName; }
    std::string factory() const { return factoryName.empty() ? name + "xmlFactory" : factoryName; }
    std::string acceptOf(const Class& c) const {
        return (underscoreNames ? "Accept_" : "Accept") + c.name + acceptSuffix;
    }
    std::string createOf(const Class& c) const {
        if (!creatorPrefix.empty()) return creatorPrefix + c.name;
        return (underscoreNames ? "New_" : "Create") + c.name;
    }
    std::string rootAcceptOf(const Class& c) const {
        return underscoreNames ? "AcceptRoot_" + c.element : "Accept" + c.rootAcc;
    }
    const Class* find(const std::string& cls) const;
    const Enumeration* findEnum(const std::string& e) const;
};

// Reads a description; on failure returns false with "file:line: message".
bool parseDescription(const std::string& path, Family& family, std::string& error);

// Accessor suffix from a name: first letter and each letter after '_' or ':'
// in upper case, the separators dropped ("xmlns:xsi" -> "XmlnsXsi").
std::string accessorName(const std::string& name);

// Writes the header and the source of a family.
bool usesEntities(const Family& family);
std::string emitHeader(const Family& family, const std::string& sourceName);
std::string emitSource(const Family& family, const std::string& headerInclude, const std::string& sourceName);

}  // namespace xmlbindgen
