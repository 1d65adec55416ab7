// One ISO 8211 file: the data descriptive record, then every data record
// with every subfield value of every field instance read, and each record
// encoded again. Reading must refuse what it cannot use, never crash.

#include <algorithm>
#include <string>

#include "fuzz/files/scratch_file.h"
#include "platform/iso8211/iso8211.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzzfiles::WriteScratch("record.000", data, size);
    iso8211::DDFModule module;
    if (!module.Open(path.string(), true)) return 0;
    for (int r = 0; r < 64; ++r) {
        iso8211::DDFRecord* record = module.ReadRecord();
        if (!record) break;
        for (int f = 0; f < record->GetFieldCount(); ++f) {
            const iso8211::DDFField* field = record->GetField(f);
            const iso8211::DDFFieldDefn* defn = field->GetFieldDefn();
            int sameTag = 0;  // which occurrence of its tag this field is
            for (int g = 0; g < f; ++g) sameTag += record->GetField(g)->GetFieldDefn() == defn ? 1 : 0;
            const int instances = std::min(field->GetRepeatCount(), 16);
            for (int i = 0; i < instances; ++i) {
                for (int s = 0; s < defn->GetSubfieldCount(); ++s) {
                    const iso8211::DDFSubfieldDefn* sub = defn->GetSubfield(s);
                    bool ok = false;
                    record->GetStringSubfield(defn->GetName(), sameTag, sub->GetName(), i, &ok);
                    record->GetIntSubfield(defn->GetName(), sameTag, sub->GetName(), i, &ok);
                    record->GetFloatSubfield(defn->GetName(), sameTag, sub->GetName(), i, &ok);
                    int maxBytes = 0;
                    const char* raw = field->GetSubfieldData(sub, &maxBytes, i);
                    if (raw) {
                        fuzzfiles::Require(maxBytes >= 0);
                        int consumed = 0;
                        sub->ExtractStringData(raw, maxBytes, &consumed, &ok);
                        fuzzfiles::Require(consumed >= 0 && consumed <= maxBytes);
                    }
                }
            }
        }
        std::string encoded;
        std::string error;
        record->Encode(encoded, &error);
    }
    module.Rewind();
    module.ReadRecord();
    return 0;
}
