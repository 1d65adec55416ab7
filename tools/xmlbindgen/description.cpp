#include "model.h"

#include <cctype>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

namespace xmlbindgen {

const Class* Family::find(const std::string& cls) const {
    for (const Class& c : classes)
        if (c.name == cls) return &c;
    return nullptr;
}

const Enumeration* Family::findEnum(const std::string& e) const {
    for (const Enumeration& en : enums)
        if (en.name == e) return &en;
    return nullptr;
}

std::string accessorName(const std::string& name) {
    std::string out;
    bool upper = true;
    for (char c : name) {
        if (c == '_' || c == ':') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

namespace {

bool isIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

bool isXmlName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ':' && c != '-' && c != '.') return false;
    return true;
}

// Splits "key=value" options off the words; plain words stay flags.
struct Options {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
};

Options readOptions(const std::vector<std::string>& words, size_t from) {
    Options o;
    for (size_t i = from; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            o.flags.insert(words[i]);
        else
            o.values[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return o;
}

}  // namespace

bool parseDescription(const std::string& path, Family& family, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int lineNo = 0;
    Class* current = nullptr;
    auto fail = [&](const std::string& message) {
        error = path + ":" + std::to_string(lineNo) + ": " + message;
        return false;
    };
    auto checkOptions = [&](const Options& o, const std::set<std::string>& flags, const std::set<std::string>& keys) {
        for (const std::string& f : o.flags)
            if (!flags.count(f)) return fail("unknown word '" + f + "'");
        for (const auto& kv : o.values)
            if (!keys.count(kv.first)) return fail("unknown option '" + kv.first + "='");
        return true;
    };

    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        // A word in double quotes may hold blanks (enumeration values).
        for (std::string word; words >> std::quoted(word);) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];

        if (key == "family") {
            if (w.size() != 2 || !isIdentifier(w[1])) return fail("family <Name>");
            family.name = w[1];
        } else if (key == "firstid") {
            if (w.size() != 2) return fail("firstid <number>");
            family.firstId = std::stoi(w[1]);
        } else if (key == "entitycodes") {
            if (w.size() != 3) return fail("entitycodes <after &a> <unknown entity>");
            family.badAfterA = std::stoi(w[1]);
            family.badEntity = std::stoi(w[2]);
        } else if (key == "dispatchcodes") {
            family.dispatchCodes.clear();
            for (size_t i = 1; i < w.size(); ++i) family.dispatchCodes.push_back(std::stoi(w[i]));
        } else if (key == "namespace") {
            if (w.size() != 2 || !isIdentifier(w[1])) return fail("namespace <Name>");
            family.ns = w[1];
        } else if (key == "acceptor") {
            if (w.size() != 3 || !isIdentifier(w[1]) || !isIdentifier(w[2]))
                return fail("acceptor <ClassName> <instance>");
            family.acceptorClassName = w[1];
            family.acceptorName = w[2];
        } else if (key == "factory") {
            if (w.size() != 2 || !isIdentifier(w[1])) return fail("factory <ClassName>");
            family.factoryName = w[1];
        } else if (key == "names") {
            if (w.size() != 2 || w[1] != "underscore") return fail("names underscore");
            family.underscoreNames = true;
        } else if (key == "layout") {
            if (w.size() != 2 || (w[1] != "lines" && w[1] != "elements" && w[1] != "compact"))
                return fail("layout lines|elements|compact");
            family.lineLayout = w[1] == "lines";
            family.elementLayout = w[1] == "elements";
            family.compactLayout = w[1] == "compact";
        } else if (key == "acceptsuffix") {
            if (w.size() != 2 || !isIdentifier(w[1])) return fail("acceptsuffix <suffix>");
            family.acceptSuffix = w[1];
        } else if (key == "booleancodes") {
            if (w.size() != 6) return fail("booleancodes <after o> <after T> <after O> <after F> <other>");
            family.booleanCodes.clear();
            for (size_t i = 1; i < w.size(); ++i) family.booleanCodes.push_back(std::stoi(w[i]));
        } else if (key == "dispatch") {
            if (w.size() != 2 || w[1] != "manual") return fail("dispatch manual");
            family.manualDispatch = true;
        } else if (key == "creators") {
            if (w.size() != 2 || !isIdentifier(w[1])) return fail("creators <prefix>");
            family.creatorPrefix = w[1];
        } else if (key == "textnames") {
            if ((w.size() != 3 && w.size() != 4) || !isIdentifier(w[1]) || !isIdentifier(w[2]) ||
                (w.size() == 4 && !isIdentifier(w[3])))
                return fail("textnames <entity> <escape> [<reader>]");
            family.entityOpName = w[1];
            family.escapeOpName = w[2];
            if (w.size() == 4) family.textReaderName = w[3];
        } else if (key == "prolog") {
            if (w.size() != 2 || !isIdentifier(w[1])) return fail("prolog <member>");
            family.prologMember = w[1];
        } else if (key == "enum") {
            if (w.size() < 3 || !isIdentifier(w[1])) return fail("enum <Name> <value> ...");
            if (family.findEnum(w[1])) return fail("enum " + w[1] + " given twice");
            Enumeration e;
            e.name = w[1];
            e.line = lineNo;
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i].rfind("text=", 0) == 0) {
                    if (!isIdentifier(w[i].substr(5))) return fail("text=<suffix>");
                    e.textSuffix = w[i].substr(5);
                    continue;
                }
                if (w[i].rfind("codes=", 0) == 0) {
                    std::istringstream codes(w[i].substr(6));
                    for (std::string code; std::getline(codes, code, ',');) e.codes.push_back(std::stoi(code));
                    continue;
                }
                bool printable = !w[i].empty() && w[i][0] != ' ';
                for (char c : w[i]) printable = printable && c >= ' ' && c != '"' && c != '<' && c != '&' && c != '=';
                if (!printable) return fail("bad enum value '" + w[i] + "'");
                for (const std::string& other : e.values)
                    if (other == w[i]) return fail("enum value given twice: " + w[i]);
                e.values.push_back(w[i]);
            }
            family.enums.push_back(e);
        } else if (key == "class") {
            if (w.size() < 3 || !isIdentifier(w[1]) || !isXmlName(w[2]))
                return fail("class <ClassName> <element> [type=<name>] [root] [empty-ok] ...");
            Options o = readOptions(w, 3);
            if (!checkOptions(o, {"root", "empty-ok", "raw-content", "text-content", "noprolog", "given", "group"},
                              {"type", "base", "xsi", "value"}))
                return false;
            if (family.find(w[1])) return fail("class " + w[1] + " given twice");
            Class c;
            c.name = w[1];
            c.element = w[2];
            c.typeName = o.values.count("type") ? o.values["type"] : c.name;
            c.root = o.flags.count("root") > 0;
            c.rootAcc = accessorName(c.element);
            c.emptyOk = o.flags.count("empty-ok") > 0;
            c.rawContent = o.flags.count("raw-content") > 0;
            c.textContent = o.flags.count("text-content") > 0;
            if (c.rawContent || c.textContent) c.emptyOk = true;
            c.keepsProlog = o.flags.count("noprolog") == 0;
            c.xsiVariant = o.values.count("xsi") ? o.values["xsi"] : "";
            c.givenName = o.flags.count("given") > 0;
            c.group = o.flags.count("group") > 0;
            if (o.values.count("value")) {
                std::string v = o.values["value"];
                c.valueClass = true;
                c.emptyOk = true;
                if (v == "number")
                    c.valueType = ValueType::Number;
                else if (v == "int")
                    c.valueType = ValueType::Int;
                else if (v == "bool")
                    c.valueType = ValueType::Bool;
                else if (v.rfind("enum:", 0) == 0 && family.findEnum(v.substr(5))) {
                    c.valueType = ValueType::Enum;
                    c.valueEnum = v.substr(5);
                } else {
                    return fail("value=number|int|bool|enum:<known enum>");
                }
            }
            if (o.values.count("base")) {
                // A variant: the members and content of an earlier class,
                // under its own element name and class number.
                const Class* base = family.find(o.values["base"]);
                if (!base) return fail("base class " + o.values["base"] + " must come first");
                if (!base->base.empty()) return fail("a variant cannot be the base of another");
                c.base = base->name;
                c.attrs = base->attrs;
                c.items = base->items;
                c.rawContent = base->rawContent;
                c.emptyOk = base->emptyOk;
            }
            c.id = family.firstId + static_cast<int>(family.classes.size());
            c.line = lineNo;
            family.classes.push_back(c);
            current = &family.classes.back();
        } else if (key == "attr") {
            if (!current) return fail("attr outside a class");
            if (!current->base.empty()) return fail("a variant takes its attributes from its base");
            if (w.size() < 3 || !isXmlName(w[1])) return fail("attr <name> text|decimal|int|fixed=<c> ...");
            Options o = readOptions(w, 3);
            if (!checkOptions(o, {"required", "flag"}, {"member", "acc"})) return false;
            Attribute a;
            a.name = w[1];
            if (w[2] == "text")
                a.kind = AttrKind::Text;
            else if (w[2] == "raw")
                a.kind = AttrKind::Raw;
            else if (w[2].rfind("enum=", 0) == 0) {
                a.kind = AttrKind::Enum;
                a.enumName = w[2].substr(5);
                if (!family.findEnum(a.enumName)) return fail("unknown enum '" + a.enumName + "'");
            } else if (w[2] == "decimal")
                a.kind = AttrKind::Decimal;
            else if (w[2] == "bool")
                a.kind = AttrKind::Bool;
            else if (w[2] == "int")
                a.kind = AttrKind::Int;
            else if (w[2].rfind("fixed=", 0) == 0 && w[2].size() == 7) {
                a.kind = AttrKind::Fixed;
                a.fixedValue = w[2][6];
            } else {
                return fail("unknown attribute type '" + w[2] + "'");
            }
            std::string member = a.name;
            for (char& c : member)
                if (c == ':' || c == '-' || c == '.') c = '_';
            a.member = o.values.count("member") ? o.values["member"] : member;
            a.acc = o.values.count("acc") ? o.values["acc"] : accessorName(a.name);
            a.required = o.flags.count("required") > 0;
            a.flag = o.flags.count("flag") > 0;
            if (a.kind == AttrKind::Fixed && (a.flag || !a.required))
                return fail("a fixed attribute is required and has no flag");
            if (a.flag && a.required) return fail("a required attribute needs no flag");
            if ((a.kind == AttrKind::Raw || a.kind == AttrKind::Enum) && a.flag)
                return fail("raw and enum attributes have no flag");
            if (!isIdentifier(a.member)) return fail("bad member name '" + a.member + "'");
            for (const Attribute& other : current->attrs)
                if (other.name == a.name) return fail("attribute " + a.name + " given twice");
            current->attrs.push_back(a);
        } else if (key == "choice") {
            if (!current) return fail("choice outside a class");
            if (current->rawContent || current->textContent) return fail("a class with text content has no children");
            if (w.size() < 7 || w.size() % 2 == 0)
                return fail("choice <no tag> <other> <element> <Class> <element> <Class> ...");
            Item it;
            it.kind = ItemKind::Choice;
            it.noTagCode = std::stoi(w[1]);
            it.otherCode = std::stoi(w[2]);
            std::set<char> firsts;
            for (size_t i = 3; i + 1 < w.size(); i += 2) {
                if (!isIdentifier(w[i]) || !isIdentifier(w[i + 1])) return fail("choice: bad element or class name");
                if (!firsts.insert(w[i][0]).second)
                    return fail("choice: the elements must begin with different letters");
                it.alternatives.push_back({w[i], w[i + 1]});
            }
            it.element = it.alternatives[0].element;
            it.member = it.element;
            it.acc = accessorName(it.element);
            current->items.push_back(it);
        } else if (key == "value") {
            if (!current) return fail("value outside a class");
            if (!current->base.empty() || current->rawContent || current->textContent || current->valueClass)
                return fail("this class has no value children");
            if (w.size() < 3 || !isIdentifier(w[1])) return fail("value <element> number|int|bool|text|enum=<E> ...");
            Item it;
            it.kind = ItemKind::Value;
            it.element = w[1];
            if (w[2] == "number")
                it.valueType = ValueType::Number;
            else if (w[2] == "int")
                it.valueType = ValueType::Int;
            else if (w[2] == "bool")
                it.valueType = ValueType::Bool;
            else if (w[2] == "text")
                it.valueType = ValueType::Text;
            else if (w[2].rfind("enum=", 0) == 0) {
                it.valueType = ValueType::Enum;
                it.enumName = w[2].substr(5);
                if (!family.findEnum(it.enumName)) return fail("unknown enum '" + it.enumName + "'");
            } else {
                return fail("unknown value type '" + w[2] + "'");
            }
            Options o = readOptions(w, 3);
            if (!checkOptions(o, {"required", "byflag"}, {"member", "acc", "flag"})) return false;
            it.member = o.values.count("member") ? o.values["member"] : it.element;
            it.acc = o.values.count("acc") ? o.values["acc"] : accessorName(it.element);
            it.required = o.flags.count("required") > 0;
            it.byFlag = o.flags.count("byflag") > 0;
            it.flagMember = o.values.count("flag") ? o.values["flag"] : "";
            if (it.byFlag && it.flagMember.empty()) return fail("byflag needs flag=<member>");
            if (!it.flagMember.empty() && (it.valueType == ValueType::Text || !isIdentifier(it.flagMember)))
                return fail("flag=<member> on a number, whole number, boolean or enumeration");
            if (!isIdentifier(it.member)) return fail("bad member name '" + it.member + "'");
            current->items.push_back(it);
        } else if (key == "child" || key == "option" || key == "list" || key == "text") {
            if (!current) return fail(key + " outside a class");
            if (!current->base.empty()) return fail("a variant takes its content from its base");
            if (current->rawContent || current->textContent) return fail("a class with text content has no children");
            Item it;
            size_t optFrom;
            if (key == "text") {
                if (w.size() < 2 || !isIdentifier(w[1])) return fail("text <element> [int] [required]");
                it.kind = ItemKind::Text;
                it.element = w[1];
                optFrom = 2;
            } else {
                if (w.size() < 3 || !isXmlName(w[1]) || !isIdentifier(w[2]))
                    return fail(key + " <element> <ClassName> ...");
                it.kind = key == "child" ? ItemKind::One : key == "option" ? ItemKind::Optional : ItemKind::List;
                it.element = w[1];
                it.cls = w[2];
                optFrom = 3;
            }
            Options o = readOptions(w, optFrom);
            std::set<std::string> flags;
            std::set<std::string> keys = {"member", "acc"};
            if (key == "option") flags = {"flag"};
            if (key == "list") keys.insert({"min", "group", "wrap"});
            if (key == "text") {
                flags = {"int", "required", "raw"};
                keys.insert("enum");
            }
            if (!checkOptions(o, flags, keys)) return false;
            std::string base = it.element;
            for (char& c : base)
                if (c == ':' || c == '-' || c == '.') c = '_';
            it.acc = o.values.count("acc") ? o.values["acc"] : accessorName(it.element);
            if (it.kind == ItemKind::List) {
                std::string plural = it.acc + "s";
                it.member = o.values.count("member") ? o.values["member"] : plural;
                it.min = o.values.count("min") ? std::stoi(o.values["min"]) : 0;
                if (it.min != 0 && it.min != 1) return fail("min is 0 or 1");
            } else {
                it.member = o.values.count("member") ? o.values["member"] : base;
            }
            it.flag = o.flags.count("flag") > 0;
            it.required = o.flags.count("required") > 0;
            if (o.values.count("wrap")) {
                it.wrapper = o.values["wrap"];
                if (!isXmlName(it.wrapper)) return fail("bad wrapper name '" + it.wrapper + "'");
            }
            it.isInt = o.flags.count("int") > 0;
            if (o.flags.count("raw")) it.textKind = TextKind::Raw;
            if (o.values.count("enum")) {
                it.textKind = TextKind::Enum;
                it.enumName = o.values["enum"];
                if (!family.findEnum(it.enumName)) return fail("unknown enum '" + it.enumName + "'");
            }
            if (it.textKind != TextKind::Plain && it.isInt) return fail("a raw or enum text child is not an int");
            if (o.values.count("group")) {
                it.group = std::stoi(o.values["group"]);
                if (it.group < 1) return fail("group is 1 or more");
                if (!current->items.empty() && current->items.back().kind == ItemKind::List &&
                    current->items.back().group > it.group)
                    return fail("list groups go in ascending order");
                if (!current->items.empty() && current->items.back().group == 0 && it.group > 0) {
                    for (const Item& other : current->items)
                        if (other.group > 0) return fail("the grouped lists stand together");
                }
            }
            if (!isIdentifier(it.member)) return fail("bad member name '" + it.member + "'");
            current->items.push_back(it);
        } else {
            return fail("unknown keyword '" + key + "'");
        }
    }

    if (family.name.empty()) {
        lineNo = 0;
        return fail("no family line");
    }
    // Outside the compact layout one character decides an enumeration value.
    if (!family.compactLayout) {
        for (const Enumeration& e : family.enums) {
            lineNo = e.line;
            std::set<char> firsts;
            for (const std::string& v : e.values)
                if (!firsts.insert(v[0]).second) return fail("enum values must begin with different characters: " + v);
        }
    }
    // Typed values, groups, wrappers and given names are the compact layout's.
    for (const Class& c : family.classes) {
        lineNo = c.line;
        bool compactOnly = c.givenName || c.group || c.valueClass;
        for (const Item& it : c.items) compactOnly = compactOnly || it.kind == ItemKind::Value || !it.wrapper.empty();
        for (const Attribute& a : c.attrs) compactOnly = compactOnly || a.kind == AttrKind::Bool;
        if (compactOnly && !family.compactLayout)
            return fail(c.name + ": value children, groups, wrappers and given names need 'layout compact'");
        if (c.group) {
            for (const Item& it : c.items)
                if (it.kind == ItemKind::List || it.kind == ItemKind::Choice || it.kind == ItemKind::Text)
                    return fail(c.name + ": a group holds value children and single elements only");
        }
    }
    for (const Class& c : family.classes) {
        lineNo = c.line;
        std::set<std::string> members;
        for (const Attribute& a : c.attrs)
            if (!members.insert(a.member).second) return fail("member " + a.member + " used twice in " + c.name);
        for (const Item& it : c.items) {
            if (it.kind != ItemKind::Choice && !members.insert(it.member).second)
                return fail("member " + it.member + " used twice in " + c.name);
            if (it.kind == ItemKind::Choice) {
                for (const Alternative& a : it.alternatives) {
                    if (!members.insert(a.element).second)
                        return fail("member " + a.element + " used twice in " + c.name);
                    if (!family.find(a.cls)) return fail("unknown class " + a.cls);
                }
                continue;
            }
            if (it.kind != ItemKind::Text && it.kind != ItemKind::Value && !family.find(it.cls))
                return fail("unknown class " + it.cls);
        }
    }
    for (const Class& c : family.classes) {
        lineNo = c.line;
        if (c.xsiVariant.empty()) continue;
        const Class* v = family.find(c.xsiVariant);
        if (!v || v->base != c.name) return fail("xsi=" + c.xsiVariant + " names no variant of " + c.name);
        if (c.element[0] == v->element[0]) return fail("xsi: the two names must begin differently");
    }
    // Choices, grouped lists, raw and enumerated text children and text
    // content are printed by the element layout alone.
    for (const Class& c : family.classes) {
        lineNo = c.line;
        bool special = c.textContent;
        for (const Item& it : c.items)
            special = special || it.kind == ItemKind::Choice || it.group > 0 || it.textKind != TextKind::Plain;
        if (special && !family.elementLayout && !(family.compactLayout && c.textContent))
            return fail(c.name + ": choices, groups, raw and enum texts and text content need 'layout elements'");
    }
    // The dispatch decides on root names character by character: no root
    // name may be the beginning of another (unless it is written by hand).
    for (const Class& a : family.classes) {
        if (family.manualDispatch) break;
        for (const Class& b : family.classes) {
            if (&a == &b || !a.root || !b.root) continue;
            if (b.element.compare(0, a.element.size(), a.element) == 0) {
                lineNo = b.line;
                return fail("root element " + a.element + " is the beginning of root element " + b.element);
            }
        }
    }
    return true;
}

}  // namespace xmlbindgen
