#include "emit_util.h"

#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace xmlbindgen {

namespace {

std::string memberType(const Attribute& a) {
    switch (a.kind) {
        case AttrKind::Text:
        case AttrKind::Raw: return "char*";
        case AttrKind::Enum:
        case AttrKind::Bool: return "int";
        case AttrKind::Decimal: return "double";
        case AttrKind::Int: return "int";
        case AttrKind::Fixed: break;
    }
    return "";
}

// Attribute recognition: a decision on a character where names part, a
// fixed comparison along a shared stretch. A mismatch leaves a = -1 with the
// characters taken so far consumed, as the skipping of unknown names expects.
void emitAttrTrie(Writer& w, const TrieNode* n, int indent) {
    if (n->leaf >= 0) {
        w.line(indent, "a = " + std::to_string(n->leaf) + ";");
        return;
    }
    if (n->next.size() == 1) {
        std::string chain;
        const TrieNode* end = chainFrom(n, chain);
        w.line(indent, "if (ctx->MatchString(" + lit(chain) + ")) {");
        emitAttrTrie(w, end, indent + 1);
        w.line(indent, "}");
        return;
    }
    w.line(indent, "switch (ctx->Peek()) {");
    for (const auto& [c, child] : n->next) {
        w.line(indent, "case " + charLit(c) + ":");
        w.line(indent + 1, "ctx->Advance();");
        w.line(indent + 1, "ctx->CheckNotEnd();");
        emitAttrTrie(w, child.get(), indent + 1);
        w.line(indent + 1, "break;");
    }
    w.line(indent, "default:");
    w.line(indent + 1, "break;");
    w.line(indent, "}");
}

// ---- per-class code ----

bool isOwnedText(const Attribute& a) { return a.kind == AttrKind::Text || a.kind == AttrKind::Raw; }

// A text child held as an owned text (not an integer or an enumeration value).
bool isOwnedText(const Item& it) { return it.kind == ItemKind::Text && !it.isInt && it.textKind != TextKind::Enum; }

std::string enumTextOf(const Family& f, const std::string& enumName) {
    return enumName + f.findEnum(enumName)->textSuffix;
}

// The class line and the operations every element class declares; a
// variant overrides those of its base and shares its members and setters.
void emitClassHead(Writer& w, const Class& c) {
    const bool variant = !c.base.empty();
    if (variant)
        w.line(0, "// <" + c.element + ">, class identifier " + std::to_string(c.id) + ": a " + c.base +
                      " under another name.");
    else
        w.line(0, "// <" + c.element + ">, class identifier " + std::to_string(c.id) + ".");
    w.line(0, "class " + c.name + " : public " + (variant ? c.base : std::string("xmlbind::xmlBBase")) + " {");
    w.line(0, "public:");
    w.line(1, "static const int ClassId = " + std::to_string(c.id) + ";");
    w.line(0, "");
    w.line(1, c.name + "();");
    w.line(1, "~" + c.name + "() override;");
    w.line(
        1,
        "void Print(xmlbind::xmlBBuffer* buffer, const char* openTag, const char* closeTag, int withXsiType) const override;");
    w.line(1, "xmlbind::xmlBBase* DeepClone(xmlbind::xmlBBase* target) const override;");
    const std::string pre = variant ? "" : "virtual ", post = variant ? " override" : "";
    w.line(1, pre + "void Parse(xmlbind::xmlBContext* ctx, const char* closeTag, int reserved)" + post + ";");
    w.line(1, pre + "void ParseContent(xmlbind::xmlBContext* ctx)" + post + ";");
    w.line(1, pre + "void PrintContent(xmlbind::xmlBBuffer* buffer) const" + post + ";");
}

void emitClassDecl(Writer& w, const Family& f, const Class& c) {
    emitClassHead(w, c);
    if (!c.base.empty()) {
        w.line(0, "};");
        w.line(0, "");
        return;
    }
    w.line(0, "");
    for (const Attribute& a : c.attrs)
        if (isOwnedText(a)) w.line(1, "void Set" + a.acc + "(char* value);");
    if (c.rawContent) w.line(1, "void SetContent(char* value);");
    if (c.textContent) w.line(1, "void SetValue(char* value);");
    for (const Item& it : c.items) {
        if (it.kind == ItemKind::Text) {
            if (isOwnedText(it)) w.line(1, "void Set" + it.acc + "(char* value);");
        } else if (it.kind == ItemKind::Choice) {
            for (const Alternative& a : it.alternatives)
                w.line(1, "void Set" + accessorName(a.element) + "(" + a.cls + "* child);");
        } else if (it.kind == ItemKind::List) {
            w.line(1, "void Add" + it.acc + "(" + it.cls + "* child);");
            w.line(1, "int Get" + it.acc + "Count() const;");
            w.line(1, it.cls + "* Get" + it.acc + "(int index) const;");
        } else {
            w.line(1, "void Set" + it.acc + "(" + it.cls + "* child);");
        }
    }
    if (c.root) w.line(1, "void SetProlog(char* value);");
    w.line(0, "");
    if (f.lineLayout) {
        // Members in document order: prolog, attributes, content.
        if (c.root) w.line(1, "char* " + f.prologMember + " = nullptr;");
        for (const Attribute& a : c.attrs) {
            if (a.kind == AttrKind::Fixed) continue;
            std::string init = isOwnedText(a) ? "nullptr" : a.kind == AttrKind::Decimal ? "0.0" : "0";
            w.line(1, memberType(a) + " " + a.member + " = " + init + ";" +
                          (a.kind == AttrKind::Enum ? "  // " + a.enumName + ": 0 none" : ""));
        }
        if (c.rawContent) w.line(1, "char* content = nullptr;  // the inner text, verbatim");
        for (const Item& it : c.items) {
            if (it.kind == ItemKind::List)
                w.line(1, "xmlbind::xmlBList* " + it.member + " = nullptr;  // of " + it.cls);
            else if (it.kind != ItemKind::Text)
                w.line(1, it.cls + "* " + it.member + " = nullptr;");
        }
        w.line(0, "};");
        w.line(0, "");
        return;
    }
    if (c.textContent) w.line(1, "char* value = nullptr;");
    for (const Item& it : c.items) {
        if (it.kind == ItemKind::Text && it.textKind == TextKind::Enum)
            w.line(1, "int " + it.member + " = 0;  // " + it.enumName + ": 0 none");
        else if (it.kind == ItemKind::Text)
            w.line(1, std::string(it.isInt ? "int " : "char* ") + it.member + (it.isInt ? " = 0;" : " = nullptr;"));
        else if (it.kind == ItemKind::Choice)
            for (const Alternative& a : it.alternatives) w.line(1, a.cls + "* " + a.element + " = nullptr;");
        else if (it.kind == ItemKind::List)
            w.line(1, "xmlbind::xmlBList* " + it.member + " = nullptr;");
        else
            w.line(1, it.cls + "* " + it.member + " = nullptr;");
    }
    for (const Attribute& a : c.attrs) {
        if (a.kind == AttrKind::Fixed) continue;
        std::string init = a.kind == AttrKind::Text ? "nullptr" : a.kind == AttrKind::Decimal ? "0.0" : "0";
        w.line(1, memberType(a) + " " + a.member + " = " + init + ";");
    }
    if (c.root) w.line(1, "char* Prolog = nullptr;");
    for (const Attribute& a : c.attrs)
        if (a.flag) w.line(1, "int " + a.member + "_present = 0;");
    for (const Item& it : c.items)
        if (it.kind == ItemKind::Optional && it.flag) w.line(1, "int " + it.member + "_present = 0;");
    w.line(0, "};");
    w.line(0, "");
}

// The lists of alternative groups: the name of the next tag chooses the
// list it begins with; the lists of that group from there on are read in
// their order, each repeated.
void emitGroupedListsParse(Writer& w, const Family& f, const Class& c) {
    std::vector<const Item*> lists;
    for (const Item& it : c.items)
        if (it.kind == ItemKind::List && it.group > 0) lists.push_back(&it);
    const std::string acc = f.acceptor();
    w.line(1, "{");
    w.line(2, "if (ctx->SkipWhitespace()) return;");
    w.line(2, "int mark = ctx->GetPos();");
    w.line(2, "int first = -1;");
    w.line(2, "if (ctx->Peek() == '<') {");
    w.line(3, "ctx->Advance();");
    for (size_t k = 0; k < lists.size(); ++k)
        w.line(3, std::string(k ? "else " : "") + "if (ctx->MatchString(" + lit(lists[k]->element) +
                      ")) first = " + std::to_string(k) + ";");
    w.line(2, "}");
    w.line(2, "ctx->SetPos(mark);");
    std::string groups;
    for (const Item* it : lists) groups += (groups.empty() ? "" : ", ") + std::to_string(it->group);
    w.line(2, "static const int groupOf[] = {" + groups + "};");
    w.line(2, "for (int k = first; k >= 0 && k < " + std::to_string(lists.size()) +
                  " && groupOf[k] == groupOf[first]; ++k) {");
    w.line(3, "switch (k) {");
    for (size_t k = 0; k < lists.size(); ++k) {
        const Item& it = *lists[k];
        w.line(3, "case " + std::to_string(k) + ":");
        w.line(4, "for (;;) {");
        w.line(5, "if (ctx->SkipWhitespace()) return;");
        w.line(5, "if (!ctx->MatchStartTag(" + lit("<" + it.element) + ")) break;");
        w.line(5, it.cls + "* child = " + acc + "." + f.acceptOf(*f.find(it.cls)) + "(ctx, nullptr, 0);");
        w.line(5, "if (ctx->ErrorFlag()) return;");
        w.line(5, "Add" + it.acc + "(child);");
        w.line(4, "}");
        w.line(4, "break;");
    }
    w.line(3, "default:");
    w.line(4, "break;");
    w.line(3, "}");
    w.line(2, "}");
    w.line(1, "}");
}

// Exactly one of the alternatives: "<" and the first letter choose it, the
// rest of its name must follow; then its start tag is read again.
void emitChoiceParse(Writer& w, const Family& f, const Item& it) {
    const std::string acc = f.acceptor();
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    w.line(1, "if (ctx->Peek() != '<') {");
    w.line(2, "ctx->SetError(\"Other character expected (" + std::to_string(it.noTagCode) + ")\");");
    w.line(2, "return;");
    w.line(1, "}");
    w.line(1, "ctx->Advance();");
    w.line(1, "ctx->CheckNotEnd();");
    w.line(1, "switch (ctx->Peek()) {");
    for (const Alternative& a : it.alternatives) {
        w.line(1, "case " + charLit(a.element[0]) + ": {");
        w.line(2, "ctx->Advance();");
        w.line(2, "ctx->CheckNotEnd();");
        if (a.element.size() > 1) w.line(2, "if (!ctx->ExpectRest(" + lit(a.element.substr(1)) + ")) return;");
        w.line(2, "ctx->Back(" + std::to_string(a.element.size() + 1) + ");");
        w.line(2, "if (ctx->SkipWhitespace() || !ctx->ExpectStartTag(" + lit("<" + a.element) + ")) return;");
        w.line(2, a.cls + "* child = " + acc + "." + f.acceptOf(*f.find(a.cls)) + "(ctx, nullptr, 0);");
        w.line(2, "Set" + accessorName(a.element) + "(child);");
        w.line(2, "if (ctx->ErrorFlag()) return;");
        w.line(2, "xmlbind::xmlBBase::AdoptChild(this, child);");
        w.line(2, "break;");
        w.line(1, "}");
    }
    w.line(1, "default:");
    w.line(2, "ctx->SetError(\"Other character expected (" + std::to_string(it.otherCode) + ")\");");
    w.line(2, "return;");
    w.line(1, "}");
}

}  // namespace

