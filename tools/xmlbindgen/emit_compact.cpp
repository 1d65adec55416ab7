// The compact layout: every element is printed without white space, simple
// children are typed values (number, whole number, boolean, enumeration,
// text), a class may hold an unordered group of children, repeated children
// may stand in a wrapper element, and some classes take their element name
// from their parent.

#include <algorithm>

#include "emit_util.h"

namespace xmlbindgen {

namespace {

bool isOwnedTextValue(const Item& it) { return it.kind == ItemKind::Value && it.valueType == ValueType::Text; }

std::string cType(ValueType t) {
    switch (t) {
        case ValueType::Number: return "double";
        case ValueType::Text: return "char*";
        case ValueType::Int:
        case ValueType::Bool:
        case ValueType::Enum: break;
    }
    return "int";
}

std::string zero(ValueType t) {
    if (t == ValueType::Number) return "0.0";
    if (t == ValueType::Text) return "nullptr";
    return "0";
}

std::string readExpr(const Family& f, ValueType t, const std::string& enumName) {
    switch (t) {
        case ValueType::Number: return "ctx->ParseDouble()";
        case ValueType::Int: return "ctx->ParseInt()";
        case ValueType::Bool: return f.acceptor() + ".ReadBoolean(ctx)";
        case ValueType::Enum: return f.acceptor() + ".Parse" + enumName + "(ctx)";
        case ValueType::Text: break;
    }
    return f.acceptor() + "." + f.textReaderName + "(ctx, -1, 0, 0)";
}

std::string printStatement(const Family& f, ValueType t, const std::string& enumName, const std::string& m) {
    switch (t) {
        case ValueType::Number: return "xmlbind::xmlBPrintDouble(buffer, " + m + ");";
        case ValueType::Int: return "xmlbind::xmlBPrintInt(buffer, " + m + ");";
        case ValueType::Bool: return "buffer->PutString(" + m + " ? \"TRUE\" : \"FALSE\");";
        case ValueType::Enum:
            return "buffer->PutString(" + f.acceptor() + "." + enumName + f.findEnum(enumName)->textSuffix + "(" + m +
                   "));";
        case ValueType::Text: break;
    }
    return f.acceptor() + "." + f.escapeOpName + "(buffer, " + m + ");";
}

// A value counts as set when it is not zero; a number that is not a number
// (NaN) counts as zero.
std::string isSet(ValueType t, const std::string& m) {
    if (t == ValueType::Number) return "(" + m + " < 0.0 || " + m + " > 0.0)";
    if (t == ValueType::Text) return m;
    return m + " != 0";
}

std::string closeTagOf(const std::string& element) { return "</" + element + ">"; }

// The tags a child element is read with: its place's end tag and length when
// its class serves several names, none otherwise.
std::string parseTags(const Family& f, const std::string& element, const std::string& cls) {
    const Class* c = f.find(cls);
    if (c->element == element) return "nullptr, 0";
    return lit(closeTagOf(element)) + ", " + std::to_string(closeTagOf(element).size());
}

// ---- declaration ----

void declare(Writer& w, const Family& f, const Class& c) {
    w.line(0, "// <" + c.element + ">, class identifier " + std::to_string(c.id) +
                  (c.givenName ? "; the parent gives its element name." : "."));
    w.line(0, "class " + c.name + " : public xmlbind::xmlBBase {");
    w.line(0, "public:");
    w.line(1, "static const int ClassId = " + std::to_string(c.id) + ";");
    w.line(0, "");
    w.line(1, c.name + "();");
    w.line(1, "~" + c.name + "() override;");
    w.line(
        1,
        "void Print(xmlbind::xmlBBuffer* buffer, const char* openTag, const char* closeTag, int withXsiType) const override;");
    w.line(1, "xmlbind::xmlBBase* DeepClone(xmlbind::xmlBBase* target) const override;");
    w.line(1, "virtual void Parse(xmlbind::xmlBContext* ctx, const char* closeTag, int reserved);");
    w.line(1, "virtual void ParseContent(xmlbind::xmlBContext* ctx);");
    w.line(1, "virtual void PrintContent(xmlbind::xmlBBuffer* buffer) const;");
    w.line(0, "");
    for (const Attribute& a : c.attrs)
        if (a.kind == AttrKind::Raw || a.kind == AttrKind::Text) w.line(1, "void Set" + a.acc + "(char* value);");
    if (c.textContent) w.line(1, "void SetValue(char* value);");
    for (const Item& it : c.items) {
        if (isOwnedTextValue(it)) {
            w.line(1, "void Set" + it.acc + "(char* value);");
        } else if (it.kind == ItemKind::List) {
            w.line(1, "void Add" + it.acc + "(" + it.cls + "* child);");
            w.line(1, "int Get" + it.acc + "Count() const;");
            w.line(1, it.cls + "* Get" + it.acc + "(int index) const;");
        } else if (it.kind == ItemKind::One || it.kind == ItemKind::Optional) {
            w.line(1, "void Set" + it.acc + "(" + it.cls + "* child);");
        }
    }
    if (c.root && c.keepsProlog) w.line(1, "void SetProlog(char* value);");
    w.line(0, "");
    if (c.valueClass)
        w.line(1, cType(c.valueType) + " value = " + zero(c.valueType) + ";" +
                      (c.valueType == ValueType::Enum ? "  // " + c.valueEnum + ": 0 not set" : ""));
    if (c.textContent) w.line(1, "char* value = nullptr;");
    for (const Item& it : c.items) {
        if (it.kind == ItemKind::Value)
            w.line(1, cType(it.valueType) + " " + it.member + " = " + zero(it.valueType) + ";" +
                          (it.valueType == ValueType::Enum ? "  // " + it.enumName + ": 0 not set" : ""));
        else if (it.kind == ItemKind::List)
            w.line(1, "xmlbind::xmlBList* " + it.member + " = nullptr;  // of " + it.cls);
        else
            w.line(1, it.cls + "* " + it.member + " = nullptr;");
    }
    for (const Item& it : c.items)
        if (!it.flagMember.empty()) w.line(1, "int " + it.flagMember + " = 0;  // " + it.element + " was read");
    for (const Attribute& a : c.attrs)
        w.line(1, (a.kind == AttrKind::Bool ? "int " : "char* ") + a.member +
                      (a.kind == AttrKind::Bool ? " = 0;" : " = nullptr;"));
    if (c.root && c.keepsProlog)
        w.line(1, "char* " + f.prologMember + " = nullptr;  // the text before the start tag, verbatim");
    w.line(0, "};");
    w.line(0, "");
}

// ---- construction, setters, copy ----

void lifecycle(Writer& w, const Family& f, const Class& c) {
    w.line(0, c.name + "::" + c.name + "()");
    w.line(0, "{");
    w.line(1, "classId = ClassId;");
    w.line(0, "}");
    w.line(0, "");
    w.line(0, c.name + "::~" + c.name + "()");
    w.line(0, "{");
    w.line(1, "DetachChildren();");
    for (const Item& it : c.items) {
        if (isOwnedTextValue(it))
            w.line(1, "delete[] " + it.member + ";");
        else if (it.kind != ItemKind::Value)
            w.line(1, "delete " + it.member + ";");
    }
    if (c.textContent) w.line(1, "delete[] value;");
    for (const Attribute& a : c.attrs)
        if (a.kind != AttrKind::Bool) w.line(1, "delete[] " + a.member + ";");
    if (c.root && c.keepsProlog) w.line(1, "delete[] " + f.prologMember + ";");
    w.line(0, "}");
    w.line(0, "");

    for (const Attribute& a : c.attrs)
        if (a.kind != AttrKind::Bool) emitTextSetter(w, c, a.acc, a.member);
    if (c.textContent) emitTextSetter(w, c, "Value", "value");
    if (c.root && c.keepsProlog) emitTextSetter(w, c, "Prolog", f.prologMember);
    for (const Item& it : c.items) {
        if (isOwnedTextValue(it))
            emitTextSetter(w, c, it.acc, it.member);
        else if (it.kind == ItemKind::List)
            emitListAccessors(w, c, it);
        else if (it.kind == ItemKind::One || it.kind == ItemKind::Optional)
            emitChildSetter(w, c, it.acc, it.cls, it.member);
    }

    w.line(0, "xmlbind::xmlBBase* " + c.name + "::DeepClone(xmlbind::xmlBBase* target) const");
    w.line(0, "{");
    w.line(1, c.name + "* copy = target ? dynamic_cast<" + c.name + "*>(target) : " + f.acceptor() + ".GetFactory()->" +
                  f.createOf(c) + "(nullptr);");
    w.line(1, "if (!copy) {");
    w.line(2, "if (!target) std::fputs(\"Warning!!! Cannot allocate an instance of " + c.name + "\\n\", stdout);");
    w.line(2, "return nullptr;");
    w.line(1, "}");
    w.line(1, "xmlbind::xmlBBase::DeepClone(copy);");
    if (c.root && c.keepsProlog) w.line(1, "copy->SetProlog(xmlbind::xmlBStrDup(" + f.prologMember + "));");
    for (const Attribute& a : c.attrs) {
        if (a.kind == AttrKind::Bool)
            w.line(1, "copy->" + a.member + " = " + a.member + ";");
        else
            w.line(1, "copy->Set" + a.acc + "(xmlbind::xmlBStrDup(" + a.member + "));");
    }
    if (c.valueClass) w.line(1, "copy->value = value;");
    if (c.textContent) w.line(1, "copy->SetValue(xmlbind::xmlBStrDup(value));");
    for (const Item& it : c.items) {
        switch (it.kind) {
            case ItemKind::Value:
                if (isOwnedTextValue(it))
                    w.line(1, "copy->Set" + it.acc + "(xmlbind::xmlBStrDup(" + it.member + "));");
                else
                    w.line(1, "copy->" + it.member + " = " + it.member + ";");
                if (!it.flagMember.empty()) w.line(1, "copy->" + it.flagMember + " = " + it.flagMember + ";");
                break;
            case ItemKind::One:
            case ItemKind::Optional:
                w.line(1, "if (" + it.member + ") copy->Set" + it.acc + "(static_cast<" + it.cls + "*>(" + it.member +
                              "->DeepClone(nullptr)));");
                break;
            case ItemKind::List:
                w.line(1, "for (int i = 0; i < Get" + it.acc + "Count(); ++i)");
                w.line(2, "copy->Add" + it.acc + "(static_cast<" + it.cls + "*>(Get" + it.acc +
                              "(i)->DeepClone(nullptr)));");
                break;
            case ItemKind::Text:
            case ItemKind::Choice: break;  // other layouts
        }
    }
    w.line(1, "return copy;");
    w.line(0, "}");
    w.line(0, "");
}

// ---- reading ----

// The rest of a value child after its start-tag name: attributes, "/>" (the
// member keeps its value) or ">", the value and the end tag.
void readValue(Writer& w, const Family& f, const Item& it, int in) {
    w.line(in, "int form = ctx->BeginTextChild();");
    w.line(in, "if (form == 0) return;");
    w.line(in, "if (form == 1) {");
    if (!it.flagMember.empty()) w.line(in + 1, it.flagMember + " = 1;");
    if (isOwnedTextValue(it)) {
        w.line(in + 1, "Set" + it.acc + "(" + readExpr(f, it.valueType, it.enumName) + ");");
    } else {
        w.line(in + 1, "if (ctx->SkipWhitespace()) return;");
        w.line(in + 1, it.member + " = " + readExpr(f, it.valueType, it.enumName) + ";");
    }
    w.line(in + 1, "if (ctx->ErrorFlag() || ctx->SkipWhitespace() || !ctx->ExpectString(" +
                       lit(closeTagOf(it.element)) + ")) return;");
    w.line(in, "}");
}

// A child element after its start-tag name, made and read by the acceptor.
void readElement(Writer& w, const Family& f, const Item& it, int in) {
    const Class* cls = f.find(it.cls);
    w.line(in, it.cls + "* child = " + f.acceptor() + "." + f.acceptOf(*cls) + "(ctx, " +
                   parseTags(f, it.element, it.cls) + ");");
    w.line(in, "Set" + it.acc + "(child);");
    w.line(in, "if (ctx->ErrorFlag()) return;");
    w.line(in, "xmlbind::xmlBBase::AdoptChild(this, child);");
}

// One child in its place: a mandatory one must start here, an optional one
// is taken only when its start tag stands here.
void readChild(Writer& w, const Family& f, const Item& it, bool mandatory, int in) {
    if (mandatory) {
        w.line(in, "if (ctx->SkipWhitespace() || !ctx->ExpectStartTag(" + lit("<" + it.element) + ")) return;");
        w.line(in, "{");
    } else {
        w.line(in, "if (ctx->SkipWhitespace()) return;");
        w.line(in, "if (ctx->MatchStartTag(" + lit("<" + it.element) + ")) {");
    }
    if (it.kind == ItemKind::Value)
        readValue(w, f, it, in + 1);
    else
        readElement(w, f, it, in + 1);
    w.line(in, "}");
}

void readList(Writer& w, const Family& f, const Item& it) {
    const Class* cls = f.find(it.cls);
    auto items = [&](int in) {
        w.line(in, "for (;;) {");
        w.line(in + 1, "if (ctx->SkipWhitespace()) return;");
        w.line(in + 1, "if (!ctx->MatchStartTag(" + lit("<" + it.element) + ")) break;");
        w.line(in + 1, it.cls + "* child = " + f.acceptor() + "." + f.acceptOf(*cls) + "(ctx, " +
                           parseTags(f, it.element, it.cls) + ");");
        w.line(in + 1, "if (ctx->ErrorFlag()) return;");
        w.line(in + 1, "Add" + it.acc + "(child);");
        w.line(in, "}");
    };
    if (it.wrapper.empty()) {
        items(1);
        return;
    }
    // An empty wrapper, in either form, leaves no list.
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    w.line(1, "if (ctx->MatchStartTag(" + lit("<" + it.wrapper) + ")) {");
    w.line(2, "int form = ctx->BeginTextChild();");
    w.line(2, "if (form == 0) return;");
    w.line(2, "if (form == 1) {");
    items(3);
    w.line(3, "if (!ctx->ExpectString(" + lit(closeTagOf(it.wrapper)) + ")) return;");
    w.line(2, "}");
    w.line(1, "}");
}

bool mandatoryInGroup(const Item& it) {
    return it.kind == ItemKind::One || (it.kind == ItemKind::Value && it.required);
}

// The unordered group: the longest child name that begins the next tag
// chooses the child; each child at most once; then the mandatory ones are
// checked in document order.
void readGroup(Writer& w, const Family& f, const Class& c) {
    const size_t n = c.items.size();
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    w.line(1, "static const char* const duplicate[] = {");
    for (const Item& it : c.items) w.line(2, lit("Duplicate element in permutation: <" + it.element) + ",");
    w.line(1, "};");
    w.line(1, "int seen[" + std::to_string(n) + "] = {};");
    w.line(1, "for (;;) {");
    w.line(2, "int mark = ctx->GetPos();");
    w.line(2, "int k = -1;");
    w.line(2, "if (ctx->Peek() == '<') {");
    w.line(3, "ctx->Advance();");
    w.line(3, "switch (ctx->Peek()) {");
    std::map<char, std::vector<size_t>> byLetter;
    for (size_t i = 0; i < n; ++i) byLetter[c.items[i].element[0]].push_back(i);
    for (auto& [letter, indices] : byLetter) {
        std::stable_sort(indices.begin(), indices.end(),
                         [&](size_t a, size_t b) { return c.items[a].element.size() > c.items[b].element.size(); });
        w.line(3, "case " + charLit(letter) + ":");
        for (size_t j = 0; j < indices.size(); ++j)
            w.line(4, std::string(j ? "else if" : "if") + " (ctx->MatchString(" + lit(c.items[indices[j]].element) +
                          ")) k = " + std::to_string(indices[j]) + ";");
        w.line(4, "break;");
    }
    w.line(3, "default:");
    w.line(4, "break;");
    w.line(3, "}");
    w.line(2, "}");
    w.line(2, "ctx->SetPos(mark);");
    w.line(2, "if (k < 0) break;  // another element, text or the end tag");
    w.line(2, "if (seen[k]) {");
    w.line(3, "ctx->SetError(duplicate[k]);");
    w.line(3, "return;");
    w.line(2, "}");
    w.line(2, "seen[k] = 1;");
    w.line(2, "switch (k) {");
    for (size_t i = 0; i < n; ++i) {
        const Item& it = c.items[i];
        w.line(2, "case " + std::to_string(i) + ":");
        readChild(w, f, it, mandatoryInGroup(it), 3);
        w.line(3, "break;");
    }
    w.line(2, "default:");
    w.line(3, "break;");
    w.line(2, "}");
    w.line(2, "if (ctx->SkipWhitespace()) return;");
    w.line(1, "}");
    for (size_t i = 0; i < n; ++i) {
        if (!mandatoryInGroup(c.items[i])) continue;
        w.line(1, "if (!seen[" + std::to_string(i) + "]) {");
        w.line(2, "ctx->SetError(" + lit("Missing mandatory element in permutation: <" + c.items[i].element + " [0]") +
                      ");");
        w.line(2, "return;");
        w.line(1, "}");
    }
    w.line(1, "ctx->SkipWhitespace();");
}

void parse(Writer& w, const Family& f, const Class& c) {
    const std::string own = lit(closeTagOf(c.element));
    w.line(0, "void " + c.name + "::Parse(xmlbind::xmlBContext* ctx, const char*" + (c.givenName ? " closeTag" : "") + ", int)");
    w.line(0, "{");
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    emitAttributeLoop(w, f, c);
    w.line(1, "if (ctx->SkipWhitespace()) return;");
    bool allowEmpty = !c.hasContent() || c.emptyOk;
    w.line(1,
           std::string("if (ctx->EndStartTag(") + (allowEmpty ? "1" : "0") + ") != 1) return;  // error, or complete");
    w.line(1, "ParseContent(ctx);");
    w.line(1, "if (ctx->ErrorFlag() || ctx->SkipWhitespace()) return;");
    w.line(1, "ctx->ExpectString(" + (c.givenName ? "closeTag ? closeTag : " + own : own) + ");");
    w.line(0, "}");
    w.line(0, "");

    w.line(0, "void " + c.name + "::ParseContent(xmlbind::xmlBContext* ctx)");
    w.line(0, "{");
    if (c.valueClass) {
        w.line(1, "if (ctx->SkipWhitespace()) return;");
        w.line(1, "value = " + readExpr(f, c.valueType, c.valueEnum) + ";");
        w.line(1, "ctx->SkipWhitespace();");
    } else if (c.textContent) {
        w.line(1, "SetValue(" + f.acceptor() + "." + f.textReaderName + "(ctx, -1, 0, 0));");
        w.line(1, "if (!ctx->ErrorFlag()) ctx->SkipWhitespace();");
    } else if (c.group) {
        readGroup(w, f, c);
    } else {
        for (const Item& it : c.items) {
            if (it.kind == ItemKind::List)
                readList(w, f, it);
            else if (it.kind == ItemKind::Value)
                readChild(w, f, it, it.required, 1);
            else
                readChild(w, f, it, it.kind == ItemKind::One, 1);
        }
        w.line(1, "ctx->SkipWhitespace();");
    }
    w.line(0, "}");
    w.line(0, "");
}

// ---- printing ----

void printValue(Writer& w, const Family& f, const Item& it) {
    const std::string& m = it.member;
    std::string body = "buffer->PutString(" + lit("<" + it.element + ">") + "); " +
                       printStatement(f, it.valueType, it.enumName, m) + " buffer->PutString(" +
                       lit(closeTagOf(it.element)) + ");";
    if (it.required && !it.flagMember.empty()) {
        // A mandatory child that was not given keeps its empty form, so that
        // the copy read back says the same.
        w.line(1, "if (" + it.flagMember + " || " + isSet(it.valueType, m) + ") {");
        w.line(2, body);
        w.line(1, "} else {");
        w.line(2, "buffer->PutString(" + lit("<" + it.element + "/>") + ");");
        w.line(1, "}");
        return;
    }
    if (it.required) {
        // Always written, zero included, so that the text reads back.
        w.line(1, body);
        return;
    }
    std::string cond = isSet(it.valueType, m);
    if (it.byFlag)
        cond = it.flagMember;
    else if (!it.flagMember.empty())
        cond = it.flagMember + " && " + cond;
    w.line(1, "if (" + cond + ") {");
    w.line(2, body);
    w.line(1, "}");
}

std::string printTags(const Family& f, const std::string& element, const std::string& cls) {
    const Class* c = f.find(cls);
    if (c->element == element) return "nullptr, nullptr";
    return lit("<" + element) + ", " + lit(closeTagOf(element));
}

void print(Writer& w, const Family& f, const Class& c) {
    const std::string own = lit("<" + c.element), ownClose = lit(closeTagOf(c.element));
    if (c.givenName)
        w.line(0,
               "void " + c.name + "::Print(xmlbind::xmlBBuffer* buffer, const char* openTag, const char* closeTag, int) const");
    else
        w.line(0, "void " + c.name + "::Print(xmlbind::xmlBBuffer* buffer, const char*, const char*, int) const");
    w.line(0, "{");
    if (c.root && c.keepsProlog) w.line(1, "if (" + f.prologMember + ") buffer->PutString(" + f.prologMember + ");");
    w.line(1, "buffer->PutString(" + (c.givenName ? "closeTag && openTag ? openTag : " + own : own) + ");");
    for (const Attribute& a : c.attrs) {
        w.line(1, "if (" + a.member + ") {");
        if (a.kind == AttrKind::Bool) {
            w.line(2, "buffer->PutString(" + lit(" " + a.name + "=\"true\"") + ");");
        } else {
            w.line(2, "buffer->PutString(" + lit(" " + a.name + "=\"") + ");");
            if (a.kind == AttrKind::Raw)
                w.line(2, "xmlbind::xmlBPrintRawValue(buffer, " + a.member + ");");
            else
                w.line(2, "xmlbind::xmlBEscapeText(buffer, " + a.member + ");");
            w.line(2, "buffer->PutChar('\"');");
        }
        w.line(1, "}");
    }
    w.line(1, "buffer->PutChar('>');");
    w.line(1, "PrintContent(buffer);");
    w.line(1, "buffer->PutString(" + (c.givenName ? "closeTag ? closeTag : " + ownClose : ownClose) + ");");
    w.line(0, "}");
    w.line(0, "");

    w.line(0,
           "void " + c.name + "::PrintContent(xmlbind::xmlBBuffer*" + std::string(c.hasContent() ? " buffer" : "") + ") const");
    w.line(0, "{");
    if (c.valueClass) {
        // The value is always written, zero and false included.
        w.line(1, printStatement(f, c.valueType, c.valueEnum, "value"));
    }
    if (c.textContent) w.line(1, f.acceptor() + "." + f.escapeOpName + "(buffer, value);");
    for (const Item& it : c.items) {
        switch (it.kind) {
            case ItemKind::Value: printValue(w, f, it); break;
            case ItemKind::One:
                w.line(1, "if (" + it.member + ")");
                w.line(2, it.member + "->Print(buffer, " + printTags(f, it.element, it.cls) + ", 0);");
                if (c.group) {
                    // Mandatory in the group: an empty element keeps the text readable.
                    w.line(1, "else");
                    w.line(2, "buffer->PutString(" + lit("<" + it.element + ">" + closeTagOf(it.element)) + ");");
                }
                break;
            case ItemKind::Optional:
                w.line(1, "if (" + it.member + ") " + it.member + "->Print(buffer, " +
                              printTags(f, it.element, it.cls) + ", 0);");
                break;
            case ItemKind::List: {
                int in = 1;
                if (!it.wrapper.empty()) {
                    w.line(1, "if (" + it.member + ") {");
                    w.line(2, "buffer->PutString(" + lit("<" + it.wrapper + ">") + ");");
                    in = 2;
                }
                w.line(in, "for (int i = 0; i < Get" + it.acc + "Count(); ++i)");
                w.line(in + 1,
                       "xmlbind::xmlBPrintList(Get" + it.acc + "(i), buffer, " + printTags(f, it.element, it.cls) + ", 0);");
                if (!it.wrapper.empty()) {
                    w.line(2, "buffer->PutString(" + lit(closeTagOf(it.wrapper)) + ");");
                    w.line(1, "}");
                }
                break;
            }
            case ItemKind::Text:
            case ItemKind::Choice: break;  // other layouts
        }
    }
    w.line(0, "}");
    w.line(0, "");
}

// ---- enumerations ----

// The value of the one name below n, or 0 when several names share it.
int onlyValue(const TrieNode* n) {
    int found = n->leaf >= 0 ? n->leaf : 0, count = n->leaf >= 0 ? 1 : 0;
    for (const auto& [c, child] : n->next) {
        int v = onlyValue(child.get());
        if (v < 0) return -1;
        if (v > 0) {
            found = v;
            ++count;
        }
    }
    return count == 1 ? found : count == 0 ? 0 : -1;
}

struct EnumEmitter {
    Writer& w;
    const std::vector<int>& codes;
    size_t nextCode = 0;

