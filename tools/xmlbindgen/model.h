#pragma once

// The description of one XML document family as the generator reads it.

#include <string>
#include <vector>

namespace xmlbindgen {

// Text holds a value with the five XML entities decoded and prints it
// escaped; Raw holds the characters between the quotes as they stood and
// prints them unchanged (a double quote as "&quot;", so that the value keeps
// its quotes); Enum holds the index of the value in a family enumeration.
enum class AttrKind { Text, Decimal, Int, Fixed, Raw, Enum };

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
};

// Choice: exactly one of several child elements whose names begin with
// different letters.
enum class ItemKind { One, Optional, List, Text, Choice };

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
    std::vector<Attribute> attrs;
    std::vector<Item> items;
    int line = 0;

    bool hasContent() const { return !items.empty() || rawContent || textContent; }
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

    std::string acceptorClass() const { return acceptorClassName.empty() ? name + "xmlAcceptor_" : acceptorClassName; }
    std::string acceptor() const { return acceptorName.empty() ? name + "xmlAcceptor" : acceptorName; }
    std::string factory() const { return factoryName.empty() ? name + "xmlFactory" : factoryName; }
    std::string acceptOf(const Class& c) const { return (underscoreNames ? "Accept_" : "Accept") + c.name; }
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
std::string emitHeader(const Family& family, const std::string& sourceName);
std::string emitSource(const Family& family, const std::string& headerInclude, const std::string& sourceName);

}  // namespace xmlbindgen
