#pragma once

// The certificate tab's logic: the installed S-63 certificates listed with
// their state, the details of one (its key beside its key text), and the
// trust, delete and install commands with the texts they tell the mariner.
// The window only shows what these return. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace s63loader {
class S63Manager;
}

namespace chartinstall {

struct CertificateItem {
    std::string text;
    size_t record = 0;
};

struct CertificateList {
    std::vector<CertificateItem> items;
    int selected = -1;  // the first needing attention, else the first
};

struct CertificateDetails {
    bool panelVisible = false;
    bool trustEnabled = false;
    bool deleteEnabled = false;
    std::string helpLine;  // empty: hidden
    std::string crtText;
    bool crtGood = true;
    std::string txtText;
    bool txtGood = true;
    std::string matchText;  // "MATCHES", "DIFFERENT!" or empty (hidden)
};

// Questions the commands ask (true = Yes / OK).
struct CertificateAsker {
    std::function<bool(const std::string&)> confirm;
    std::function<void(const std::string&)> notice;  // a message shown on the way
};

class CertificatePage {
public:
    explicit CertificatePage(s63loader::S63Manager* manager) : manager_(manager) {}

    CertificateList List() const;
    CertificateDetails Details(size_t record) const;
    // Each returns the closing message (empty: none).
    std::string Trust(size_t record);
    std::string Delete(size_t record, const CertificateAsker& ask);
    std::string Install(const std::string& chosenFile, const CertificateAsker& ask);

    std::string StoreFolder() const;
    // The IHO's page where the scheme administrator's public key is published.
    static constexpr const char* kIhoKeyAddress = "https://iho.int/en/s-63-data-protection-scheme";

private:
    s63loader::S63Manager* manager_;
};

}  // namespace chartinstall