void emitEnumNames(Writer& w, const Family& f, const Enumeration& e) {
    w.line(0, "const char* " + f.acceptorClass() + "::" + e.name + e.textSuffix + "(int value) const");
    w.line(0, "{");
    w.line(1, "switch (value) {");
    for (size_t i = 0; i < e.values.size(); ++i)
        w.line(1, "case " + std::to_string(i + 1) + ": return " + lit(e.values[i]) + ";");
    w.line(1, "default: return \"\";");
    w.line(1, "}");
    w.line(0, "}");
    w.line(0, "");
}

void emitTextSetter(Writer& w, const Class& c, const std::string& acc, const std::string& member) {
    w.line(0, "void " + c.name + "::Set" + acc + "(char* text)");
    w.line(0, "{");
    w.line(1, "if (text != this->" + member + ") delete[] this->" + member + ";");
    w.line(1, "this->" + member + " = text;");
    w.line(0, "}");
    w.line(0, "");
}

void emitChildSetter(Writer& w, const Class& c, const std::string& acc, const std::string& cls,
                     const std::string& member) {
    w.line(0, "void " + c.name + "::Set" + acc + "(" + cls + "* child)");
    w.line(0, "{");
    w.line(1, "if (child != this->" + member + ") delete this->" + member + ";");
    w.line(1, "this->" + member + " = child;");
    w.line(0, "}");
    w.line(0, "");
}

void emitListAccessors(Writer& w, const Class& c, const Item& it) {
    w.line(0, "void " + c.name + "::Add" + it.acc + "(" + it.cls + "* child)");
    w.line(0, "{");
    w.line(1, "if (!child) return;");
    w.line(1, "if (!" + it.member + ") " + it.member + " = new (std::nothrow) xmlbind::xmlBList;");
    w.line(1, "if (!" + it.member + " || !" + it.member + "->Append(child)) {");
    w.line(2, "delete child;  // out of memory: the element could not be kept");
    w.line(2, "return;");
    w.line(1, "}");
    w.line(1, "xmlbind::xmlBBase::AdoptChild(this, child);");
    w.line(0, "}");
    w.line(0, "");
    w.line(0, "int " + c.name + "::Get" + it.acc + "Count() const");
    w.line(0, "{");
    w.line(1, "return " + it.member + " ? " + it.member + "->Count() : 0;");
    w.line(0, "}");
    w.line(0, "");
    w.line(0, it.cls + "* " + c.name + "::Get" + it.acc + "(int index) const");
    w.line(0, "{");
    w.line(1, "return " + it.member + " ? static_cast<" + it.cls + "*>(" + it.member + "->At(index)) : nullptr;");
    w.line(0, "}");
    w.line(0, "");
}

