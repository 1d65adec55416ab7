#include "xmlbind/xmlb_base.h"

#include "xmlbind/xmlb_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace xmlbind {

char* xmlBStrDup(const char* text) {
    if (!text) return nullptr;
    return xmlBStrDupN(text, static_cast<int>(std::strlen(text)));
}

char* xmlBStrDupN(const char* text, int count) {
    if (!text || count < 0) return nullptr;
    char* copy = new (std::nothrow) char[static_cast<size_t>(count) + 1];
    if (!copy) return nullptr;
    std::memcpy(copy, text, static_cast<size_t>(count));
    copy[count] = 0;
    return copy;
}

xmlBBase::~xmlBBase() {
    // A replaced child (Set<Child>) must not stay in its parent's child list.
    if (parent) {
        if (parent->firstChild == this) {
            parent->firstChild = nextSibling;
        } else {
            for (xmlBBase* e = parent->firstChild; e; e = e->nextSibling) {
                if (e->nextSibling == this) {
                    e->nextSibling = nextSibling;
                    break;
                }
            }
        }
    }
    DetachChildren();
}

void xmlBBase::DetachChildren() {
    for (xmlBBase* e = firstChild; e;) {
        xmlBBase* next = e->nextSibling;
        e->parent = nullptr;
        e->nextSibling = nullptr;
        e = next;
    }
    firstChild = nullptr;
}

xmlBBase* xmlBBase::DeepClone(xmlBBase* target) const {
    if (!target) {
        // Only reachable by misuse; a library must not end the program for it.
        std::fputs("Error in Deep clone for abstract xmlBBase\n", stdout);
        return nullptr;
    }
    target->nextInList = nullptr;
    target->parent = nullptr;
    target->nextSibling = nullptr;
    target->firstChild = nullptr;
    return target;
}

void xmlBBase::Reserved() {}

void xmlBBase::AdoptChild(xmlBBase* parent, xmlBBase* child) {
    if (!child || child->nextInList) return;
    if (xmlBBase* old = child->parent) {
        if (old->firstChild == child) {
            old->firstChild = child->nextSibling;
        } else {
            for (xmlBBase* e = old->firstChild; e; e = e->nextSibling) {
                if (e->nextSibling == child) {
                    e->nextSibling = child->nextSibling;
                    break;
                }
            }
        }
    }
    child->parent = parent;
    child->nextSibling = parent ? parent->firstChild : nullptr;
    if (parent) parent->firstChild = child;
}

void xmlBPrintList(const xmlBBase* element, xmlBBuffer* buffer, const char* openTag, const char* closeTag,
                   int withXsiType) {
    for (const xmlBBase* e = element; e; e = e->nextInList) e->Print(buffer, openTag, closeTag, withXsiType);
}

xmlBList::~xmlBList() {
    for (int i = 0; i < count_; ++i) delete items_[i];
    std::free(items_);
}

xmlBBase* xmlBList::At(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return items_[index];
}

bool xmlBList::Append(xmlBBase* child) {
    if (count_ == capacity_) {
        if (capacity_ > (1 << 28)) return false;
        int grown = capacity_ ? capacity_ * 2 : 8;
        void* block = std::realloc(items_, sizeof(xmlBBase*) * static_cast<size_t>(grown));
        if (!block) return false;
        items_ = static_cast<xmlBBase**>(block);
        capacity_ = grown;
    }
    items_[count_++] = child;
    return true;
}

Factory::~Factory() = default;

}  // namespace xmlbind
