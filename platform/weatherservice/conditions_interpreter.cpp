#include "platform/weatherservice/conditions_interpreter.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cmath>

namespace weatherservice {

namespace {

bool ParseOp(const QByteArray& text, ConditionsInterpreter::Term::Op* op) {
    using Op = ConditionsInterpreter::Term::Op;
    if (text == ">") *op = Op::Above;
    else if (text == "<") *op = Op::Below;
    else if (text == ">=") *op = Op::AboveEqual;
    else if (text == "<=") *op = Op::BelowEqual;
    else if (text == "=") *op = Op::Equal;
    else if (text == "!=") *op = Op::NotEqual;
    else return false;
    return true;
}

bool Holds(const ConditionsInterpreter::Term& t, double v) {
    using Op = ConditionsInterpreter::Term::Op;
    switch (t.op) {
        case Op::Above: return v > t.limit;
        case Op::Below: return v < t.limit;
        case Op::AboveEqual: return v >= t.limit;
        case Op::BelowEqual: return v <= t.limit;
        case Op::Equal: return std::fabs(v - t.limit) < 1e-9;
        case Op::NotEqual: return std::fabs(v - t.limit) >= 1e-9;
    }
    return false;
}

}  // namespace

HRESULT ConditionsInterpreter::SetConditions(const std::string& expression) {
    std::vector<Set> sets;
    const QByteArray text = QByteArray::fromStdString(expression).trimmed();
    if (!text.isEmpty()) {
        for (const QByteArray& setText : text.split('|')) {
            Set set;
            for (const QByteArray& termText : setText.split('&')) {
                const QList<QByteArray> f = termText.trimmed().split(',');
                if (f.size() != 4) return E_INVALIDARG;
                Term t;
                bool ok1 = false, ok2 = false, ok3 = false;
                t.paramClass = f[0].toInt(&ok1);
                t.metric = f[1].toInt(&ok2);
                t.limit = f[3].toDouble(&ok3);
                if (!ok1 || !ok2 || !ok3 || !std::isfinite(t.limit) || !ParseOp(f[2], &t.op)) return E_INVALIDARG;
                set.push_back(t);
            }
            sets.push_back(std::move(set));
        }
    }
    sets_ = std::move(sets);
    return S_OK;
}

void ConditionsInterpreter::ResetEvaluation() {
    for (Set& s : sets_)
        for (Term& t : s) t.holds = false;
}

HRESULT ConditionsInterpreter::Evaluate(int32_t paramClass, int32_t metric, double value, int32_t* state) {
    if (!state) return E_POINTER;
    for (Set& s : sets_)
        for (Term& t : s)
            if (t.paramClass == paramClass && t.metric == metric) t.holds = std::isfinite(value) && Holds(t, value);
    *state = State();
    return S_OK;
}

int32_t ConditionsInterpreter::State() const {
    for (const Set& s : sets_)
        if (!s.empty() && std::all_of(s.begin(), s.end(), [](const Term& t) { return t.holds; })) return kAlarmRaised;
    return kAlarmNone;
}

std::vector<std::pair<int32_t, int32_t>> ConditionsInterpreter::TestedQuantities() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Set& s : sets_)
        for (const Term& t : s)
            if (std::find(out.begin(), out.end(), std::make_pair(t.paramClass, t.metric)) == out.end())
                out.emplace_back(t.paramClass, t.metric);
    return out;
}

}  // namespace weatherservice
