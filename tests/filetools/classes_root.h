#pragma once

#include <QString>

namespace tervolo::test {

// Sets the default value of a key under the classes root, creating the key.
void setClassesDefault(const QString &subKey, const QString &text);

// Every key under the classes root (or under one of its keys) with its
// values, "@" for a default value, the NULs of the data shown.
QString classesRootDump(const QString &path = {});

} // namespace tervolo::test
