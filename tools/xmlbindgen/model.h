#pragma once

// The description of one XML document family as the generator reads it.

#include <string>
#include <vector>

namespace xmlbindgen {

enum class AttrKind { Text, Decimal, Int, Fixed };

struct Attribute {
    std::string name;    // as written in the document, e.g. "xmlns:xsi"
    std::string member;  // field of the class
    std::string acc;     // accessor suffix: Set<acc>
    AttrKind kind = AttrKind::Text;
    char fixedValue = 0;
    bool required = false;
    bool flag = false;  // has a <member>_present field that decides printing
};

enum class ItemKind { One, Optional, List, Text };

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
};

struct Class {
    std::string name;
    std::string element;
    std::string typeName;  // in "Mandatory attribute missing" and xsi:type
    int id = 0;
    bool root = false;
    std::string rootAcc;   // Accept<rootAcc>
    bool emptyOk = false;  // accepts "/>" although it has content
    std::vector<Attribute> attrs;
    std::vector<Item> items;
    int line = 0;

    bool hasContent() const { return !items.empty(); }
};

struct Family {
    std::string name;
    int firstId = 7801;
    int badAfterA = 145;
    int badEntity = 146;
    std::vector<int> dispatchCodes;
    std::vector<Class> classes;

    std::string acceptorClass() const { return name + "xmlAcceptor_"; }
    std::string acceptor() const { return name + "xmlAcceptor"; }
    std::string factory() const { return name + "xmlFactory"; }
    const Class* find(const std::string& cls) const;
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
