#pragma once

// A control asked for by its object name below a window. NamedChild is the
// look-up of a control the code is about to use: not there (or not of the
// type asked), the handler would do nothing, silently, so the name is a
// missed look-up, logged once and counted (missed_lookups.h).
// OptionalNamedChild is the question whose "no" is an answer the code
// expects (a button a part adds only once, a window's panel that only some
// layouts have); each use says beside it why absence is normal.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "shell/lookups/missed_lookups.h"

namespace shell {

inline void NoteMissedChild(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    NoteMissedLookup(LookupKind::Control, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// T as for QObject::findChild: the pointer type. The children are matched
// by dynamic_cast, not by findChild's meta-object cast: a class without a
// meta-object of its own would be matched by its base's, and findChild would
// hand out a plain widget of that name as a T.
template <class T>
QList<T> ChildrenOfKind(const QObject& root, const QString& name, Qt::FindChildOptions options) {
    QList<T> found;
    for (QObject* child : root.findChildren<QObject*>(name, options))
        if (T kind = dynamic_cast<T>(child)) found.append(kind);
    return found;
}

template <class T>
T OptionalNamedChild(const QObject& root, const QString& name,
                     Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    // The child findChild itself would give first, where it is a T.
    if (T first = dynamic_cast<T>(root.findChild<QObject*>(name, options))) return first;
    for (QObject* child : root.findChildren<QObject*>(name, options))
        if (T kind = dynamic_cast<T>(child)) return kind;
    return nullptr;
}

template <class T>
QList<T> OptionalNamedChildren(const QObject& root, const QString& name,
                               Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    return ChildrenOfKind<T>(root, name, options);
}

template <class T>
T NamedChild(const QObject& root, const QString& name, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    T found = OptionalNamedChild<T>(root, name, options);
    if (!found) NoteMissedChild(name);
    return found;
}

// Every control of that name (a button and its twin on the other tool bar);
// none at all is a missed look-up.
template <class T>
QList<T> NamedChildren(const QObject& root, const QString& name,
                       Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    QList<T> found = ChildrenOfKind<T>(root, name, options);
    if (found.isEmpty()) NoteMissedChild(name);
    return found;
}

}  // namespace shell
