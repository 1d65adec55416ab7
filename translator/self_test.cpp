#include "translator/self_test.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ctime>
#include <exception>
#include <fstream>

#include "net450/exception_text.h"
#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"
#include "shell/common/str_tok.h"
#include "translator/nmea_manager.h"

using net450::ExceptionClassName;

using nmea::FillSentenceChecksum;
using nmea::FillTagBlockChecksums;
using nmea::SplitTagLine;
using nmea::ValidateNmeaSentence;

namespace translator {

namespace {

// Text of an optional member: only a present, non-null, non-empty string
// replaces the value from an outer level.
void Inherit(const Json::Value& object, const char* name, std::string& value) {
    if (!object.isObject() || !object.isMember(name)) return;
    const Json::Value& v = object[name];
    if (v.isNull()) return;
    const std::string text = v.asString();
    if (!text.empty()) value = text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void FillLineChecksums(std::string& line) {
    size_t start = line.find('$');
    if (start == std::string::npos) start = line.find('!');
    if (start == std::string::npos) return;
    // TAG blocks before the sentence get their checksums.
    std::string tags;
    if (start > 0 && line.find("*hh") != std::string::npos && FillTagBlockChecksums(line.substr(0, start), tags) &&
        !tags.empty()) {
        line = tags + line.substr(start);
        start = tags.size();
    }
    std::string filled;
    if (FillSentenceChecksum(line.substr(start), filled)) line = line.substr(0, start) + filled;
}

}  // namespace

void self_test::TakeLiveSettings() {
    manual_.allow_missing_g_tags = live_.allow_missing_g_tags;
    manual_.allow_other_d_tags = live_.allow_other_d_tags;
    manual_.rules = live_.rules;
    manual_.SetOwnIdentifier(live_.OwnIdentifier());
    std::copy(std::begin(live_.input_ports), std::end(live_.input_ports), manual_.input_ports);
    std::copy(std::begin(live_.output_ports), std::end(live_.output_ports), manual_.output_ports);
}

void self_test::RunManualInput(const std::string& text, std::vector<std::string>& out) {
    try {
        TakeLiveSettings();
        std::string all;
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        shell::common::CStrTok tok;
        for (char* line = tok.First(buffer.data(), "\r\n"); line; line = tok.Next("\r\n")) {
            std::string l = line;
            if (l.empty()) continue;
            FillLineChecksums(l);
            all += l + "\r\n";
        }
        if (!all.empty()) {
            std::vector<char> body(all.begin(), all.end());
            body.push_back(0);
            manual_.ProcessLines(0, 60001, body.data());
        }
        // Only the first output is listed; what the rules send elsewhere
        // has nowhere to go.
        char discard[4097];
        for (int output = 1; output < kOutputCount; ++output) {
            for (int32_t size = 4096; manual_.ReadOutput(output, discard, size); size = 4096) {}
        }
    } catch (const std::exception&) {
        // The results collected so far are still listed.
    }
    ShowResults(out);
}

void self_test::ShowResults(std::vector<std::string>& out) {
    if (manual_.HasOutput(0)) {
        out.emplace_back("");
        out.emplace_back("Accepted:");
    }
    char buffer[4097];
    while (manual_.HasOutput(0)) {
        int32_t size = 4096;
        if (!manual_.ReadOutput(0, buffer, size)) break;
        std::string block(buffer, static_cast<size_t>(size));
        size_t start = 0;
        for (size_t end = block.find("\r\n"); end != std::string::npos; end = block.find("\r\n", start)) {
            out.push_back(block.substr(start, end - start));
            start = end + 2;
        }
    }
    nmea_rejected entry;
    while (manual_.PopRejected(entry)) {
        out.push_back(std::string("Rejected, ") + nmea_manager::ReasonText(entry.reason) + ":");
        out.push_back(entry.text);
    }
}

void self_test::RunScript(const std::string& path, std::vector<std::string>& out) {
    passed_ = failed_ = 0;
    out.push_back("Running test script " + path + "...");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        out.emplace_back("Failed to open test script");
        return;
    }
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    std::string errors;
    if (!Json::parseFromStream(builder, file, &root, &errors) || !root.isObject()) {
        out.emplace_back("Test script is not valid JSON");
        return;
    }
    try {
        out.emplace_back("");
        out.push_back(root["caption"].asString());
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char when[64];
        std::strftime(when, sizeof when, "%x %X", &local);
        out.push_back(std::string("Test performed ") + when);

        const int type = root.isMember("test_type") && !root["test_type"].isNull() ? root["test_type"].asInt() : 0;
        std::string scriptTag, scriptNmea;
        Inherit(root, "tag", scriptTag);
        Inherit(root, "nmea", scriptNmea);
        const Json::Value& sections = root["sections"];
        if (!sections.isArray() || sections.size() == 0) {
            out.emplace_back("No test sections defined in test script");
            return;
        }
        std::vector<std::string> failedLines;
        for (Json::ArrayIndex k = 0; k < sections.size(); ++k) {
            const Json::Value& section = sections[k];
            out.emplace_back("");
            out.push_back("Section " + std::to_string(k + 1) + ": " + section["caption"].asString());
            std::string sectionTag = scriptTag, sectionNmea = scriptNmea, tagS;
            Inherit(section, "tag", sectionTag);
            Inherit(section, "nmea", sectionNmea);
            Inherit(section, "tag_s", tagS);
            const Json::Value& tests = section["tests"];
            if (!tests.isArray() || tests.size() == 0) {
                out.emplace_back("No tests defined in section");
                continue;
            }
            if (type != 1 && type != 2) continue;
            out.emplace_back(kHeader);
            for (Json::ArrayIndex n = 0; n < tests.size(); ++n) {
                const Json::Value& test = tests[n];
                std::string tag = sectionTag, nmea = sectionNmea;
                Inherit(test, "tag", tag);
                Inherit(test, "nmea", nmea);
                if (tag.empty() && !tagS.empty()) tag = "\\s:" + tagS + ",n:" + std::to_string(n + 1) + "*hh\\";
                if (tag.find("*hh") != std::string::npos) {
                    std::string filled;
                    if (FillTagBlockChecksums(tag, filled) && !filled.empty()) tag = filled;
                }
                if (!nmea.empty()) {
                    std::string filled;
                    if (FillSentenceChecksum(nmea, filled)) nmea = filled;
                }
                ReplaceAll(tag, "\\\"", "\"");
                ReplaceAll(nmea, "\\\"", "\"");
                const std::string data = tag + nmea;

                nmea_counters counts;
                nmea_message_out record;
                bool accepted = false;
                std::string action;
                std::vector<char> work(data.size() + nmea.size() + 2, 0);
                if (type == 1) {
                    std::copy(nmea.begin(), nmea.end(), work.begin());
                    accepted = ValidateNmeaSentence(work.data(), work.data(), record.info, counts);
                    if (!accepted) {
                        action = std::string("(Rejected, ") +
                                 nmea_manager::ReasonText(nmea_manager::ReasonOfCounters(counts)) + ")";
                    }
                } else {
                    std::copy(data.begin(), data.end(), work.begin());
                    accepted =
                        SplitTagLine(work.data(), work.data(), record.tag, counts, live_.OwnIdentifier(), false) &&
                        ValidateNmeaSentence(work.data(), work.data(), record.info, counts) &&
                        live_.MayForward(record, counts);
                    if (!accepted) {
                        const int32_t reason = nmea_manager::ReasonOfCounters(counts);
                        if (reason == 99 && record.tag.dest_is_other && !record.tag.dest_is_own) {
                            action = "(Rejected, other destination)";
                            accepted = true;
                        } else {
                            action = std::string("(Rejected, ") + nmea_manager::ReasonText(reason) + ")";
                        }
                    }
                }
                if (action.empty()) action = "(Accepted)";
                const bool wanted = test["wanted_result"].asBool();
                const bool pass = accepted == wanted;
                char line[512];
                std::snprintf(line, sizeof line, "%2d.%02d [%s] %-31s %30s %14s: %-80s", static_cast<int>(k + 1),
                              static_cast<int>(n + 1), pass ? "pass" : "FAIL", action.c_str(),
                              test["caption"].asString().c_str(), wanted ? "(valid data)" : "(invalid data)",
                              data.c_str());
                out.emplace_back(line);
                if (pass) {
                    ++passed_;
                } else {
                    ++failed_;
                    failedLines.emplace_back(line);
                }
            }
        }
        out.emplace_back("");
        out.emplace_back("Tests completed");
        out.push_back("Successful tests: " + std::to_string(passed_));
        out.push_back("Failed tests:     " + std::to_string(failed_));
        if (failed_ > 0) {
            out.emplace_back("");
            out.emplace_back("List of failed tests:");
            if (type == 1) out.emplace_back(kHeader);
            for (const std::string& l : failedLines) out.push_back(l);
        }
    } catch (const std::exception& e) {
        out.push_back("Exception while running test script: " + ExceptionClassName(e));
    }
}

}  // namespace translator
