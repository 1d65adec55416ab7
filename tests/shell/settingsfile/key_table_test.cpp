// Walks every row of the key tables: what a present key gives, what an
// absent key gives, and what a save writes.

#include <cmath>
#include <set>

#include "settings_fixture.h"
#include "shell/settingsfile/key_table_text.h"
#include "shell/settingsfile/section_io.h"
#include "shell/settingsfile/value_text.h"

namespace settingsfile {
namespace {

// 2026-12-12 06:00:00
constexpr double kTestDate = 46368.25;

std::string TestText(const KeyRow& row) {
    switch (row.type) {
        case KeyType::Int: return "3";
        case KeyType::Bool: return "1";
        case KeyType::Float: return "2.5";
        case KeyType::DateTime: return "2026-12-12 06:00:00";
        case KeyType::String: return "abc";
        case KeyType::Flags: return "101";
        case KeyType::HexMask: return "0000000A";
    }
    return {};
}

// Puts the value that TestText stands for into the field.
void SetTestValue(const KeyRow& row, const FieldRef& f) {
    switch (row.type) {
        case KeyType::Int: f.setNumber(3 * row.scale + row.offset); break;
        case KeyType::Bool: f.setNumber(1); break;
        case KeyType::Float: f.setNumber(2.5 * row.scale + row.offset); break;
        case KeyType::DateTime: f.setNumber(kTestDate); break;
        case KeyType::String: f.setText("abc"); break;
        case KeyType::Flags:
            for (std::size_t i = 0; i < f.size(); ++i) f.setFlag(i, i == 0 || i == 2);
            break;
        case KeyType::HexMask:
            for (std::size_t i = 0; i < f.size(); ++i) f.setFlag(i, i == 1 || i == 3);
            break;
    }
}

::testing::AssertionResult HoldsTestValue(const KeyRow& row, const FieldRef& f) {
    switch (row.type) {
        case KeyType::Int:
        case KeyType::Float:
        case KeyType::Bool: {
            const double want = row.type == KeyType::Bool  ? 1.0
                                : row.type == KeyType::Int ? 3 * row.scale + row.offset
                                                           : 2.5 * row.scale + row.offset;
            if (std::fabs(f.number() - want) < 1e-6) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "holds " << f.number() << ", wanted " << want;
        }
        case KeyType::DateTime:
            if (std::fabs(f.number() - kTestDate) < 1e-9) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "holds " << f.number();
        case KeyType::String:
            if (f.text() == "abc") return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "holds '" << f.text() << "'";
        case KeyType::Flags:
        case KeyType::HexMask:
            for (std::size_t i = 0; i < f.size(); ++i) {
                const bool want = row.type == KeyType::Flags ? (i == 0 || i == 2) : (i == 1 || i == 3);
                if (f.flag(i) != want) return ::testing::AssertionFailure() << "flag " << i << " is " << f.flag(i);
            }
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure();
}

// Keys whose rules change the value on purpose, or whose default is another
// key's value; each has its own test.
const std::set<std::string> kRuleKeys = {
    "harbour_mode_max_speed", "boat_transducer", "draught_min",     "draught_max",    "safe_depth",
    "alarm_resare",           "alarm_caution",   "alarm_posdanger", "alarm_com_type", "sensor_iec_port_%d",
    "sensor_iec_sfi_%d",      "ecdis_id",        "ncs_ecdis_id",    "tc_ap_authorisation",
};

template <typename Fn>
void ForEachKey(Fn fn) {
    for (const SectionTable& section : MainSettingsSections())
        for (const KeyRow& row : section.rows)
            for (int n : {1, row.count > 1 ? row.count : 1}) fn(section, row, n);
}

class KeyTableTest : public SettingsFixture {};

TEST_F(KeyTableTest, EveryReadableKeyPresentInTheFileOverridesItsField) {
    values.chartReport.windowExists = true;
    std::string text;
    const char* current = "";
    ForEachKey([&](const SectionTable& s, const KeyRow& row, int n) {
        if (!(row.access & kRead)) return;
        if (std::string(s.name) != current) {
            text += std::string("[") + s.name + "]\n";
            current = s.name;
        }
        text += KeyName(row, n) + "=" + TestText(row) + "\n";
    });
    WriteIni(text);

    const SettingsReadResult r = Start();
    EXPECT_FALSE(r.hasErrors()) << r.describe();

    SettingsTargets t = targets();
    int checked = 0;
    ForEachKey([&](const SectionTable& s, const KeyRow& row, int n) {
        if (!(row.access & kRead) || !row.field || kRuleKeys.count(row.key)) return;
        EXPECT_TRUE(HoldsTestValue(row, row.field(t, n))) << "[" << s.name << "] " << KeyName(row, n);
        ++checked;
    });
    EXPECT_GT(checked, 200);
}

TEST_F(KeyTableTest, AbsentKeysKeepTheFieldOrResetToTheirFixedDefault) {
    values.chartReport.windowExists = true;
    SettingsTargets t = targets();
    ForEachKey([&](const SectionTable&, const KeyRow& row, int n) {
        if (row.field) SetTestValue(row, row.field(t, n));
    });

    Start();  // no file at all

    ForEachKey([&](const SectionTable& s, const KeyRow& row, int n) {
        if (!(row.access & kRead) || !row.field || kRuleKeys.count(row.key) || row.def == DefaultRule::Computed) return;
        const FieldRef f = row.field(t, n);
        const std::string where = std::string("[") + s.name + "] " + KeyName(row, n);
        if (row.def == DefaultRule::Field) {
            EXPECT_TRUE(HoldsTestValue(row, f)) << where << " should keep the block's value";
        } else if (row.type == KeyType::String) {
            EXPECT_EQ(f.text(), row.fixedText) << where;
        } else if (row.type == KeyType::HexMask) {
            for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f.flag(i), i < 28) << where << " flag " << i;
        } else {
            EXPECT_NEAR(f.number(), row.fixedNumber * row.scale + row.offset, 1e-6) << where;
        }
    });
}

TEST_F(KeyTableTest, SaveWritesEveryWritableKeyInTheFileForm) {
    values.chartReport.windowExists = true;
    block->mmsi = 211000000;
    SettingsTargets t = targets();
    ForEachKey([&](const SectionTable&, const KeyRow& row, int n) {
        if (row.field && !row.writeFrom) SetTestValue(row, row.field(t, n));
    });
    ASSERT_TRUE(Save());

    int checked = 0;
    ForEachKey([&](const SectionTable& s, const KeyRow& row, int n) {
        if (!(row.access & kWrite) || !row.field || row.writeFrom) return;
        std::string want = TestText(row);
        if (row.type == KeyType::Flags) want.resize(row.field(t, n).size(), '0');
        EXPECT_EQ(IniValue(s.name, KeyName(row, n)), want) << "[" << s.name << "] " << KeyName(row, n);
        ++checked;
    });
    EXPECT_GT(checked, 100);
    // Keys the program only reads are never written.
    EXPECT_EQ(IniValue("ShipData", "mmsi"), "<missing>");
    EXPECT_EQ(IniValue("Setup", "tc_ap_type"), "<missing>");
    EXPECT_FALSE(win::IniFile(iniPath()).SectionExists("NmeaPort"));
    EXPECT_EQ(IniValue("Info", "Kestra"), "Ver. 4.8.3.5 S.2");
}

TEST_F(KeyTableTest, StartSaveStartKeepsEveryReadWriteValue) {
    values.chartReport.windowExists = true;
    SettingsTargets t = targets();
    ForEachKey([&](const SectionTable&, const KeyRow& row, int n) {
        if (row.field && row.access == kReadWrite) SetTestValue(row, row.field(t, n));
    });
    block->alarmResare = block->alarmCaution = block->alarmPosdanger = 0;
    ASSERT_TRUE(Save());

    // The next run starts from a zero block and fresh values: all comes from the file.
    *block = shell::SettingsRecord{};
    values = SettingsFileValues{};
    values.chartReport.windowExists = true;
    const SettingsReadResult r = Start();
    EXPECT_FALSE(r.hasErrors()) << r.describe();
    ForEachKey([&](const SectionTable& s, const KeyRow& row, int n) {
        if (!row.field || row.access != kReadWrite || kRuleKeys.count(row.key) || row.writeFrom) return;
        EXPECT_TRUE(HoldsTestValue(row, row.field(t, n))) << "[" << s.name << "] " << KeyName(row, n);
    });
}

TEST(KeyTableText, ListsEachKeyWithItsDefaultAndLimits) {
    const std::string text = DescribeKeyTables(MainSettingsSections());
    for (const char* line : {
             "[NmeaPort] sensor_port_1..30  int  R  default current  accepted 0..19  +rule\n",
             "[NmeaPort] sensor_iec_sfi_1..30  string  R  default \"\"  length 6..6\n",
             "[ShipData] ais_active  int  RW  default 8  accepted 0..8  +rule\n",
             "[MenuSetup] nt_sel_area  hex flags  RW  default \"0FFFFFFF\"\n",
             "[MenuSetup] ag_world  bool  W\n",
             "[Setup] wp_spd_std  int  RW  default current  limit 5..500\n",
             "[Setup] off_course_alarm_limit  int  R  default 900  stored x0.1\n",
             "[Options] serial_PODN_port  int  RW  default 0  stored x1 + -1  accepted 0..16  +rule\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const std::string monitor = DescribeKeyTables(MonitorFileSections());
    EXPECT_NE(monitor.find("[Sound] MinValue  int  R  default 10000\n"), std::string::npos) << monitor;
}

}  // namespace
}  // namespace settingsfile
