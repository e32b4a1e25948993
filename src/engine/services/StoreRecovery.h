#pragma once
// The file side of recovering a damaged progress store, made so that a kill
// at any moment loses nothing: the salvage is written whole under another
// name, and one rename puts it in place of the damaged file, which until then
// stays where the next start looks (and salvages again). Copies of the
// damaged file and its companions are kept under ".damaged-N" names.
//
// Also the check of the companions a start finds beside the store: a -wal or
// hot -journal that is not the store's own (another database's, a planted
// one, one left over from a recovery) is set aside instead of replayed.
#include <string>
#include <unordered_map>
#include <vector>

namespace cb::storefile {

struct Salvage {
    struct Event {
        long long id;
        double at;
        std::string fields;
    };
    std::unordered_map<std::string, int> values;
    std::vector<Event> events;
};

/// The store's tables as their schema rows hold them.
struct Table {
    const char* name;
    const char* sql;
};
inline constexpr Table kTables[] = {
    {"prefs", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
    {"analytics", "CREATE TABLE analytics(id INTEGER PRIMARY KEY, at REAL, fields TEXT)"},
};

/// The sqlite URI of the file at `path` with `query` ("mode=ro").
std::string fileUri(const std::string& path, const char* query);

/// Adds to `into` the prefs rows and outbox rows found in the pages of the
/// store at `path` (with its -wal) that `into` does not hold yet: rows of
/// tables whose schema or b-tree can no longer be read, and rows of pages no
/// table leads to (a prefs row is a text key and an integer value). Reads
/// only; false where this build has no page reader.
bool recoverFromPages(const std::string& path, Salvage& into, size_t maxEvents);

/// Where the schema row of one of the store's tables is damaged (its CREATE
/// text, name or type no longer what the game wrote), reads that table's rows
/// from a copy in memory of the store (with its -wal) whose row is written
/// again from the known layout, and adds those `into` does not hold. Reads
/// only; false when no row needed writing again or none could be placed.
bool readWithSchemaRebuilt(const std::string& path, Salvage& into, size_t maxEvents);

/// Writes `s` as a whole store at `file` (tables prefs and analytics, a
/// rollback journal, synced to the disk). Anything at `file` before is
/// replaced. False with `err` on failure; nothing is left at `file` then.
bool writeStore(const std::string& file, const Salvage& s, int schemaVersion, std::string& err);

/// Keeps a copy of the damaged `path` and its companions at `dest`
/// (path.damaged-N, hard links where the file system has them), renames
/// `salvaged` over `path`, syncs the folder, then removes the damaged
/// companions. A folder in the store's place is moved to `dest` instead.
bool replaceDamaged(const std::string& path, const std::string& salvaged, std::string& dest, std::string& err);

/// Sets aside a -wal or -journal beside `path` that does not belong to it;
/// returns one line per file set aside (what it was and where it went) and,
/// in `err`, why one that should go could not. `closedWithoutWal`: the store
/// last closed with no -wal beside it, and nothing has opened it since.
std::vector<std::string> setAsideForeignCompanions(const std::string& path, bool closedWithoutWal,
                                                   std::string& err);

/// Syncs a folder's entries to the disk (best effort).
void syncFolder(const std::string& folder);

}  // namespace cb::storefile
