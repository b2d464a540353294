#include "data/UncheckedWrites.h"

#include <sqlite3.h>

namespace lexifold {

namespace {

// The setting after the call: a negative value reads it, 0 turns it off, 1 on.
int Setting(sqlite3 *handle, int setting, int value)
{
    int now = 1;
    // Fails only for an unknown setting; the store's own checks then stay, which is safe.
    sqlite3_db_config(handle, setting, value, &now);
    return now;
}

} // namespace

TUncheckedWrites::TUncheckedWrites(sqlite3 *handle) : m_handle(handle)
{
    m_triggers = Setting(m_handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1);
    m_keys = Setting(m_handle, SQLITE_DBCONFIG_ENABLE_FKEY, -1);
    Setting(m_handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    Setting(m_handle, SQLITE_DBCONFIG_ENABLE_FKEY, 0);
}

TUncheckedWrites::~TUncheckedWrites()
{
    Setting(m_handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, m_triggers);
    Setting(m_handle, SQLITE_DBCONFIG_ENABLE_FKEY, m_keys);
}

} // namespace lexifold
