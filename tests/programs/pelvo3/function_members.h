#pragma once

// The std::function members the program's own sources declare, each with
// the class that holds it, and the names some code of the program assigns:
// read from the source tree (tests, benchmarks, fuzzers and build folders
// left out), so that a member added tomorrow is seen without a list to keep.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct FunctionMember {
    std::string owner;   // the innermost class or struct
    std::string member;
    std::string header;  // relative to the source tree
};

namespace functionscan {

inline bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with comments, string and character literals blanked and
// preprocessor lines dropped; offsets stay where they were.
inline std::string CodeOnly(const std::string& text) {
    std::string out = text;
    enum { Code, Line, Block, Str, Chr } state = Code;
    bool lineStart = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
        case Code:
            if (lineStart && c == '#') {
                state = Line;
                out[i] = ' ';
            } else if (c == '/' && next == '/') {
                state = Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                state = Block;
                out[i] = ' ';
            } else if (c == '"') {
                state = Str;
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
                state = Chr;  // a digit separator (1'000) is no character literal
            }
            break;
        case Line:
            if (c == '\n' && !(i > 0 && text[i - 1] == '\\')) state = Code;
            else out[i] = ' ';
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case Str:
        case Chr:
            if (c == '\\') {
                out[i] = ' ';
                if (i + 1 < out.size()) out[++i] = ' ';
            } else if (c == (state == Str ? '"' : '\'')) {
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
        if (c == '\n') lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
    }
    return out;
}

// The class a "{" opens, from the text since the last ";", "{" or "}";
// empty for a namespace, a function, an enum or an initialiser.
inline std::string ClassOpened(const std::string& head) {
    if (head.find('(') != std::string::npos || head.find('=') != std::string::npos) return {};
    // The words and where each ends; an access label ("public:") may stand before the key.
    std::vector<std::pair<std::string, std::size_t>> words;
    for (std::size_t i = 0; i < head.size();) {
        if (!IsWordChar(head[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < head.size() && IsWordChar(head[j])) ++j;
        words.emplace_back(head.substr(i, j - i), j);
        i = j;
    }
    std::size_t key = words.size();
    for (std::size_t k = 0; k < words.size(); ++k)
        if (words[k].first == "struct" || words[k].first == "class") key = k;
    if (key == words.size() || (key > 0 && words[key - 1].first == "enum")) return {};
    std::string name;
    for (std::size_t k = key + 1; k < words.size(); ++k) {
        // A single ":" after the name starts the base classes.
        const std::size_t before = head.find_first_not_of(" \t\n\r", words[k - 1].second);
        if (before != std::string::npos && head[before] == ':' && head.compare(before, 2, "::") != 0) break;
        if (words[k].first != "final" && words[k].first != "alignas") name = words[k].first;
    }
    return name;
}

}  // namespace functionscan

// Every "std::function<...> name;" (or "= ..." / "{...}") declared directly
// in a class of `header`'s text.
inline std::vector<FunctionMember> FunctionMembersOf(const std::string& text, const std::string& header) {
    using namespace functionscan;
    const std::string code = CodeOnly(text);
    std::vector<FunctionMember> found;
    std::vector<std::string> scopes;  // "" for a scope that is no class
    std::size_t headStart = 0;
    static const std::string kFunction = "std::function<";
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '{') {
            scopes.push_back(ClassOpened(code.substr(headStart, i - headStart)));
            headStart = i + 1;
        } else if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
            headStart = i + 1;
        } else if (c == ';') {
            headStart = i + 1;
        } else if (c == 's' && code.compare(i, kFunction.size(), kFunction) == 0 && (i == 0 || !IsWordChar(code[i - 1]))) {
            std::size_t j = i + kFunction.size();
            for (int depth = 1; j < code.size() && depth > 0; ++j) {
                if (code[j] == '<' || code[j] == '(') ++depth;
                else if (code[j] == '>' || code[j] == ')') --depth;
            }
            std::size_t k = j;
            while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
            const std::size_t nameStart = k;
            while (k < code.size() && IsWordChar(code[k])) ++k;
            const std::string name = code.substr(nameStart, k - nameStart);
            while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
            const bool member = !name.empty() && k < code.size() && (code[k] == ';' || code[k] == '=' || code[k] == '{');
            if (member && !scopes.empty() && !scopes.back().empty())
                found.push_back({scopes.back(), name, header});
            i = j - 1;
        }
    }
    return found;
}

namespace functionscan {

// The "(" that opens the parameter list `at` stands in, or npos when `at` is
// no parameter (a declaration in a body, a template argument).
inline std::size_t OpeningParenthesis(const std::string& code, std::size_t at) {
    int depth = 0;
    for (std::size_t k = at; k-- > 0;) {
        const char c = code[k];
        if (c == ')') ++depth;
        else if (c == '(' && depth-- == 0) return k;
        else if (depth == 0 && (c == ';' || c == '{' || c == '}')) break;
    }
    return std::string::npos;
}

// The ")" that closes the "(" at `open`, or npos.
inline std::size_t ClosingParenthesis(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t k = open; k < code.size(); ++k) {
        if (code[k] == '(') ++depth;
        else if (code[k] == ')' && --depth == 0) return k;
    }
    return std::string::npos;
}

// The word that ends just before `end` (spaces skipped), empty if none.
inline std::string WordBefore(const std::string& code, std::size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && IsWordChar(code[begin - 1])) --begin;
    return code.substr(begin, end - begin);
}

}  // namespace functionscan

