#pragma once

// Helpers shared by the emitters of the generator.

#include "model.h"

#include <map>
#include <memory>
#include <sstream>

namespace xmlbindgen {

// A C++ string literal for text.
inline std::string lit(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string charLit(char c) {
    if (c == '\'' || c == '\\') return std::string("'\\") + c + "'";
    return std::string("'") + c + "'";
}

// Tags to pass to a child whose element name is not its class's own.
inline std::string childTags(const Family& f, const Item& it, bool open) {
    const Class* c = f.find(it.cls);
    if (c->element == it.element) return open ? "nullptr, nullptr" : "nullptr";
    if (open) return lit("<" + it.element) + ", " + lit("</" + it.element + ">");
    return lit("</" + it.element + ">");
}

// ---- name tries ----

struct TrieNode {
    std::map<char, std::unique_ptr<TrieNode>> next;
    int leaf = -1;
};

inline void trieAdd(TrieNode& root, const std::string& key, int value) {
    TrieNode* n = &root;
    for (char c : key) {
        auto& slot = n->next[c];
        if (!slot) slot = std::make_unique<TrieNode>();
        n = slot.get();
    }
    n->leaf = value;
}

// Follows single edges from n; returns the characters and the node reached.
inline const TrieNode* chainFrom(const TrieNode* n, std::string& chain) {
    while (n->leaf < 0 && n->next.size() == 1) {
        chain += n->next.begin()->first;
        n = n->next.begin()->second.get();
    }
    return n;
}

class Writer {
public:
    void line(int indent, const std::string& text) {
        out_ << std::string(static_cast<size_t>(indent) * 4, ' ') << text << "\n";
    }
    void raw(const std::string& text) { out_ << text; }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Shared by the layouts (emit.cpp): the attributes of a start tag, the
// setters of owned texts and children, and a list's Add, Get...Count, Get.
void emitAttributeLoop(Writer& w, const Family& f, const Class& c);
void emitTextSetter(Writer& w, const Class& c, const std::string& acc, const std::string& member);
void emitChildSetter(Writer& w, const Class& c, const std::string& acc, const std::string& cls,
                     const std::string& member);
void emitListAccessors(Writer& w, const Class& c, const Item& it);
// The text of each value of an enumeration, "" for any other.
void emitEnumNames(Writer& w, const Family& f, const Enumeration& e);

// The compact layout (emit_compact.cpp).
void emitCompactClassDecl(Writer& w, const Family& f, const Class& c);
void emitCompactClass(Writer& w, const Family& f, const Class& c);
void emitCompactEnum(Writer& w, const Family& f, const Enumeration& e);

}  // namespace xmlbindgen
