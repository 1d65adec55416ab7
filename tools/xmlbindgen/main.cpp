// xmlbindgen: turns the description of an XML document family into its
// element classes, factory and acceptor (see README.md).
//
//   xmlbindgen <description> <header.h> <source.cpp> <header include name>

#include "model.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Rewrites a file only when its text changes, so that an unchanged family
// does not rebuild everything that includes it.
bool writeIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::ostringstream current;
            current << old.rdbuf();
            if (current.str() == text) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: xmlbindgen <description> <header.h> <source.cpp> <header include name>\n";
        return 2;
    }
    try {
        xmlbindgen::Family family;
        std::string error;
        if (!xmlbindgen::parseDescription(argv[1], family, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::string source = argv[1];
        size_t slash = source.find_last_of('/');
        if (slash != std::string::npos) source.erase(0, slash + 1);
        if (!writeIfChanged(argv[2], xmlbindgen::emitHeader(family, source)) ||
            !writeIfChanged(argv[3], xmlbindgen::emitSource(family, argv[4], source))) {
            std::cerr << "xmlbindgen: cannot write the output files\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