// The attributes of a start tag: the class's own by a name trie (each once),
// any other skipped.
void emitAttributeLoop(Writer& w, const Family& f, const Class& c) {
    if (c.attrs.empty()) {
        w.line(1, "// No attributes of its own: any given is skipped.");
        w.line(1, "while (xmlbind::xmlBContext::IsNameChar(ctx->Peek())) {");
        w.line(2, "if (!ctx->SkipUnknownAttribute()) return;");
        w.line(1, "}");
    } else {
        TrieNode trie;
        for (size_t i = 0; i < c.attrs.size(); ++i) trieAdd(trie, c.attrs[i].name + "=", static_cast<int>(i));
        w.line(1, "static const char* const duplicate[] = {");
        for (const Attribute& a : c.attrs) w.line(2, lit("Duplicate attribute: " + a.name) + ",");
        w.line(1, "};");
        w.line(1, "int seen[" + std::to_string(c.attrs.size()) + "] = {};");
        w.line(1, "for (;;) {");
        w.line(2, "int a = -1;");
        emitAttrTrie(w, &trie, 2);
        w.line(2, "if (a < 0) {");
        w.line(3, "if (!xmlbind::xmlBContext::IsNameChar(ctx->Peek())) break;  // end of the attributes");
        w.line(3, "if (!ctx->SkipUnknownAttribute()) return;");
        w.line(3, "continue;");
        w.line(2, "}");
        w.line(2, "if (seen[a]) {");
        w.line(3, "ctx->SetError(duplicate[a]);");
        w.line(3, "return;");
        w.line(2, "}");
        w.line(2, "seen[a] = 1;");
        bool anyFlag = false;
        for (const Attribute& a : c.attrs) anyFlag = anyFlag || a.flag;
        if (anyFlag) {
            w.line(2, "switch (a) {");
            for (size_t i = 0; i < c.attrs.size(); ++i)
                if (c.attrs[i].flag)
                    w.line(2, "case " + std::to_string(i) + ": " + c.attrs[i].member + "_present = 1; break;");
            w.line(2, "default: break;");
            w.line(2, "}");
        }
        w.line(2, "int quote = ctx->ReadOpenQuote();");
        w.line(2, "if (ctx->ErrorFlag()) return;");
        w.line(2, "switch (a) {");
        for (size_t i = 0; i < c.attrs.size(); ++i) {
            const Attribute& a = c.attrs[i];
            std::string k = "case " + std::to_string(i) + ": ";
            switch (a.kind) {
                case AttrKind::Text: w.line(2, k + "Set" + a.acc + "(ctx->ReadAttributeText(quote)); break;"); break;
                case AttrKind::Raw:
                    w.line(2, k + "Set" + a.acc + "(ctx->ReadAttributeValue(-1, quote)); break;");
                    break;
                case AttrKind::Enum:
                    w.line(2, k + a.member + " = " + f.acceptor() + ".Parse" + a.enumName + "(ctx); break;");
                    break;
                case AttrKind::Decimal: w.line(2, k + a.member + " = ctx->ParseDouble(); break;"); break;
                case AttrKind::Int: w.line(2, k + a.member + " = ctx->ParseInt(); break;"); break;
                case AttrKind::Fixed: w.line(2, k + "ctx->ReadFixedChar(" + charLit(a.fixedValue) + "); break;"); break;
                case AttrKind::Bool:
                    w.line(2, k + a.member + " = " + f.acceptor() + ".ReadBoolean(ctx); break;");
                    break;
            }
        }
        w.line(2, "default: break;");
        w.line(2, "}");
        w.line(2, "if (ctx->ErrorFlag() || !ctx->ReadCloseQuote(quote) || ctx->SkipWhitespace()) return;");
        w.line(1, "}");
        for (size_t i = 0; i < c.attrs.size(); ++i) {
            if (!c.attrs[i].required) continue;
            w.line(1, "if (!seen[" + std::to_string(i) + "]) {");
            w.line(2, "ctx->SetError(" + lit("Mandatory attribute missing: " + c.attrs[i].name + " in " + c.typeName) +
                          ");");
            w.line(2, "return;");
            w.line(1, "}");
        }
    }
}

