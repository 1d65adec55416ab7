#pragma once

// The stand-in weather data centre: takes request documents of either
// dialect, answers status documents whose progress grows with every poll,
// and at the end a reply package with the forecast files cut to the
// requested area, period, step and parameters (or, for a "cm93v3" request,
// a weather database folder), and the subscription. Its state lives in a
// folder of its own, one sub-folder per request.

#include <filesystem>
#include <string>

namespace datacentre {

class DataCentre {
public:
    // pollsToComplete: status polls until a request reaches 100 percent.
    DataCentre(std::filesystem::path root, int pollsToComplete);

    // A request file (UTF-16 with mark, or 8-bit); false with a reason when
    // it is no request of ours. Gives the new request's ticket.
    bool Accept(const std::string& requestFile, std::string* ticket, std::string* reason);
    // The request's latest status file; each call is one poll. False for an
    // unknown ticket.
    bool Status(const std::string& ticket, std::string* statusFile);
    // The reply package; false (not ready) before the request is complete or
    // for an unknown ticket.
    bool Reply(const std::string& ticket, std::string* package, std::string* reason);
    void Close(const std::string& ticket);
    bool Known(const std::string& ticket) const;

    // The whole answer to a request file at once, as a reply file carried by hand.
    bool AnswerFile(const std::string& requestFile, std::string* package, std::string* reason);

    // Takes new request files from the send folder and answers into the
    // received folder: the status at every scan, the reply at the end.
    void ScanExchange(const std::filesystem::path& sendFolder, const std::filesystem::path& receivedFolder);

private:
    std::filesystem::path Folder(const std::string& ticket) const;
    int Polls(const std::string& ticket) const;
    void SetPolls(const std::string& ticket, int polls);

    std::filesystem::path root_;
    int pollsToComplete_;
};

}  // namespace datacentre