// The names the code gives a value: "name = ...", "name(std::move(...))",
// "name{[...", as a member's assignment or initialiser reads. The name a
// std::function declares (a member, a parameter) is not one of them. A
// function that takes a std::function and stores it (a setter, a
// constructor) assigns only where some code of the program calls it, so its
// assignments wait for a call: a setter only a test calls binds nothing.
class AssignmentScan {
public:
    void Add(const std::string& code) {
        using namespace functionscan;
        static const std::string kFunction = "std::function<";
        const auto spaces = [&code](std::size_t k) {
            while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
            return k;
        };
        // The bodies of the functions that take a std::function, by name, and
        // the parameter lists that declare them (no call of theirs).
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> takers;
        std::set<std::size_t> declaringLists;
        for (std::size_t at = code.find(kFunction); at != std::string::npos; at = code.find(kFunction, at + 1)) {
            if (at > 0 && IsWordChar(code[at - 1])) continue;
            const std::size_t open = OpeningParenthesis(code, at);
            if (open == std::string::npos) continue;
            const std::string name = WordBefore(code, open);
            if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) continue;
            declaringLists.insert(open);
            const std::size_t close = ClosingParenthesis(code, open);
            if (close == std::string::npos) continue;
            // The body (after qualifiers and a constructor's initialisers) up to its "}".
            std::size_t body = close + 1;
            while (body < code.size() && code[body] != '{' && code[body] != ';') {
                if (code[body] == '(') body = ClosingParenthesis(code, body);
                if (body == std::string::npos) break;
                ++body;
            }
            if (body == std::string::npos || body >= code.size() || code[body] != '{') continue;
            int depth = 0;
            std::size_t end = body;
            for (; end < code.size(); ++end) {
                if (code[end] == '{') ++depth;
                else if (code[end] == '}' && --depth == 0) break;
            }
            // A constructor's initialisers assign too.
            takers.push_back({{close, end}, name});
        }
        const auto takerAt = [&takers](std::size_t k) -> const std::string* {
            const std::string* found = nullptr;
            for (const auto& [range, name] : takers)
                if (k > range.first && k < range.second) found = &name;  // the innermost, listed last
            return found;
        };
        const auto assign = [&](std::size_t k, std::string name) {
            if (const std::string* taker = takerAt(k)) byTaker_[*taker].insert(std::move(name));
            else direct_.insert(std::move(name));
        };
        for (std::size_t i = 0; i < code.size();) {
            if (code.compare(i, kFunction.size(), kFunction) == 0 && (i == 0 || !IsWordChar(code[i - 1]))) {
                std::size_t j = i + kFunction.size();
                for (int depth = 1; j < code.size() && depth > 0; ++j) {
                    if (code[j] == '<' || code[j] == '(') ++depth;
                    else if (code[j] == '>' || code[j] == ')') --depth;
                }
                j = spaces(j);
                while (j < code.size() && (code[j] == '&' || code[j] == '*' || code[j] == ' ')) ++j;
                while (j < code.size() && IsWordChar(code[j])) ++j;  // the declared name
                i = j;
                continue;
            }
            if (!IsWordChar(code[i]) || (i > 0 && IsWordChar(code[i - 1]))) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < code.size() && IsWordChar(code[j])) ++j;
            const std::string word = code.substr(i, j - i);
            const std::size_t k = spaces(j);
            if (!declaringLists.contains(k)) used_.insert(word);
            if (k < code.size() && code[k] == '=' && (k + 1 >= code.size() || code[k + 1] != '=')) {
                assign(i, word);
            } else if (k < code.size() && (code[k] == '(' || code[k] == '{')) {
                const std::size_t m = spaces(k + 1);
                if (code.compare(m, 10, "std::move(") == 0 || (m < code.size() && code[m] == '[')) assign(i, word);
            }
            i = j;
        }
    }

    // Every name assigned directly or by a function some code calls.
    std::set<std::string> Assigned() const {
        std::set<std::string> assigned = direct_;
        for (const auto& [taker, names] : byTaker_)
            if (used_.contains(taker)) assigned.insert(names.begin(), names.end());
        return assigned;
    }

private:
    std::set<std::string> direct_;
    std::map<std::string, std::set<std::string>> byTaker_;
    std::set<std::string> used_;  // every word met outside a list declaring a std::function
};

struct FunctionScan {
    std::vector<FunctionMember> members;
    std::set<std::string> assigned;  // names some code of the program assigns
};

// The program's sources below `root`: tests, benchmarks, fuzzers, build
// folders and hidden folders left out.
inline FunctionScan ScanFunctionMembers(const std::filesystem::path& root) {
    FunctionScan scan;
    AssignmentScan assignments;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory(ec)) {
            const bool top = it.depth() == 0;
            if (name.starts_with(".") || (top && (name == "tests" || name == "bench" || name == "fuzz")) ||
                name.starts_with("build") || fs::exists(path / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = path.extension().string();
        const bool header = ext == ".h" || ext == ".hpp";
        if (!header && ext != ".cpp" && ext != ".cc") continue;
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string relative = fs::relative(path, root, ec).generic_string();
        if (header)
            for (FunctionMember& m : FunctionMembersOf(text, relative)) scan.members.push_back(std::move(m));
        assignments.Add(functionscan::CodeOnly(text));
    }
    scan.assigned = assignments.Assigned();
    return scan;
}

}  // namespace testsupport