namespace {

void emitParse(Writer& w, const Family& f, const Class& c) {
    w.line(0, "void " + c.name + "::Parse(xmlbind::xmlBContext* ctx, const char* closeTag, int)");
    w.line(0, "{");
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    emitAttributeLoop(w, f, c);
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    bool allowEmpty = !c.hasContent() || c.emptyOk;
    w.line(1,
           std::string("if (ctx->EndStartTag(") + (allowEmpty ? "1" : "0") + ") != 1) return;  // error, or complete");
    w.line(1, "ParseContent(ctx);");
    w.line(1, "if (ctx->ErrorFlag() || ctx->SkipWhitespace()) return;");
    w.line(1, "ctx->ExpectString(closeTag ? closeTag : " + lit("</" + c.element + ">") + ");");
    w.line(0, "}");
    w.line(0, "");

    // Content
    w.line(0, "void " + c.name + "::ParseContent(xmlbind::xmlBContext* ctx)");
    w.line(0, "{");
    const std::string acc = f.acceptor();
    if (c.rawContent) {
        // Everything up to the end tag is kept as it stands, nested markup
        // included; the end tag itself is left for Parse.
        const std::string endTag = "</" + c.element + ">";
        w.line(1, "if (ctx->SkipWhitespace()) return;");
        w.line(1, "char* text = ctx->ReadUntil(" + lit(endTag) + ", 1);");
        w.line(1, "if (ctx->ErrorFlag()) {");
        w.line(2, "delete[] text;");
        w.line(2, "return;");
        w.line(1, "}");
        w.line(1, "SetContent(text);");
        w.line(1, "ctx->Back(" + std::to_string(endTag.size()) + ");");
        w.line(0, "}");
        w.line(0, "");
        return;
    }
    if (c.textContent) {
        w.line(1, "SetValue(" + acc + ".ReadText(ctx, -1, 0, 0));");
        w.line(1, "if (!ctx->ErrorFlag()) ctx->SkipWhitespace();");
        w.line(0, "}");
        w.line(0, "");
        return;
    }
    bool groupsDone = false;
    for (const Item& it : c.items) {
        if (it.kind == ItemKind::List && it.group > 0) {
            if (!groupsDone) emitGroupedListsParse(w, f, c);
            groupsDone = true;
            continue;
        }
        switch (it.kind) {
            case ItemKind::Value: break;  // compact layout only
            case ItemKind::Choice: emitChoiceParse(w, f, it); break;
            case ItemKind::One:
                w.line(1, "if (ctx->SkipWhitespace() || !ctx->ExpectStartTag(" + lit("<" + it.element) + ")) return;");
                w.line(1, "{");
                w.line(2, it.cls + "* child = " + acc + "." + f.acceptOf(*f.find(it.cls)) + "(ctx, " +
                              childTags(f, it, false) + ", 0);");
                w.line(2, "Set" + it.acc + "(child);");
                w.line(2, "if (ctx->ErrorFlag()) return;");
                w.line(2, "xmlbind::xmlBBase::AdoptChild(this, child);");
                w.line(1, "}");
                break;
            case ItemKind::Optional:
                w.line(1, "if (ctx->SkipWhitespace()) return;");
                w.line(1, "if (ctx->MatchStartTag(" + lit("<" + it.element) + ")) {");
                if (it.flag) w.line(2, it.member + "_present = 1;");
                w.line(2, it.cls + "* child = " + acc + "." + f.acceptOf(*f.find(it.cls)) + "(ctx, " +
                              childTags(f, it, false) + ", 0);");
                w.line(2, "Set" + it.acc + "(child);");
                w.line(2, "if (ctx->ErrorFlag()) return;");
                w.line(2, "xmlbind::xmlBBase::AdoptChild(this, child);");
                w.line(1, "}");
                break;
            case ItemKind::List:
                w.line(1, "for (;;) {");
                w.line(2, "if (ctx->SkipWhitespace()) return;");
                w.line(2, "if (!ctx->MatchStartTag(" + lit("<" + it.element) + ")) break;");
                w.line(2, it.cls + "* child = " + acc + "." + f.acceptOf(*f.find(it.cls)) + "(ctx, " +
                              childTags(f, it, false) + ", 0);");
                w.line(2, "if (ctx->ErrorFlag()) return;");
                w.line(2, "Add" + it.acc + "(child);");
                w.line(1, "}");
                if (it.min > 0) {
                    w.line(1, "if (Get" + it.acc + "Count() == 0) {");
                    w.line(2, "ctx->SetError(\"At least one element expected in repetition\");");
                    w.line(2, "return;");
                    w.line(1, "}");
                }
                break;
            case ItemKind::Text: {
                int in = 1;
                if (it.required) {
                    w.line(1,
                           "if (ctx->SkipWhitespace() || !ctx->ExpectStartTag(" + lit("<" + it.element) + ")) return;");
                    w.line(1, "{");
                } else {
                    w.line(1, "if (ctx->SkipWhitespace()) return;");
                    w.line(1, "if (ctx->MatchStartTag(" + lit("<" + it.element) + ")) {");
                }
                ++in;
                w.line(in, "int form = ctx->BeginTextChild();");
                w.line(in, "if (form == 0) return;");
                w.line(in, "if (form == 1) {");
                if (it.textKind == TextKind::Raw) {
                    // Kept as it stands up to the end tag, which ends it.
                    w.line(in + 1, "if (ctx->SkipWhitespace()) return;");
                    w.line(in + 1, "Set" + it.acc + "(ctx->ReadUntil(" + lit("</" + it.element + ">") + ", 1));");
                    w.line(in + 1, "if (ctx->ErrorFlag() || ctx->SkipWhitespace()) return;");
                    w.line(in, "}");
                    w.line(1, "}");
                    break;
                }
                if (it.textKind == TextKind::Enum) {
                    w.line(in + 1, "if (ctx->SkipWhitespace()) return;");
                    w.line(in + 1, it.member + " = " + acc + ".Parse" + it.enumName + "(ctx);");
                } else if (it.isInt) {
                    w.line(in + 1, "if (ctx->SkipWhitespace()) return;");
                    w.line(in + 1, it.member + " = ctx->ParseInt();");
                } else {
                    w.line(in + 1, "Set" + it.acc + "(" + acc + ".ReadText(ctx, -1, 0, 0));");
                }
                w.line(in + 1, "if (ctx->ErrorFlag() || ctx->SkipWhitespace() || !ctx->ExpectString(" +
                                   lit("</" + it.element + ">") + ")) return;");
                w.line(in, "}");
                w.line(1, "}");
                break;
            }
        }
    }
    w.line(1, "ctx->SkipWhitespace();");
    w.line(0, "}");
    w.line(0, "");
}

void emitChildPrints(Writer& w, const Family& f, const Class& c);

// How an attribute's value is printed (not for fixed ones), and the test
// under which it is: flags decide, else an optional one prints when set.
struct AttrPrint {
    std::string value;
    std::string cond;
};

// One attribute written under its test: name and opening quote, value,
// closing quote and, in the line layout, a line end.
void emitAttrWrite(Writer& w, const Attribute& a, const AttrPrint& p, bool lineEnd) {
    int in = 1;
    if (!p.cond.empty()) {
        w.line(1, "if (" + p.cond + ") {");
        in = 2;
    }
    w.line(in, "buffer->PutString(" + lit(" " + a.name + "=\"") + ");");
    w.line(in, p.value);
    w.line(in, "buffer->PutChar('\"');");
    if (lineEnd) w.line(in, "buffer->NewLine();");
    if (!p.cond.empty()) w.line(1, "}");
}

AttrPrint attrPrint(const Family& f, const Attribute& a) {
    AttrPrint p;
    const std::string& m = a.member;
    switch (a.kind) {
        case AttrKind::Text:
            if (f.lineLayout) {
                p.value = "xmlbind::xmlBPrintRawValue(buffer, " + m + ");";
            } else {
                // Escaped, so that a value can neither end its quotes nor inject markup.
                p.value = "xmlbind::xmlBEscapeText(buffer, " + m + " ? " + m + " : \"\");";
            }
            if (!a.required) p.cond = m;
            break;
        case AttrKind::Raw:
            p.value = "xmlbind::xmlBPrintRawValue(buffer, " + m + ");";
            if (!a.required) p.cond = m;
            break;
        case AttrKind::Enum:
            p.value = "buffer->PutString(" + f.acceptor() + "." + enumTextOf(f, a.enumName) + "(" + m + "));";
            p.cond = m + " != 0";
            break;
        case AttrKind::Decimal:
            p.value = "xmlbind::xmlBPrintDouble(buffer, " + m + ");";
            if (!a.required) p.cond = m + " != 0.0";
            break;
        case AttrKind::Int:
            p.value = "xmlbind::xmlBPrintInt(buffer, " + m + ");";
            if (!a.required) p.cond = m + " != 0";
            break;
        case AttrKind::Bool:
            p.value = "buffer->PutString(\"true\");";
            p.cond = m + " != 0";
            break;
        case AttrKind::Fixed: break;
    }
    if (a.flag) p.cond = m + "_present";
    return p;
}

// The line layout: the start tag's name, one attribute a line, ">" on a line
// of its own, the children, the end tag on a line; the root's end tag ends
// the text without a line break.
void emitPrintLines(Writer& w, const Family& f, const Class& c) {
    const std::string& pm = f.prologMember;
    w.line(0, "void " + c.name + "::Print(xmlbind::xmlBBuffer* buffer, const char*" + std::string(c.root ? " openTag" : "") +
                  ", const char*" + std::string(c.root ? " closeTag" : "") + ", int" +
                  std::string(c.root ? " withXsiType" : "") + ") const");
    w.line(0, "{");
    if (c.root) {
        if (c.keepsProlog) w.line(1, "if (" + pm + ") buffer->PutString(" + pm + ");");
        w.line(1, "buffer->PutString(closeTag && openTag ? openTag : " + lit("<" + c.element) + ");");
        w.line(1, "if (withXsiType) buffer->PutString(" + lit(" xsi:type=\"" + c.element + "\"") + ");");
    } else {
        w.line(1, "buffer->PutString(" + lit("<" + c.element) + ");");
    }
    if (!c.attrs.empty()) w.line(1, "buffer->NewLine();");
    for (const Attribute& a : c.attrs) {
        AttrPrint p = attrPrint(f, a);
        if (a.kind == AttrKind::Fixed) p.value = "buffer->PutChar(" + charLit(a.fixedValue) + ");";
        emitAttrWrite(w, a, p, true);
    }
    if (!c.hasContent()) {
        w.line(1, "buffer->PutString(\"/>\");");
        w.line(1, "buffer->NewLine();");
    } else {
        w.line(1, "buffer->PutChar('>');");
        if (!c.rawContent) w.line(1, "buffer->NewLine();");
        w.line(1, "PrintContent(buffer);");
        if (c.root) {
            w.line(1, "buffer->PutString(closeTag ? closeTag : " + lit("</" + c.element + ">") + ");");
        } else {
            w.line(1, "buffer->PutString(" + lit("</" + c.element + ">") + ");");
            w.line(1, "buffer->NewLine();");
        }
    }
    w.line(0, "}");
    w.line(0, "");

    w.line(0,
           "void " + c.name + "::PrintContent(xmlbind::xmlBBuffer*" + std::string(c.hasContent() ? " buffer" : "") + ") const");
    w.line(0, "{");
    if (c.rawContent) w.line(1, "if (content) buffer->PutString(content);");
    emitChildPrints(w, f, c);
    w.line(0, "}");
    w.line(0, "");
}

// The element layout: "<name>", a line end, the children, "</name>" and a
// line end; a text-content element keeps its text on the tag's line.
void emitPrintElements(Writer& w, const Family& f, const Class& c) {
    const std::string acc = f.acceptor();
    w.line(0, "void " + c.name + "::Print(xmlbind::xmlBBuffer* buffer, const char*, const char*, int) const");
    w.line(0, "{");
    w.line(1, "buffer->PutString(" + lit("<" + c.element) + ");");
    w.line(1, "buffer->PutChar('>');");
    if (!c.textContent) w.line(1, "buffer->NewLine();");
    w.line(1, "PrintContent(buffer);");
    w.line(1, "buffer->PutString(" + lit("</" + c.element + ">") + ");");
    w.line(1, "buffer->NewLine();");
    w.line(0, "}");
    w.line(0, "");
    w.line(0,
           "void " + c.name + "::PrintContent(xmlbind::xmlBBuffer*" + std::string(c.hasContent() ? " buffer" : "") + ") const");
    w.line(0, "{");
    if (c.textContent) w.line(1, acc + "." + f.escapeOpName + "(buffer, value);");
    auto textLine = [&](const Item& it, const std::string& value) {
        w.line(1, "{");
        w.line(2, "buffer->PutString(" + lit("<" + it.element + ">") + ");");
        w.line(2, value);
        w.line(2, "buffer->PutString(" + lit("</" + it.element + ">") + ");");
        w.line(2, "buffer->NewLine();");
        w.line(1, "}");
    };
    bool groupsDone = false;
    for (const Item& it : c.items) {
        switch (it.kind) {
            case ItemKind::Value: break;  // compact layout only
            case ItemKind::Text:
                if (it.textKind == TextKind::Raw) {
                    textLine(it, "if (" + it.member + ") buffer->PutString(" + it.member + ");");
                } else if (it.textKind == TextKind::Enum) {
                    textLine(it,
                             "buffer->PutString(" + acc + "." + enumTextOf(f, it.enumName) + "(" + it.member + "));");
                } else if (it.isInt) {
                    if (!it.required) w.line(1, "if (" + it.member + " != 0)");
                    textLine(it, "xmlbind::xmlBPrintInt(buffer, " + it.member + ");");
                } else {
                    if (!it.required) w.line(1, "if (" + it.member + ")");
                    textLine(it, acc + "." + f.escapeOpName + "(buffer, " + it.member + ");");
                }
                break;
            case ItemKind::One:
            case ItemKind::Optional:
                w.line(1, "if (" + it.member + ") " + it.member + "->Print(buffer, nullptr, nullptr, 0);");
                break;
            case ItemKind::Choice:
                for (size_t i = 0; i < it.alternatives.size(); ++i)
                    w.line(1, std::string(i ? "else if (" : "if (") + it.alternatives[i].element + ") " +
                                  it.alternatives[i].element + "->Print(buffer, nullptr, nullptr, 0);");
                break;
            case ItemKind::List:
                if (it.group == 0) {
                    w.line(1, "for (int i = 0; i < Get" + it.acc + "Count(); ++i)");
                    w.line(2, "xmlbind::xmlBPrintList(Get" + it.acc + "(i), buffer, nullptr, nullptr, 0);");
                    break;
                }
                if (groupsDone) break;
                groupsDone = true;
                {
                    // Only the first group that holds lists is printed.
                    w.line(1, "bool printedGroup = false;");
                    std::map<int, std::vector<const Item*>> groups;
                    for (const Item& g : c.items)
                        if (g.kind == ItemKind::List && g.group > 0) groups[g.group].push_back(&g);
                    for (const auto& [number, lists] : groups) {
                        std::string any;
                        for (const Item* g : lists)
                            any += (any.empty() ? "" : " || ") + ("Get" + g->acc + "Count() > 0");
                        w.line(1, "if (!printedGroup && (" + any + ")) {");
                        w.line(2, "printedGroup = true;");
                        for (const Item* g : lists) {
                            w.line(2, "for (int i = 0; i < Get" + g->acc + "Count(); ++i)");
                            w.line(3, "xmlbind::xmlBPrintList(Get" + g->acc + "(i), buffer, nullptr, nullptr, 0);");
                        }
                        w.line(1, "}");
                    }
                }
                break;
        }
    }
    w.line(0, "}");
    w.line(0, "");
}

void emitPrint(Writer& w, const Family& f, const Class& c) {
    if (f.lineLayout) {
        emitPrintLines(w, f, c);
        return;
    }
    if (f.elementLayout) {
        emitPrintElements(w, f, c);
        return;
    }
    w.line(0, "void " + c.name +
                  "::Print(xmlbind::xmlBBuffer* buffer, const char* openTag, const char* closeTag, int withXsiType) const");
    w.line(0, "{");
    if (c.root) w.line(1, "if (" + f.prologMember + ") buffer->PutString(" + f.prologMember + ");");
    w.line(1, "buffer->PutString(closeTag && openTag ? openTag : " + lit("<" + c.element) + ");");
    w.line(1, "if (withXsiType) buffer->PutString(" + lit(" xsi:type=\"" + c.typeName + "\"") + ");");
    for (const Attribute& a : c.attrs) {
        if (a.kind == AttrKind::Fixed) {
            w.line(1, "buffer->PutString(" + lit(" " + a.name + "=\"" + a.fixedValue + "\"") + ");");
            continue;
        }
        emitAttrWrite(w, a, attrPrint(f, a), false);
    }
    if (!c.hasContent()) {
        w.line(1, "buffer->PutString(\"/>\");");
        w.line(1, "PrintContent(buffer);");
    } else {
        w.line(1, "buffer->PutChar('>');");
        w.line(1, "PrintContent(buffer);");
        w.line(1, "buffer->PutString(closeTag ? closeTag : " + lit("</" + c.element + ">") + ");");
    }
    w.line(0, "}");
    w.line(0, "");

    w.line(0,
           "void " + c.name + "::PrintContent(xmlbind::xmlBBuffer*" + std::string(c.hasContent() ? " buffer" : "") + ") const");
    w.line(0, "{");
    emitChildPrints(w, f, c);
    w.line(0, "}");
    w.line(0, "");
}

void emitChildPrints(Writer& w, const Family& f, const Class& c) {
    for (const Item& it : c.items) {
        switch (it.kind) {
            case ItemKind::Value: break;   // compact layout only
            case ItemKind::Choice: break;  // element layout only
            case ItemKind::One:
                w.line(1,
                       "if (" + it.member + ") " + it.member + "->Print(buffer, " + childTags(f, it, true) + ", 0);");
                break;
            case ItemKind::Optional:
                w.line(1, "if (" + std::string(it.flag ? it.member + "_present && " : "") + it.member + ") " +
                              it.member + "->Print(buffer, " + childTags(f, it, true) + ", 0);");
                break;
            case ItemKind::List:
                w.line(1, "for (int i = 0; i < Get" + it.acc + "Count(); ++i)");
                w.line(2, "xmlbind::xmlBPrintList(Get" + it.acc + "(i), buffer, " + childTags(f, it, true) + ", 0);");
                break;
            case ItemKind::Text:
                if (it.isInt) {
                    std::string body = "buffer->PutString(" + lit("<" + it.element + ">") + "); xmlbind::xmlBPrintInt(buffer, " +
                                       it.member + "); buffer->PutString(" + lit("</" + it.element + ">") + ");";
                    if (it.required) {
                        w.line(1, body);
                    } else {
                        w.line(1, "if (" + it.member + " != 0) {");
                        w.line(2, body);
                        w.line(1, "}");
                    }
                } else {
                    std::string body = "buffer->PutString(" + lit("<" + it.element + ">") + "); " + f.acceptor() + "." +
                                       f.escapeOpName + "(buffer, " + it.member + "); buffer->PutString(" +
                                       lit("</" + it.element + ">") + ");";
                    if (it.required) {
                        w.line(1, body);
                    } else {
                        w.line(1, "if (" + it.member + ") {");
                        w.line(2, body);
                        w.line(1, "}");
                    }
                }
                break;
        }
    }
}

// A variant owns nothing of its own; it copies as a new variant filled by
// the base's copy.
void emitVariantLifecycle(Writer& w, const Family& f, const Class& c) {
    w.line(0, c.name + "::" + c.name + "()");
    w.line(0, "{");
    w.line(1, "classId = ClassId;");
    w.line(0, "}");
    w.line(0, "");
    w.line(0, c.name + "::~" + c.name + "() = default;");
    w.line(0, "");
    w.line(0, "xmlbind::xmlBBase* " + c.name + "::DeepClone(xmlbind::xmlBBase* target) const");
    w.line(0, "{");
    w.line(1, c.name + "* copy = target ? dynamic_cast<" + c.name + "*>(target) : " + f.acceptor() + ".GetFactory()->" +
                  f.createOf(c) + "(nullptr);");
    w.line(1, "if (!copy) {");
    w.line(2, "if (!target) std::fputs(\"Warning!!! Cannot allocate an instance of " + c.name + "\\n\", stdout);");
    w.line(2, "return nullptr;");
    w.line(1, "}");
    w.line(1, "return " + c.base + "::DeepClone(copy);");
    w.line(0, "}");
    w.line(0, "");
}

void emitLifecycle(Writer& w, const Family& f, const Class& c) {
    if (!c.base.empty()) {
        emitVariantLifecycle(w, f, c);
        return;
    }
    const std::string& pm = f.prologMember;
    w.line(0, c.name + "::" + c.name + "()");
    w.line(0, "{");
    w.line(1, "classId = ClassId;");
    w.line(0, "}");
    w.line(0, "");
    w.line(0, c.name + "::~" + c.name + "()");
    w.line(0, "{");
    w.line(1, "DetachChildren();");
    for (const Item& it : c.items) {
        if (it.kind == ItemKind::Text) {
            if (isOwnedText(it)) w.line(1, "delete[] " + it.member + ";");
        } else if (it.kind == ItemKind::Choice) {
            for (const Alternative& a : it.alternatives) w.line(1, "delete " + a.element + ";");
        } else {
            w.line(1, "delete " + it.member + ";");
        }
    }
    if (c.textContent) w.line(1, "delete[] value;");
    for (const Attribute& a : c.attrs)
        if (isOwnedText(a)) w.line(1, "delete[] " + a.member + ";");
    if (c.root) w.line(1, "delete[] " + pm + ";");
    if (c.rawContent) w.line(1, "delete[] content;");
    w.line(0, "}");
    w.line(0, "");

    auto setter = [&](const std::string& acc, const std::string& member) { emitTextSetter(w, c, acc, member); };
    for (const Attribute& a : c.attrs)
        if (isOwnedText(a)) setter(a.acc, a.member);
    if (c.root) setter("Prolog", pm);
    if (c.rawContent) setter("Content", "content");
    if (c.textContent) setter("Value", "value");
    for (const Item& it : c.items) {
        if (it.kind == ItemKind::Text) {
            if (isOwnedText(it)) setter(it.acc, it.member);
        } else if (it.kind == ItemKind::Choice) {
            for (const Alternative& a : it.alternatives)
                emitChildSetter(w, c, accessorName(a.element), a.cls, a.element);
        } else if (it.kind == ItemKind::List) {
            emitListAccessors(w, c, it);
        } else {
            emitChildSetter(w, c, it.acc, it.cls, it.member);
        }
    }

    // Deep copy
    w.line(0, "xmlbind::xmlBBase* " + c.name + "::DeepClone(xmlbind::xmlBBase* target) const");
    w.line(0, "{");
    if (f.lineLayout) {
        w.line(1, c.name + "* copy = target ? dynamic_cast<" + c.name + "*>(target) : " + f.acceptor() +
                      ".GetFactory()->" + f.createOf(c) + "(nullptr);");
        w.line(1, "if (!copy) {");
        w.line(2, "if (!target) std::fputs(\"Warning!!! Cannot allocate an instance of " + c.name + "\\n\", stdout);");
    } else {
        w.line(1, c.name + "* copy = target ? dynamic_cast<" + c.name + "*>(target) : " + f.acceptor() +
                      ".GetFactory()->" + f.createOf(c) + "(&" + f.acceptor() + ");");
        w.line(1, "if (!copy) {");
        w.line(2, "if (!target) std::fputs(" + lit("Warning!!! Cannot allocate an instance of " + c.name + "\\n") +
                      ", stdout);");
    }
    w.line(2, "return nullptr;");
    w.line(1, "}");
    w.line(1, "xmlbind::xmlBBase::DeepClone(copy);");
    // The line layout copies only present texts: an absent one leaves the
    // target's own.
    const std::string when = f.lineLayout ? "if (%) " : "";
    auto copyText = [&](const std::string& acc, const std::string& member) {
        std::string cond = when;
        size_t at = cond.find('%');
        if (at != std::string::npos) cond.replace(at, 1, member);
        w.line(1, cond + "copy->Set" + acc + "(xmlbind::xmlBStrDup(" + member + "));");
    };
    if (f.lineLayout && c.root) copyText("Prolog", pm);
    for (const Attribute& a : c.attrs) {
        if (a.kind == AttrKind::Fixed) continue;
        if (isOwnedText(a))
            copyText(a.acc, a.member);
        else
            w.line(1, "copy->" + a.member + " = " + a.member + ";");
        if (a.flag) w.line(1, "copy->" + a.member + "_present = " + a.member + "_present;");
    }
    if (!f.lineLayout && c.root) copyText("Prolog", pm);
    if (c.rawContent) copyText("Content", "content");
    if (c.textContent) copyText("Value", "value");
    for (const Item& it : c.items) {
        switch (it.kind) {
            case ItemKind::Value: break;  // compact layout only
            case ItemKind::Choice:
                for (const Alternative& a : it.alternatives)
                    w.line(1, "if (" + a.element + ") copy->Set" + accessorName(a.element) + "(static_cast<" + a.cls +
                                  "*>(" + a.element + "->DeepClone(nullptr)));");
                break;
            case ItemKind::Text:
                if (it.isInt || it.textKind == TextKind::Enum)
                    w.line(1, "copy->" + it.member + " = " + it.member + ";");
                else
                    w.line(1, "copy->Set" + it.acc + "(xmlbind::xmlBStrDup(" + it.member + "));");
                break;
            case ItemKind::One:
            case ItemKind::Optional:
                w.line(1, "if (" + it.member + ") copy->Set" + it.acc + "(static_cast<" + it.cls + "*>(" + it.member +
                              "->DeepClone(nullptr)));");
                if (it.flag) w.line(1, "copy->" + it.member + "_present = " + it.member + "_present;");
                break;
            case ItemKind::List:
                w.line(1, "for (int i = 0; i < Get" + it.acc + "Count(); ++i)");
                w.line(2, "copy->Add" + it.acc + "(static_cast<" + it.cls + "*>(Get" + it.acc +
                              "(i)->DeepClone(nullptr)));");
                break;
        }
    }
    w.line(1, "return copy;");
    w.line(0, "}");
    w.line(0, "");
}

// ---- document dispatch ----

struct DispatchEmitter {
    const Family& f;
    std::vector<int> codes;
    size_t nextCode = 0;
    std::vector<const Class*> roots;