    // n: the place reached; fallback: the value of the name read so far.
    void node(const TrieNode* n, int in, int fallback, bool atStart) {
        if (n->next.empty()) {
            w.line(in, "return " + std::to_string(n->leaf) + ";");
            return;
        }
        // An inner place where names part may report a letter that fits none.
        int code = 0;
        if (!atStart && n->leaf < 0 && n->next.size() > 1 && nextCode < codes.size()) code = codes[nextCode++];
        w.line(in, "switch (ctx->Peek()) {");
        for (const auto& [c, child] : n->next) {
            w.line(in, "case " + charLit(c) + ":");
            w.line(in + 1, "ctx->Advance();");
            after(child.get(), in + 1, n->leaf >= 0 ? n->leaf : fallback, code != 0);
        }
        w.line(in, "default:");
        if (code) w.line(in + 1, "ctx->SetError(\"Other character expected (" + std::to_string(code) + ")\");");
        w.line(in + 1, "return " + std::to_string(n->leaf >= 0 ? n->leaf : fallback) + ";");
        w.line(in, "}");
    }

    // After a deciding letter: the rest up to the next decision is compared in one step.
    void after(const TrieNode* n, int in, int fallback, bool reportRest) {
        std::string rest;
        const TrieNode* end = chainFrom(n, rest);
        if (!rest.empty()) {
            w.line(in, "if (!ctx->MatchString(" + lit(rest) + ")) {");
            if (reportRest) {
                int v = onlyValue(end);
                w.line(in + 1, "ctx->SetErrorF(\"String expected: %s\\n\", " + lit(rest) + ");");
                w.line(in + 1, "return " + std::to_string(v > 0 ? v : fallback) + ";");
            } else {
                w.line(in + 1, "return " + std::to_string(fallback) + ";");
            }
            w.line(in, "}");
        }
        node(end, in, end->leaf >= 0 ? end->leaf : fallback, false);
    }
};

}  // namespace

void emitCompactClassDecl(Writer& w, const Family& f, const Class& c) { declare(w, f, c); }

void emitCompactClass(Writer& w, const Family& f, const Class& c) {
    lifecycle(w, f, c);
    parse(w, f, c);
    print(w, f, c);
}

void emitCompactEnum(Writer& w, const Family& f, const Enumeration& e) {
    TrieNode trie;
    for (size_t i = 0; i < e.values.size(); ++i) trieAdd(trie, e.values[i], static_cast<int>(i) + 1);
    w.line(0, "int " + f.acceptorClass() + "::Parse" + e.name + "(xmlbind::xmlBContext* ctx)");
    w.line(0, "{");
    EnumEmitter em{w, e.codes};
    em.node(&trie, 1, 0, true);
    w.line(0, "}");
    w.line(0, "");
    emitEnumNames(w, f, e);
}

}  // namespace xmlbindgen
