// Saving one object whole: the journal of what the store held of it before,
// kept until the object, points and info files have all committed.

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win/file_replace.h"
#include "userobjects/object_store.h"

namespace userobjects {

namespace {

constexpr char kMagic[] = "PELVO3 OBJECT SAVE 2\n";
constexpr char kEnd[] = "END\n";
constexpr int kJournalFiles[] = {kObjectFile, kPointFile, kInfoFile};

struct SavedRecord {
    int file = 0;
    std::string bytes;
};

template <typename T>
void Put(std::string* out, T value) {
    out->append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Take(const std::string& in, std::size_t* at, T* value) {
    if (in.size() - *at < sizeof *value) return false;
    std::memcpy(value, in.data() + *at, sizeof *value);
    *at += sizeof *value;
    return true;
}

std::string Encode(const std::vector<int32_t>& ids, const std::vector<SavedRecord>& records) {
    std::string out = kMagic;
    Put(&out, static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids) Put(&out, id);
    Put(&out, static_cast<uint32_t>(records.size()));
    for (const SavedRecord& r : records) {
        Put(&out, static_cast<int32_t>(r.file));
        Put(&out, static_cast<uint32_t>(r.bytes.size()));
        out += r.bytes;
    }
    out += kEnd;
    return out;
}

bool Decode(const std::string& in, std::vector<int32_t>* ids, std::vector<SavedRecord>* records) {
    const std::size_t magic = sizeof kMagic - 1, end = sizeof kEnd - 1;
    if (in.size() < magic + end || in.compare(0, magic, kMagic) != 0 || in.compare(in.size() - end, end, kEnd) != 0)
        return false;
    const std::string body = in.substr(0, in.size() - end);
    std::size_t at = magic;
    uint32_t count = 0;
    if (!Take(body, &at, &count) || count > (body.size() - at) / sizeof(int32_t)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (!Take(body, &at, &id)) return false;
        ids->push_back(id);
    }
    if (!Take(body, &at, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t file = 0;
        uint32_t length = 0;
        if (!Take(body, &at, &file) || !Take(body, &at, &length) || body.size() - at < length) return false;
        if (file != kObjectFile && file != kPointFile && file != kInfoFile) return false;
        records->push_back({file, body.substr(at, length)});
        at += length;
    }
    return at == body.size();
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path TDbObj::SaveJournalPath() const { return settings_.programFolder / "Data_A" / "objsave.jnl"; }

void TDbObj::RemoveObjectRecords(int32_t id) {
    ObjectRecord r;
    while (engine_.Equal(kObjectIdIndex, IdKey(id), &r, sizeof r) == isam::kOk)
        if (engine_.Delete(kObjectFile) != isam::kOk) break;
    std::vector<int32_t> linked;
    ForEachObject(kRouteLinked, [&](const ObjectRecord& rec) {
        if (rec.time == id) linked.push_back(rec.id);
        return true;
    });
    for (int32_t l : linked)
        if (ReadObject(kRouteLinked, l, &r) == isam::kOk) engine_.Delete(kObjectFile);
    DeletePoints(id);
    std::array<char, sizeof(InfoHead) + kInfoTextMax + 1> buffer{};
    InfoHead head;
    while (engine_.GreaterOrEqual(kInfoIndex, PointKey(id, INT16_MIN), buffer.data(), buffer.size()) == isam::kOk) {
        std::memcpy(&head, buffer.data(), sizeof head);
        if (head.objectId != id || engine_.Delete(kInfoFile) != isam::kOk) break;
    }
}

bool TDbObj::BeginObjectSave(const std::vector<int32_t>& ids) {
    if (saveOpen_ || !open_) return false;
    std::error_code ec;
    // A journal left by a save whose undoing failed goes first, never overwritten.
    const bool pending = std::filesystem::exists(SaveJournalPath(), ec) && !RestoreSaveJournal();
    std::vector<SavedRecord> records;
    for (int32_t id : ids) {
        ObjectRecord r;
        if (ReadObjectById(id, &r) == isam::kOk)
            records.push_back({kObjectFile, std::string(reinterpret_cast<const char*>(&r), sizeof r)});
        ForEachObject(kRouteLinked, [&](const ObjectRecord& rec) {
            if (rec.time == id)
                records.push_back({kObjectFile, std::string(reinterpret_cast<const char*>(&rec), sizeof rec)});
            return true;
        });
        for (const auto& [file, index] : {std::pair{kPointFile, kPointIndex}, std::pair{kInfoFile, kInfoIndex}}) {
            engine_.ReadBatch(index, PointKey(id, INT16_MIN), sizeof(int32_t), INT32_MAX,
                              [&, file = file](const char* record, std::size_t length) {
                                  records.push_back({file, std::string(record, length)});
                              });
        }
    }
    saveJournalError_ = isam::kOk;
    if (pending) {
        saveJournalError_ = isam::kIoError;
    } else if (!win::ReplaceFileContents(SaveJournalPath(), Encode(ids, records))) {
        saveJournalError_ = errno == ENOSPC || errno == EDQUOT ? isam::kDiskFull : isam::kIoError;
    }
    // Each file's writes in one transaction; without a journal they are
    // dropped at the end, since a crash between the commits could not be undone.
    for (int file : kJournalFiles) engine_.BeginBatch(file);
    saveOpen_ = true;
    return saveJournalError_ == isam::kOk;
}

int TDbObj::EndObjectSave(bool commit) {
    if (!saveOpen_) return isam::kOk;
    saveOpen_ = false;
    int rc = isam::kOk;
    if (!commit || saveJournalError_ != isam::kOk) {
        // Nothing has committed: dropping the writes leaves the objects as
        // they were. Without a journal nothing is committed either.
        for (int file : kJournalFiles) engine_.RollbackBatch(file);
        pointCache_.clear();
        cachedPoints_ = 0;
        ++pointWrites_;
        if (saveJournalError_ != isam::kOk) {
            syslog(LOG_ERR, "pelvo3 user objects: no save journal could be written (error %d): nothing saved",
                   saveJournalError_);
            return commit ? saveJournalError_ : rc;
        }
        std::error_code ec;
        std::filesystem::remove(SaveJournalPath(), ec);
        return rc;
    }
    for (int file : {kInfoFile, kPointFile, kObjectFile}) {
        if (rc != isam::kOk) {
            engine_.RollbackBatch(file);
            continue;
        }
        rc = engine_.CommitBatch(file);
    }
    std::error_code ec;
    if (rc == isam::kOk) {
        std::filesystem::remove(SaveJournalPath(), ec);
        SyncFolder(SaveJournalPath().parent_path());
        diskFullReported_ = false;  // a save went to disk: the next full disk is told again
        return rc;
    }
    // Some files may have committed: the object goes back to what it was.
    if (std::filesystem::exists(SaveJournalPath(), ec)) RestoreSaveJournal();
    return rc;
}

bool TDbObj::RestoreSaveJournal() {
    std::string bytes;
    if (!win::ReadFileBytes(SaveJournalPath(), &bytes)) return false;
    std::vector<int32_t> ids;
    std::vector<SavedRecord> records;
    std::error_code ec;
    if (!Decode(bytes, &ids, &records)) {
        // Only a finished journal is ever in place: this one is no journal of ours.
        syslog(LOG_ERR, "pelvo3 user objects: unreadable save journal %s removed", SaveJournalPath().c_str());
        std::filesystem::remove(SaveJournalPath(), ec);
        return true;
    }
    pointCache_.clear();
    cachedPoints_ = 0;
    ++pointWrites_;
    for (int file : kJournalFiles) engine_.BeginBatch(file);
    for (int32_t id : ids) RemoveObjectRecords(id);
    int rc = isam::kOk;
    for (const SavedRecord& r : records) {
        rc = engine_.Add(r.file, r.bytes.data(), r.bytes.size());
        if (rc != isam::kOk) break;
    }
    for (int file : {kInfoFile, kPointFile, kObjectFile}) {
        if (rc != isam::kOk) {
            engine_.RollbackBatch(file);
            continue;
        }
        rc = engine_.CommitBatch(file);
    }
    if (rc != isam::kOk) {
        syslog(LOG_ERR, "pelvo3 user objects: an unfinished save could not be undone yet (error %d)", rc);
        return false;
    }
    syslog(LOG_WARNING, "pelvo3 user objects: an unfinished save of object %d was undone", ids.empty() ? 0 : ids[0]);
    std::filesystem::remove(SaveJournalPath(), ec);
    SyncFolder(SaveJournalPath().parent_path());
    return true;
}

ObjectSave::ObjectSave(TDbObj& store, std::vector<int32_t> ids) : store_(store), open_(!store.saveOpen_ && store.open_) {
    ids.erase(std::remove(ids.begin(), ids.end(), 0), ids.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (open_) store_.BeginObjectSave(ids);
}

ObjectSave::~ObjectSave() { Commit(); }

int ObjectSave::Commit() {
    if (!open_) return isam::kOk;
    open_ = false;
    return store_.EndObjectSave(true);
}

void ObjectSave::Undo() {
    if (!open_) return;
    open_ = false;
    store_.EndObjectSave(false);
}

}  // namespace userobjects
