#pragma once

// Base of every generated XML element class, the owned child list the
// generated classes keep their repeated children in, and the owned-string
// helpers. Generated classes own their attribute texts and children through
// their own fields; the tree links below never own anything.

namespace xmlbind {

class xmlBBuffer;

// Owned texts of the element classes are NUL-terminated blocks allocated with
// new[] (null = absent). xmlBStrDup copies one (null stays null).
char* xmlBStrDup(const char* text);
char* xmlBStrDupN(const char* text, int count);

class xmlBBase {
public:
    xmlBBase() = default;
    xmlBBase(const xmlBBase&) = delete;
    xmlBBase& operator=(const xmlBBase&) = delete;

    virtual ~xmlBBase();
    virtual void Print(xmlBBuffer* buffer, const char* openTag, const char* closeTag, int withXsiType) const = 0;
    // Base step of a deep copy: clears the target's tree links. A null target
    // cannot be copied into at this level: reports it and returns null.
    virtual xmlBBase* DeepClone(xmlBBase* target) const;
    virtual void Reserved();

    // Links child under parent; the newest child stands first.
    static void AdoptChild(xmlBBase* parent, xmlBBase* child);
    // Unlinks every linked child (the owner is about to delete them), so
    // that no link is left pointing at a deleted element.
    void DetachChildren();

    xmlBBase* nextInList = nullptr;
    xmlBBase* parent = nullptr;
    xmlBBase* nextSibling = nullptr;
    xmlBBase* firstChild = nullptr;
    int classId = 0;
};

// Prints element and every element after it in its next-in-list chain.
void xmlBPrintList(const xmlBBase* element, xmlBBuffer* buffer, const char* openTag, const char* closeTag,
                   int withXsiType);

// The children of one repeated schema item, in document order. The list owns
// them and deletes them with itself.
class xmlBList {
public:
    xmlBList() = default;
    xmlBList(const xmlBList&) = delete;
    xmlBList& operator=(const xmlBList&) = delete;
    ~xmlBList();

    int Count() const { return count_; }
    // Null for an index outside 0..Count()-1.
    xmlBBase* At(int index) const;
    // Takes ownership; false (and the child untouched) when no memory is left.
    bool Append(xmlBBase* child);

private:
    xmlBBase** items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};

// Abstract base of the generated factories.
class Factory {
public:
    virtual ~Factory();
};

}  // namespace xmlbind
