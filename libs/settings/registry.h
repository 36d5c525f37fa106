#pragma once

#include "libs/settings/registry_types.h"

#include <QByteArray>
#include <QString>

// The program's registry: keys and typed values in files of our own (see
// registry_store.h and registry_format.h), reached through calls named and
// behaving like the Win32 ones, with the same result codes.
//
// Key paths use "\" between components; key and value names match without
// regard to case and keep the case they were first written in; "" is a key's
// default value. Values keep their raw bytes exactly (a REG_SZ holds whatever
// bytes were set, normally UTF-8 text and its terminating NUL).
//
// Handles: the predefined roots carry every right and are never closed. Other
// handles carry the access mask they were opened with, checked on every call
// (ERROR_ACCESS_DENIED when the right is missing): KEY_QUERY_VALUE to query,
// enumerate values and ask for counts, KEY_SET_VALUE to set and delete values,
// KEY_CREATE_SUB_KEY to create subkeys below the handle's key and to delete
// them, KEY_ENUMERATE_SUB_KEYS to enumerate subkeys, KEY_DELETE to delete the
// handle's own key. Unknown or closed handles give ERROR_INVALID_HANDLE; a
// handle whose key was deleted (by this or another process) gives
// ERROR_KEY_DELETED. Opening a subkey asks no right of the parent handle, as
// on Windows. Failures to read or write the file give ERROR_CANTREAD or
// ERROR_CANTWRITE. All calls are safe from any thread.
namespace tervolo::registry {

// Creates the key below `key` (with any missing keys on the way) or opens it
// when it exists. `created` tells which. Needs KEY_CREATE_SUB_KEY on `key`.
long RegCreateKeyEx(HKEY key, const QString &subKey, quint32 access, HKEY *result, bool *created = nullptr);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing. An empty
// subKey opens a new handle to `key` itself.
long RegOpenKeyEx(HKEY key, const QString &subKey, quint32 access, HKEY *result);

// `*size` in is the capacity of the caller's buffer. With data == nullptr only
// the size is reported. A capacity below the value's size gives
// ERROR_MORE_DATA with `*size` = the size needed and `*data` unchanged. On
// success `*data` holds the value's bytes and `*size` their count. `type`
// receives the value's type whenever the value exists.
long RegQueryValueEx(HKEY key, const QString &valueName, quint32 *type, QByteArray *data, quint32 *size);
long RegSetValueEx(HKEY key, const QString &valueName, quint32 type, const QByteArray &bytes);
long RegDeleteValue(HKEY key, const QString &valueName);
// Deletes one key below `key` (the last component of subKey). A key that still
// has subkeys is refused with ERROR_ACCESS_DENIED; a missing one gives
// ERROR_FILE_NOT_FOUND. An empty subKey deletes the handle's own key (never a
// predefined root).
long RegDeleteKey(HKEY key, const QString &subKey);

// Subkeys come in a stable order (by name, without regard to case), values in
// the order they were first written; ERROR_NO_MORE_ITEMS past the end. Every
// out argument may be nullptr.
long RegEnumKey(HKEY key, quint32 index, QString *name);
long RegEnumValue(HKEY key, quint32 index, QString *name, quint32 *type, QByteArray *data);
long RegQueryInfoKey(HKEY key, quint32 *subKeys, quint32 *values);
// The default value of a subkey (or of `key` itself for "") as text, up to its
// first NUL. A key without a default value gives "" and ERROR_SUCCESS, as on
// Windows; a missing subkey ERROR_FILE_NOT_FOUND. Needs KEY_QUERY_VALUE on `key`.
long RegQueryValue(HKEY key, const QString &subKey, QString *text);
long RegCloseKey(HKEY key);

// The bytes of a REG_SZ: UTF-8 text and its terminating NUL, so that any
// path or name comes back exactly.
QByteArray stringValue(const QString &text);
// The text of a value's bytes (NULs included): UTF-8, or Windows-1252 for
// bytes that are no valid UTF-8, as strings were stored before.
QString valueText(const QByteArray &bytes);

} // namespace tervolo::registry
