#include "chartinstall/certificate_page.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "S63Loader/s63_manager.h"
#include "S63Loader/status_texts.h"
#include "chartinstall/report_text.h"

namespace chartinstall {

namespace fs = std::filesystem;
using s63loader::S63_PublicKey;
using s63loader::S63StatusText;

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The scheme administrator's own texts for the certificate failures.
int32_t IhoCode(const std::string& name, int32_t code) {
    if (name != "IHO") return code;
    switch (code) {
        case -23: return -25;
        case -22: return -51;
        case -21: return -24;
        case -47: return -48;
        default: return code;
    }
}

std::string CrcText(const std::string& path, int32_t* result) {
    uint32_t running = 0;
    *result = s63loader::CalcFileCrc32(&running, path);
    return *result == 0 ? s63loader::Crc32ToText(running) : std::string();
}

// Writes the whole text, no line end; false when it could not.
bool WriteMarker(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

std::string CertificatePage::StoreFolder() const { return manager_ ? manager_->SystemFolder() + "/CERT/" : ""; }

CertificateList CertificatePage::List() const {
    CertificateList list;
    if (!manager_) return list;
    const std::vector<S63_PublicKey> records = manager_->Certificates();
    for (size_t i = 0; i < records.size(); ++i) {
        const S63_PublicKey& r = records[i];
        if (r.name.empty()) continue;
        std::string suffix;
        if (!r.valid || !r.keyTextMatches)
            suffix = " (errors)";
        else if (!r.trusted)
            suffix = " (not yet trusted)";
        if (!suffix.empty() && list.selected < 0) list.selected = static_cast<int>(list.items.size());
        list.items.push_back({r.name + suffix, i});
    }
    if (list.selected < 0 && !list.items.empty()) list.selected = 0;
    return list;
}

CertificateDetails CertificatePage::Details(size_t record) const {
    CertificateDetails d;
    if (!manager_) return d;
    const std::vector<S63_PublicKey> records = manager_->Certificates();
    if (record >= records.size()) return d;
    const S63_PublicKey& r = records[record];
    const std::string name = r.name;
    const fs::path crt = fs::path(StoreFolder()) / (name + ".CRT");
    const fs::path txt = fs::path(StoreFolder()) / (name + ".TXT");
    d.deleteEnabled = name != "IHO";
    if (r.valid && r.keyTextMatches && !r.trusted) {
        d.trustEnabled = true;
        d.helpLine = name == "IHO" ? std::string("  Compare with SA Public key from ") + kIhoKeyAddress +
                                         " to independently confirm IHO certificate authenticity"
                                   : "  Contact the certificate supplier to independently confirm certificate "
                                     "authenticity";
    }
    S63_PublicKey fromCrt, fromTxt;
    const int32_t crtResult = fromCrt.ReadCertificate(crt.string());
    std::vector<std::string> lines;
    if (crtResult == 0 && fromCrt.WriteKeyText(&lines) >= 0) {
        d.crtText = Join(lines);
    } else {
        d.crtText = FillText("<<%s: %s>>", crt.filename().string(), S63StatusText(IhoCode(name, crtResult == 0 ? -22 : crtResult)));
        d.crtGood = false;
    }
    const int32_t txtResult = fromTxt.ReadKeyText(txt.string(), 0);
    if (txtResult == 0) {
        d.txtText = ReadWhole(txt);
    } else if (fs::exists(txt)) {
        d.txtText = FillText("<<%s: %s>>", txt.filename().string(), S63StatusText(IhoCode(name, txtResult)));
        d.txtGood = false;
    } else {
        d.txtText = FillText("<<%s has not been installed>>", txt.filename().string());
    }
    if (d.crtGood && txtResult == 0) {
        if (fromCrt.SameNumbers(fromTxt)) {
            d.matchText = "MATCHES";
        } else {
            d.matchText = "DIFFERENT!";
            d.crtGood = d.txtGood = false;
        }
    }
    d.panelVisible = true;
    return d;
}

std::string CertificatePage::Trust(size_t record) {
    if (!manager_) return {};
    const std::vector<S63_PublicKey> records = manager_->Certificates();
    if (record >= records.size()) return {};
    const std::string name = records[record].name;
    try {
        int32_t r = 0;
        const std::string crc = CrcText(StoreFolder() + name + ".CRT", &r);
        if (r != 0) return FillText("An error occurred while setting certificate trusted:\n\n%s", S63StatusText(r));
        // A marker that could not be written is reported: the certificate
        // would otherwise look trusted until the next start.
        if (!WriteMarker(StoreFolder() + name + ".TRUSTED", crc))
            return FillText("An error occurred while setting certificate trusted:\n\n%s", S63StatusText(-12));
        r = manager_->LoadCertificate(name);
        if (r < 0) return FillText("An error occurred while setting certificate trusted:\n\n%s", S63StatusText(r));
        return FillText("Certificate '%s' has successfully been marked as trusted.\nIt will now be used in S-63 chart "
                        "loading.",
                        name);
    } catch (const std::exception& e) {
        return FillText("An exception occurred while setting certificate trusted:\n\n%s", e.what());
    }
}

std::string CertificatePage::Delete(size_t record, const CertificateAsker& ask) {
    if (!manager_) return "An unspecified error occurred while deleting the certificate";
    std::vector<S63_PublicKey> records = manager_->Certificates();
    if (record >= records.size()) return "An unspecified error occurred while deleting the certificate";
    const std::string name = records[record].name;
    if (name == "IHO") return "Error: IHO certificate cannot be deleted, only replaced!";
    try {
        if (!ask.confirm || !ask.confirm(FillText("WARNING: This will permanently delete the certificate '%s'!\nDo you "
                                                  "wish to continue?",
                                                  name)))
            return {};
        std::string errors;
        for (const char* ext : {".CRT", ".TXT", ".TRUSTED", ".LOADED"}) {
            const fs::path file = fs::path(StoreFolder()) / (name + ext);
            std::error_code ec;
            if (!fs::exists(file, ec)) continue;
            if (!fs::remove(file, ec) || ec) errors += FillText("Failed to delete '%s'!\n", file.filename().string());
        }
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const S63_PublicKey& k) { return k.name == name; });
        if (it != records.end()) records.erase(it);
        manager_->SetCertificates(records);
        if (!errors.empty())
            return FillText("Errors occurred while attempting to delete the certificate '%s':\n\n%s", name, errors);
        return FillText("The certificate '%s' has successfully been deleted.", name);
    } catch (const std::exception& e) {
        return FillText("An exception occurred while deleting the certificate:\n\n%s", e.what());
    }
}

