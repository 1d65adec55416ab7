#pragma once

// An ISO/IEC 8211 file: its data descriptive record (leader, directory and
// field definitions) and its data records, read one after the other or
// written one after the other.
//
// Reading trusts nothing in the file: every length, position and count is
// checked against the record and the file before use. A damaged or
// truncated file ends with a null record and an error text, never a crash.
// A module and its records are used by one thread at a time.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iso8211/ddf_field_defn.h"
#include "platform/iso8211/ddf_record.h"

namespace iso8211 {

class DDFModule {
public:
    DDFModule() = default;
    ~DDFModule();
    DDFModule(const DDFModule&) = delete;
    DDFModule& operator=(const DDFModule&) = delete;

    // ---- Reading ---------------------------------------------------------

    // Opens a file and reads its data descriptive record. False when the
    // file cannot be read or is no ISO 8211 file; unless failQuietly the
    // reason is also written to the system log, as is every damaged record
    // met later on a file opened so.
    bool Open(const std::string& path, bool failQuietly = false);
    // The same on a file already in memory, which must stay there while the
    // module is open; `name` stands for the file in error texts.
    bool OpenBytes(const char* data, size_t size, const std::string& name, bool failQuietly = false);

    // The next data record, owned by the module and valid until the next
    // call; null at the end of the file or on a damaged record (then
    // HasError() is true and GetLastError() tells why).
    DDFRecord* ReadRecord();

    // Back to the first data record.
    bool Rewind();

    // ---- Writing ---------------------------------------------------------

    // Sets the leader values of a new file.
    void Initialize(char interchangeLevel = '3', char leaderIden = 'L', char codeExtensionIndicator = 'E',
                    char versionNumber = '1', char appIndicator = ' ', std::string_view extendedCharSet = " ! ",
                    int sizeFieldLength = 3, int sizeFieldPos = 4, int sizeFieldTag = 4);

    // Adds a field definition (before Create); returns it, or null when its
    // tag is already defined.
    DDFFieldDefn* AddField(std::unique_ptr<DDFFieldDefn> defn);

    // Creates the file and writes the data descriptive record.
    bool Create(const std::string& path);

    // Appends a data record (used by DDFRecord::Write).
    bool WriteRecord(const DDFRecord& record);

    // ---- Both ------------------------------------------------------------

    // Closes the file; false when written data could not be flushed.
    bool Close();

    int GetFieldCount() const { return static_cast<int>(fieldDefns_.size()); }
    const DDFFieldDefn* GetField(int i) const;
    const DDFFieldDefn* FindFieldDefn(std::string_view tag) const;

    char GetInterchangeLevel() const { return interchangeLevel_; }
    char GetLeaderIden() const { return leaderIden_; }
    char GetCodeExtensionIndicator() const { return codeExtension_; }
    char GetVersionNumber() const { return version_; }
    char GetAppIndicator() const { return appIndicator_; }
    const std::string& GetExtendedCharSet() const { return extendedCharSet_; }
    int GetFieldControlLength() const { return fieldControlLength_; }
    int GetSizeFieldLength() const { return sizeFieldLength_; }
    int GetSizeFieldPos() const { return sizeFieldPos_; }
    int GetSizeFieldTag() const { return sizeFieldTag_; }

    bool HasError() const { return !error_.empty(); }
    const std::string& GetLastError() const { return error_; }

private:
    bool fail(const std::string& why, bool quiet = false);
    // Closes what was open and forgets its state, for a file called `name`.
    void startOver(const std::string& name);
    bool openRead(bool failQuietly);
    bool readBytes(long long offset, size_t count, std::string& out);
    bool parseDDR(const std::string& ddr);

    std::FILE* file_ = nullptr;
    std::string cache_;  // read-ahead window of the file from cacheStart_
    std::string recordBuffer_;
    long long cacheStart_ = 0;
    bool writing_ = false;
    bool quiet_ = false;
    bool readFailed_ = false;
    std::string path_;
    long long fileSize_ = 0;
    long long firstRecordOffset_ = 0;
    long long nextOffset_ = 0;

    char interchangeLevel_ = '3';
    char leaderIden_ = 'L';
    char codeExtension_ = 'E';
    char version_ = '1';
    char appIndicator_ = ' ';
    std::string extendedCharSet_ = " ! ";
    int fieldControlLength_ = 9;
    int sizeFieldLength_ = 3;
    int sizeFieldPos_ = 4;
    int sizeFieldTag_ = 4;

    std::vector<std::unique_ptr<DDFFieldDefn>> fieldDefns_;
    std::unique_ptr<DDFRecord> current_;
    std::string error_;
};

}  // namespace iso8211
