#pragma once

// The mariner's weather alarm conditions: alternatives (sets) of
// conjunctions (terms) such as "Wind Speed above 20 kn AND Total Waves
// Height above 4 m", their three text forms (display, settings file and the
// alarm expression the weather components evaluate), the section
// [Alarm Conditions] of Weather.ini, the check of the sets against the
// parameters of the loaded forecast, and the units the limits are given in.
//
// Threads: main thread only. A forecast load hands its parameter classes
// over on the main thread (SetAvailableClasses), so the editor and the load
// never change the sets at the same time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace weather {

using HRESULT = int32_t;

struct TWAttribute {
    int32_t paramClass = 0;
    int32_t metric = 0;
    std::string name;
};

class TWAlarmCondition;

class TWAlarmTerm {
public:
    explicit TWAlarmTerm(TWAlarmCondition* owner = nullptr) : owner(owner) {}

    std::string GetText() const;
    std::string GetAlarmExpression() const;
    std::string GetIniText() const;
    bool ParseIniText(const std::string& text);
    bool CheckAvailable();

    TWAlarmCondition* owner = nullptr;
    TWAttribute attribute;
    int32_t comparison = 1;
    double value = 0.0;
    int32_t units = 0;
    bool available = false;
};

class TWAlarmSet {
public:
    explicit TWAlarmSet(TWAlarmCondition* owner = nullptr) : owner(owner) {}

    std::string GetText() const;
    std::string GetAlarmExpression() const;
    std::string GetIniText() const;
    bool ParseIniText(const std::string& text);
    bool Validate();

    TWAlarmCondition* owner = nullptr;
    std::vector<TWAlarmTerm> terms;
    bool enabled = false;
    bool valid = false;
};

class TWAlarmCondition {
public:
    // Reads and writes the [Alarm Conditions] of this file.
    explicit TWAlarmCondition(std::filesystem::path settingsFile = {});
    TWAlarmCondition(const TWAlarmCondition&) = delete;
    TWAlarmCondition& operator=(const TWAlarmCondition&) = delete;

    HRESULT Load();
    HRESULT Save();
    std::string GetAlarmExpression() const;
    bool ValidateAllSets();
    bool TakeSetsSwitchedOff();
    // The loaded forecast's parameter classes in its order (empty: none
    // loaded): rebuilds availableAttributes.
    void SetAvailableClasses(const std::vector<int32_t>& classes);

    static HRESULT GetUnitChoices(const TWAttribute* attribute, std::vector<std::string>* names,
                                  std::vector<int32_t>* codes);
    static std::string GetUnitName(int32_t units, bool shortName);
    static HRESULT ConvertUnits(int32_t from, double value, int32_t to, double* result, int32_t comparison);
    static double BeaufortToSpeed(int32_t force, bool upper);
    static double SpeedToBeaufort(double speed);
    // The row of the parameter table with this class and metric, or null.
    const TWAttribute* FindAttribute(int32_t paramClass, int32_t metric) const;

    std::vector<TWAlarmSet> sets;
    std::vector<TWAttribute> attributes;
    std::vector<TWAttribute> availableAttributes;
    bool setsSwitchedOff = false;
    std::filesystem::path settingsFile;
    // Where skipped settings lines are reported; empty: the system log.
    std::function<void(const std::string&)> log;

    void Log(const std::string& text) const;
};

// The comparison's word in the display text and operator in the expression.
std::string ComparisonWord(int32_t comparison);
std::string ComparisonOperator(int32_t comparison);
// A number as "0.###": rounded to three decimals, no trailing zeros, a point.
std::string FormatLimit(double value);

}  // namespace weather