    int takeCode() {
        if (nextCode < codes.size()) return codes[nextCode++];
        return 100 + static_cast<int>(nextCode++);
    }

    void leaf(Writer& w, const Class* root, int in) {
        if (!root->keepsProlog) {
            w.line(in, "return " + f.acceptOf(*root) + "(ctx, nullptr, 0);");
            return;
        }
        w.line(in, "return acceptRoot(this, ctx, " + f.acceptOf(*root) + "(ctx, nullptr, 0), start, rootStart);");
    }

    // A node where names part (and the start): one character decides.
    void branch(Writer& w, const TrieNode* n, int in) {
        int code = takeCode();
        w.line(in, "switch (ctx->Peek()) {");
        for (const auto& [c, child] : n->next) {
            w.line(in, "case " + charLit(c) + ":");
            w.line(in + 1, "ctx->Advance();");
            w.line(in + 1, "ctx->CheckNotEnd();");
            after(w, child.get(), in + 1);
        }
        w.line(in, "default:");
        w.line(in + 1, "ctx->SetError(\"Other character expected (" + std::to_string(code) + ")\");");
        w.line(in + 1, "return nullptr;");
        w.line(in, "}");
    }

    // After a deciding character: the rest up to the next decision or leaf.
    void after(Writer& w, const TrieNode* n, int in) {
        std::string rest;
        const TrieNode* end = chainFrom(n, rest);
        if (!rest.empty()) w.line(in, "ctx->ExpectString(" + lit(rest) + ");");
        if (end->leaf >= 0)
            leaf(w, roots[static_cast<size_t>(end->leaf)], in);
        else
            branch(w, end, in);
    }
};

}  // namespace

