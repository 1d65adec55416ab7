#include "rtz/rtz_tidy.h"

#include <tidy.h>
#include <tidybuffio.h>

#include <cstdio>

namespace rtz {

namespace {

// Owns the document and both buffers for the length of one pass.
struct TidyPass {
    TidyDoc doc = tidyCreate();
    TidyBuffer output{};
    TidyBuffer errors{};
    ~TidyPass() {
        if (output.bp) tidyBufFree(&output);
        if (errors.bp) tidyBufFree(&errors);
        if (doc) tidyRelease(doc);
    }
};

std::string WithCode(const char* format, int code) {
    char text[160];
    std::snprintf(text, sizeof text, format, code);
    return text;
}

std::string BufferText(const TidyBuffer& b) {
    return b.bp ? std::string(reinterpret_cast<const char*>(b.bp), b.size) : std::string();
}

}  // namespace

TidyOutcome TidyRtzText(const std::string& text) {
    TidyOutcome r;
    TidyPass pass;
    if (!pass.doc) {
        r.error = "RTZManager::SaveRTZ: Failed to create tidylib document";
        return r;
    }
    // Options are set by name: their identifiers differ between versions.
    auto setBool = [&](const char* name) { return tidyOptSetBool(pass.doc, tidyOptGetIdForName(name), yes); };
    auto setInt = [&](const char* name, unsigned long v) {
        return tidyOptSetInt(pass.doc, tidyOptGetIdForName(name), v);
    };
    if (!setBool("input-xml")) {
        r.error = "RTZManager::SaveRTZ: Failed to set tidylib XmlTags";
        return r;
    }
    if (!setBool("output-xml")) {
        r.error = "RTZManager::SaveRTZ: Failed to set tidylib XmlOut";
        return r;
    }
    if (!setInt("wrap", 1000)) {
        r.error = "RTZManager::SaveRTZ: Failed to set tidylib WrapLen";
        return r;
    }
    if (!tidyOptParseValue(pass.doc, "indent", "yes")) {
        r.error = "RTZManager::SaveRTZ: Failed to set tidylib indent";
        return r;
    }
    if (!setInt("indent-spaces", 2)) {
        r.error = "RTZManager::SaveRTZ: Failed to set tidylib IndentSpaces";
        return r;
    }
    int rc = tidySetErrorBuffer(pass.doc, &pass.errors);
    if (rc < 0) {
        r.error = WithCode("RTZManager::SaveRTZ: Failed to set tidylib ErrorBuffer (%d)", rc);
        return r;
    }
    rc = tidyParseString(pass.doc, text.c_str());
    if (rc < 0) {
        r.error = WithCode("RTZManager::SaveRTZ: tidylib ParseString failed (%d)", rc);
        return r;
    }
    rc = tidyCleanAndRepair(pass.doc);
    if (rc < 0) {
        r.error = WithCode("RTZManager::SaveRTZ: tidylib CleanAndRepair failed (%d)", rc);
        return r;
    }
    rc = tidyRunDiagnostics(pass.doc);
    if (rc < 0) {
        r.error = WithCode("RTZManager::SaveRTZ: tidylib RunDiagnostics failed (%d)", rc);
        return r;
    }
    if (!setBool("force-output")) {
        r.error = WithCode("RTZManager::SaveRTZ: Failed to set tidylib ForceOutput (%d)", -1);
        return r;
    }
    rc = tidySaveBuffer(pass.doc, &pass.output);
    if (rc < 0) {
        r.error = WithCode("RTZManager::SaveRTZ: tidylib SaveBuffer failed (%d)", rc);
        return r;
    }
    r.ok = true;
    r.saveResult = rc;
    r.output = BufferText(pass.output);
    r.diagnostics = BufferText(pass.errors);
    return r;
}

}  // namespace rtz