std::string CertificatePage::Install(const std::string& chosenFile, const CertificateAsker& ask) {
    if (!manager_) return "An unspecified error occurred while preparing to load certificate";
    try {
        const fs::path chosen(chosenFile);
        std::error_code ec;
        if (chosenFile.empty() || !fs::is_regular_file(chosen, ec)) return "The specified certificate file does not exist.";
        std::string name = Upper(chosen.filename().string());
        for (size_t at = name.find(".CRT"); at != std::string::npos; at = name.find(".CRT")) name.erase(at, 4);
        const fs::path source = chosen.parent_path();
        const fs::path store = fs::path(StoreFolder());
        if (fs::weakly_canonical(source, ec) == fs::weakly_canonical(store, ec))
            return "You cannot install certificates from this directory.";
        S63_PublicKey key;
        if (const int32_t r = key.ReadCertificate(chosen.string()); r != 0)
            return FillText("The file is not a valid S-63 certificate (%s)", S63StatusText(r));

        // The key text that belongs to it: by name first, then any in the folder.
        std::vector<fs::path> candidates;
        std::vector<fs::path> texts, pubs;
        for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string upper = Upper(it->path().filename().string());
            if (upper == name + ".TXT" || upper == name + ".PUB") continue;
            if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".TXT") == 0) texts.push_back(it->path());
            if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".PUB") == 0) pubs.push_back(it->path());
        }
        std::sort(texts.begin(), texts.end());
        std::sort(pubs.begin(), pubs.end());
        for (const char* ext : {".TXT", ".PUB"})
            for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
                if (Upper(it->path().filename().string()) == name + ext) candidates.push_back(it->path());
        candidates.insert(candidates.end(), texts.begin(), texts.end());
        candidates.insert(candidates.end(), pubs.begin(), pubs.end());
        fs::path keyText;
        for (const fs::path& candidate : candidates) {
            S63_PublicKey text;
            if (text.ReadKeyText(candidate.string(), 0) == 0 && text.SameNumbers(key)) {
                keyText = candidate;
                break;
            }
        }

        if (name.find("IHO") == std::string::npos && ask.notice)
            ask.notice("SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator.");
        for (const S63_PublicKey& r : manager_->Certificates()) {
            if (r.name != name) continue;
            if (r.IsComplete() && ask.confirm &&
                !ask.confirm(FillText("The certificate will replace the currently installed '%s' certificate.\nPress "
                                      "'Ok' to continue, or 'Cancel' to abort.",
                                      name)))
                return {};
            break;
        }

        const std::string upperFile = Upper(chosen.filename().string());
        const fs::path target = store / upperFile;
        fs::create_directories(store, ec);
        fs::copy_file(chosen, target, fs::copy_options::overwrite_existing, ec);
        if (ec) return FillText("An error occurred while copying '%s'.\nThe certificate has not been loaded.", chosenFile);
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
        if (!keyText.empty()) {
            fs::copy_file(keyText, store / (name + ".TXT"), fs::copy_options::overwrite_existing, ec);
            if (ec)
                return FillText("An error occurred while copying '%s'.\nThe certificate has not been loaded.",
                                keyText.string());
        }
        if (fs::exists(store / (name + ".TXT"), ec))
            fs::permissions(store / (name + ".TXT"), fs::perms::owner_write, fs::perm_options::add, ec);
        std::string stem = upperFile;
        const size_t crtAt = stem.rfind(".CRT");
        if (crtAt != std::string::npos) stem.erase(crtAt);
        fs::remove(store / (stem + ".TRUSTED"), ec);
        int32_t r = 0;
        const std::string crc = CrcText(target.string(), &r);
        if (r != 0)
            return FillText("Error while accessing the certificate: %s.\nThe certificate has not been loaded.",
                            S63StatusText(r));
        if (!WriteMarker(store / (stem + ".LOADED"), crc))
            return FillText("Error while accessing the certificate: %s.\nThe certificate has not been loaded.",
                            S63StatusText(-12));
        r = manager_->LoadCertificate(name);
        if (r >= 0 || r == -42 || r == -43)
            return FillText("The certificate '%s' has been loaded successfully!\nPress 'Trust Selected' to mark the "
                            "certificate as trusted\nto complete the certificate installation.",
                            name);
        return FillText("Problems with the loaded certificate:\n%s", S63StatusText(r));
    } catch (const std::exception& e) {
        return FillText("An exception occurred while loading a certificate:\n\n%s", e.what());
    }
}

}  // namespace chartinstall