bool usesEntities(const Family& f) {
    for (const Class& c : f.classes) {
        if (c.textContent) return true;
        for (const Attribute& a : c.attrs)
            if (a.kind == AttrKind::Text) return true;
        for (const Item& it : c.items)
            if (it.kind == ItemKind::Text || (it.kind == ItemKind::Value && it.valueType == ValueType::Text))
                return true;
    }
    return false;
}

std::string emitHeader(const Family& f, const std::string& sourceName) {
    Writer w;
    w.line(0, "#pragma once");
    w.line(0, "");
    w.line(0, "// Generated by xmlbindgen from " + sourceName + ". Do not edit: change the description.");
    w.line(0, "");
    w.line(0, "#include \"xmlbind/xmlbind.h\"");
    w.line(0, "");
    if (!f.ns.empty()) {
        w.line(0, "namespace " + f.ns + " {");
        w.line(0, "");
    }
    for (const Class& c : f.classes) w.line(0, "class " + c.name + ";");
    w.line(0, "class " + f.acceptorClass() + ";");
    w.line(0, "");
    for (const Class& c : f.classes) {
        if (f.compactLayout)
            emitCompactClassDecl(w, f, c);
        else
            emitClassDecl(w, f, c);
    }

    w.line(0, "// Creates the element classes of the family; each creator ignores its argument.");
    w.line(0, "class " + f.factory() + " : public xmlbind::Factory {");
    w.line(0, "public:");
    for (const Class& c : f.classes)
        w.line(1, "virtual " + c.name + "* " + f.createOf(c) + "(" + f.acceptorClass() + "* acceptor);");
    w.line(0, "};");
    w.line(0, "");
    w.line(0, "// Parses the family's documents. Holds no parse state: every parse has its own context.");
    w.line(0, "class " + f.acceptorClass() + " {");
    w.line(0, "public:");
    w.line(1, f.acceptorClass() + "();");
    w.line(1, f.acceptorClass() + "(const " + f.acceptorClass() + "&) = delete;");
    w.line(1, f.acceptorClass() + "& operator=(const " + f.acceptorClass() + "&) = delete;");
    for (const Class& c : f.classes) {
        w.line(1,
               "virtual " + c.name + "* " + f.acceptOf(c) + "(xmlbind::xmlBContext* ctx, const char* closeTag, int reserved);");
        if (!c.xsiVariant.empty()) {
            w.line(1, "// A " + c.name + " or a " + c.xsiVariant + " as a leading xsi:type attribute says.");
            w.line(1, "virtual " + c.name + "* AcceptByXsiType_" + c.name +
                          "(xmlbind::xmlBContext* ctx, const char* closeTag, int reserved);");
        }
    }
    w.line(1, "virtual ~" + f.acceptorClass() + "();");
    bool anyRoot = false;
    for (const Class& c : f.classes) {
        if (!c.root) continue;
        anyRoot = true;
        w.line(1, "virtual " + c.name + "* " + f.rootAcceptOf(c) + "(xmlbind::xmlBContext* ctx);");
    }
    if (anyRoot) {
        if (f.manualDispatch) w.line(1, "// Written by hand beside the description.");
        w.line(1, "// A document of any root of the family; the class identifier tells which.");
        w.line(1, "virtual xmlbind::xmlBBase* AcceptDocument(xmlbind::xmlBContext* ctx);");
    }
    w.line(0, "");
    if (usesEntities(f)) {
        w.line(1,
               "char* " + f.textReaderName + "(xmlbind::xmlBContext* ctx, int maxLength, int terminator, int whitespaceMode);");
        w.line(1, "int " + f.entityOpName + "(xmlbind::xmlBContext* ctx);");
        w.line(1, "void " + f.escapeOpName + "(xmlbind::xmlBBuffer* buffer, const char* text);");
    }
    if (!f.booleanCodes.empty()) {
        w.line(1, "// A lenient boolean (1/0, true/false, TRUE/FALSE, on/off, yes/no ...): 1 or 0.");
        w.line(1, "int ReadBoolean(xmlbind::xmlBContext* ctx);");
    }
    for (const Enumeration& e : f.enums) {
        w.line(1, "// The value at the position, 1.." + std::to_string(e.values.size()) +
                      ", or 0 (nothing recorded) for any other text.");
        w.line(1, "int Parse" + e.name + "(xmlbind::xmlBContext* ctx);");
        w.line(1, "// The text of a value, \"\" for 0 and unknown values.");
        w.line(1, "const char* " + e.name + e.textSuffix + "(int value) const;");
    }
    w.line(1, f.factory() + "* GetFactory() const { return factory; }");
    w.line(0, "");
    w.line(0, "private:");
    w.line(1, f.factory() + "* factory;");
    w.line(0, "};");
    w.line(0, "");
    w.line(0, "extern " + f.acceptorClass() + " " + f.acceptor() + ";");
    if (!f.ns.empty()) {
        w.line(0, "");
        w.line(0, "}  // namespace " + f.ns);
    }
    return w.str();
}

namespace {

void emitXsiAccept(Writer& w, const Family& f, const Class& c) {
    const Class* v = f.find(c.xsiVariant);
    w.line(0, c.name + "* " + f.acceptorClass() + "::AcceptByXsiType_" + c.name +
                  "(xmlbind::xmlBContext* ctx, const char* closeTag, int reserved)");
    w.line(0, "{");
    w.line(1, "if (ctx->SkipWhitespace()) return nullptr;");
    w.line(1, "if (!ctx->MatchString(\"xsi:type=\")) return " + f.acceptOf(c) + "(ctx, closeTag, reserved);");
    w.line(1, "int quote = ctx->ReadOpenQuote();");
    w.line(1, "if (ctx->ErrorFlag()) return nullptr;");
    for (const Class* k : {v, &c}) {
        w.line(1, "if (ctx->MatchString(" + lit(k->element) + ")) {");
        w.line(2, "if (!ctx->ReadCloseQuote(quote)) return nullptr;");
        w.line(2, "return " + f.acceptOf(*k) + "(ctx, closeTag, reserved);");
        w.line(1, "}");
    }
    w.line(1, "return nullptr;  // another type: not an element of this family");
    w.line(0, "}");
    w.line(0, "");
}

void emitEnum(Writer& w, const Family& f, const Enumeration& e) {
    w.line(0, "int " + f.acceptorClass() + "::Parse" + e.name + "(xmlbind::xmlBContext* ctx)");
    w.line(0, "{");
    w.line(1, "switch (ctx->Peek()) {");
    for (size_t i = 0; i < e.values.size(); ++i) {
        w.line(1, "case " + charLit(e.values[i][0]) + ":");
        w.line(2, "ctx->Advance();");
        w.line(2, "return ctx->MatchString(" + lit(e.values[i].substr(1)) + ") ? " + std::to_string(i + 1) + " : 0;");
    }
    w.line(1, "default:");
    w.line(2, "return 0;");
    w.line(1, "}");
    w.line(0, "}");
    w.line(0, "");
    emitEnumNames(w, f, e);
}

}  // namespace

std::string emitSource(const Family& f, const std::string& headerInclude, const std::string& sourceName) {
    Writer w;
    w.line(0, "// Generated by xmlbindgen from " + sourceName + ". Do not edit: change the description.");
    w.line(0, "");
    w.line(0, "#include \"" + headerInclude + "\"");
    w.line(0, "");
    w.line(0, "#include <cstdio>");
    w.line(0, "#include <new>");
    w.line(0, "");
    if (!f.ns.empty()) {
        w.line(0, "namespace " + f.ns + " {");
        w.line(0, "");
    }
    w.line(0, f.acceptorClass() + " " + f.acceptor() + ";");
    w.line(0, "");
    for (const Class& c : f.classes) {
        w.line(0, "// ---- " + c.name + " ----");
        w.line(0, "");
        if (f.compactLayout) {
            emitCompactClass(w, f, c);
            continue;
        }
        emitLifecycle(w, f, c);
        emitParse(w, f, c);
        emitPrint(w, f, c);
    }

    w.line(0, "// ---- factory ----");
    w.line(0, "");
    for (const Class& c : f.classes) {
        w.line(0, c.name + "* " + f.factory() + "::" + f.createOf(c) + "(" + f.acceptorClass() + "*)");
        w.line(0, "{");
        w.line(1, "return new (std::nothrow) " + c.name + ";");
        w.line(0, "}");
        w.line(0, "");
    }

    w.line(0, "// ---- acceptor ----");
    w.line(0, "");
    w.line(0, f.acceptorClass() + "::" + f.acceptorClass() + "() : factory(new " + f.factory() + ") {}");
    w.line(0, "");
    w.line(0, f.acceptorClass() + "::~" + f.acceptorClass() + "()");
    w.line(0, "{");
    w.line(1, "delete factory;");
    w.line(0, "}");
    w.line(0, "");
    for (const Class& c : f.classes) {
        w.line(0, c.name + "* " + f.acceptorClass() + "::" + f.acceptOf(c) +
                      "(xmlbind::xmlBContext* ctx, const char* closeTag, int reserved)");
        w.line(0, "{");
        w.line(1, "if (ctx->ErrorFlag() || !ctx->EnterElement()) return nullptr;");
        w.line(1, c.name + "* element = factory->" + f.createOf(c) + "(this);");
        w.line(1, "if (!element) {");
        w.line(2, "ctx->SetError(\"Out of memory\");");
        w.line(2, "ctx->LeaveElement();");
        w.line(2, "return nullptr;");
        w.line(1, "}");
        w.line(1, "element->Parse(ctx, closeTag, reserved);");
        w.line(1, "ctx->LeaveElement();");
        w.line(1, "if (ctx->ErrorFlag()) {");
        w.line(2, "delete element;  // and everything it has read: no partial trees");
        w.line(2, "return nullptr;");
        w.line(1, "}");
        w.line(1, "return element;");
        w.line(0, "}");
        w.line(0, "");
        if (!c.xsiVariant.empty()) emitXsiAccept(w, f, c);
    }

    std::vector<const Class*> roots;
    for (const Class& c : f.classes)
        if (c.root) roots.push_back(&c);
    if (!roots.empty()) {
        w.line(0, "// Stores the text before the root's start tag as its prolog.");
        w.line(0, "template <class Root>");
        w.line(0, "static Root* acceptRoot(" + f.acceptorClass() +
                      "*, xmlbind::xmlBContext* ctx, Root* root, int start, int rootStart)");
        w.line(0, "{");
        w.line(1, "if (root && start < rootStart) root->SetProlog(ctx->Substring(start, rootStart - start));");
        w.line(1, "return root;");
        w.line(0, "}");
        w.line(0, "");
        for (const Class* c : roots) {
            w.line(0, c->name + "* " + f.acceptorClass() + "::" + f.rootAcceptOf(*c) + "(xmlbind::xmlBContext* ctx)");
            w.line(0, "{");
            if (c->keepsProlog) w.line(1, "int start = ctx->GetPos();");
            w.line(1, "if (ctx->SkipWhitespace()) return nullptr;");
            if (c->keepsProlog) w.line(1, "int rootStart = ctx->GetPos();");
            w.line(1, "if (!ctx->ExpectStartTag(" + lit("<" + c->element) + ")) return nullptr;");
            if (c->keepsProlog)
                w.line(1, "return acceptRoot(this, ctx, " + f.acceptOf(*c) + "(ctx, nullptr, 0), start, rootStart);");
            else
                w.line(1, "return " + f.acceptOf(*c) + "(ctx, nullptr, 0);");
            w.line(0, "}");
            w.line(0, "");
        }
        TrieNode trie;
        for (size_t i = 0; i < roots.size(); ++i) trieAdd(trie, "<" + roots[i]->element, static_cast<int>(i));
        DispatchEmitter d{f, f.dispatchCodes, 0, roots};
        bool anyProlog = false;
        for (const Class* c : roots) anyProlog = anyProlog || c->keepsProlog;
        if (!f.manualDispatch) {
            w.line(0, "xmlbind::xmlBBase* " + f.acceptorClass() + "::AcceptDocument(xmlbind::xmlBContext* ctx)");
            w.line(0, "{");
            if (anyProlog) w.line(1, "int start = ctx->GetPos();");
            w.line(1, "if (ctx->SkipWhitespace()) return nullptr;");
            if (anyProlog) w.line(1, "int rootStart = ctx->GetPos();");
            d.branch(w, &trie, 1);
            w.line(0, "}");
            w.line(0, "");
        }
    }

    if (usesEntities(f)) {
        w.line(0, "char* " + f.acceptorClass() + "::" + f.textReaderName +
                      "(xmlbind::xmlBContext* ctx, int maxLength, int terminator, int whitespaceMode)");
        w.line(0, "{");
        w.line(1, "return xmlbind::xmlBReadText(ctx, maxLength, terminator, whitespaceMode, " + std::to_string(f.badAfterA) +
                      ", " + std::to_string(f.badEntity) + ");");
        w.line(0, "}");
        w.line(0, "");
        w.line(0, "int " + f.acceptorClass() + "::" + f.entityOpName + "(xmlbind::xmlBContext* ctx)");
        w.line(0, "{");
        w.line(1, "return xmlbind::xmlBDecodeEntity(ctx, " + std::to_string(f.badAfterA) + ", " + std::to_string(f.badEntity) +
                      ");");
        w.line(0, "}");
        w.line(0, "");
        w.line(0, "void " + f.acceptorClass() + "::" + f.escapeOpName + "(xmlbind::xmlBBuffer* buffer, const char* text)");
        w.line(0, "{");
        w.line(1, "xmlbind::xmlBEscapeText(buffer, text);");
        w.line(0, "}");
    }
    if (!f.booleanCodes.empty()) {
        w.line(0, "");
        w.line(0, "int " + f.acceptorClass() + "::ReadBoolean(xmlbind::xmlBContext* ctx)");
        w.line(0, "{");
        std::string codes;
        for (int code : f.booleanCodes) codes += (codes.empty() ? "" : ", ") + std::to_string(code);
        w.line(1, "static const int codes[] = {" + codes + "};");
        w.line(1, "return xmlbind::xmlBReadBoolean(ctx, codes);");
        w.line(0, "}");
    }
    for (size_t i = 0; i < f.enums.size(); ++i) {
        if (i > 0 || usesEntities(f) || !f.booleanCodes.empty()) w.line(0, "");
        if (f.compactLayout)
            emitCompactEnum(w, f, f.enums[i]);
        else
            emitEnum(w, f, f.enums[i]);
    }
    if (!f.ns.empty()) w.line(0, "}  // namespace " + f.ns);
    return w.str();
}

}  // namespace xmlbindgen
