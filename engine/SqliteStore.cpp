#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/Errors.h"
#include "engine/Settings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One row per key; the type is kept so an int key never reads back as a rounded float.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " is_float INTEGER NOT NULL,"
    " int_value INTEGER NOT NULL,"
    " float_value REAL NOT NULL) WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO progress(key, is_float, int_value, float_value) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key) DO UPDATE SET is_float = excluded.is_float,"
    " int_value = excluded.int_value, float_value = excluded.float_value";

using Value = StoredValue;

/// Damage shows as these codes; every other failure (permissions, a full disk, a lock held by
/// another process) says nothing against the file itself.
bool meansBroken(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// A double from the file as a float without the undefined cast of an out-of-range value.
float toFloat(double d) {
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<float>(d);
}

/// A float read as an int, without the undefined cast of a value out of range.
int toInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

/// An int from the file without wrapping a number past 32 bits round.
int toInt(sqlite3_int64 v) {
    return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

/// Whether a column holds a number (a text or a blob would read as 0).
bool numeric(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

/// "file:" URI of a path, for the URI-only open parameters.
std::string fileUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

}  // namespace

struct SqliteStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::map<std::string, Value> cache;
    std::string path;
    bool readOnly = false;

    std::string privateCopy;              // a folder of our own that read-only reading went through
    std::vector<std::string> notNumbers;  // keys whose row holds something else than numbers

    ~Impl() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        std::error_code ec;
        if (!privateCopy.empty()) fs::remove_all(privateCopy, ec);
    }

    [[noreturn]] void raise(int code, const std::string& what) const {
        const std::string text = "progress store " + path + ": " + what;
        if (meansBroken(code)) throw BrokenStoreFile(text);
        throw EngineError(text);
    }

    [[noreturn]] void fail(const std::string& what) const {
        if (!db) raise(SQLITE_CANTOPEN, what + ": cannot open");
        raise(sqlite3_errcode(db), what + ": " + sqlite3_errmsg(db));
    }

    [[noreturn]] void refuse(const std::string& why) const {
        throw BrokenStoreFile("progress store " + path + ": " + why);
    }

    void exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string text = message ? message : "error";
            sqlite3_free(message);
            raise(rc, text);
        }
    }

    void openAs(const std::string& name, int flags) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) fail("open");
        sqlite3_busy_timeout(db, 2000);
    }

    /// A garbage file opens fine; the first statement is where it shows. A damaged file is
    /// refused with the first problems found, on one line.
    void quickCheck() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &stmt, nullptr) != SQLITE_OK)
            fail("integrity check");
        std::string result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result += (result.empty() ? "" : "; ") + std::string(row ? row : "");
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail("integrity check");
        if (result != "ok") {
            for (char& c : result)
                if (c == '\n' || c == '\r') c = ' ';
            refuse("integrity check: " + result);
        }
    }

    /// Builds a new, empty save beside the final name and renames it into place: killed at
    /// any moment, the game leaves either no save or a whole one, never an empty file that
    /// would later read as damaged. The scratch files are the store's own and never held
    /// progress, so they are removed.
    void createIfAbsent() {
        std::error_code ec;
        if (fs::exists(path, ec)) return;
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        const std::string scratch = path + ".new";
        for (const char* extra : {"", "-wal", "-shm", "-journal"})
            fs::remove(scratch + extra, ec);
        openAs(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        exec("PRAGMA journal_mode=WAL");
        exec(kSchema);
        // Closing the last connection checkpoints the table into the file and drops the -wal.
        if (sqlite3_close(db) != SQLITE_OK) fail("creating");
        db = nullptr;
        fs::rename(scratch, path, ec);
        if (ec) raise(SQLITE_CANTOPEN, "creating: " + ec.message());
    }

    void refuseEmptyFile() const {
        std::error_code ec;
        if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
            refuse("the file is empty");
    }

    void openReadOnly() {
        openAs(path, SQLITE_OPEN_READONLY);
        try {
            quickCheck();
            return;
        } catch (const BrokenStoreFile&) {
            throw;
        } catch (const EngineError&) {
            // A WAL database in a folder we cannot write has no shared-memory file to read
            // through. Its -wal may hold the latest progress, which the file alone lacks: a
            // private copy of both, in a folder we can write, reads as the game left them.
        }
        if (openPrivateCopy()) return;
        openAs(fileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        quickCheck();
    }

    /// Opens a copy of the file and its -wal in a fresh temporary folder; false when there is
    /// no -wal, or no copy can be made (the file alone is then read as it stands).
    bool openPrivateCopy() {
        std::error_code ec;
        if (!fs::is_regular_file(path + "-wal", ec)) return false;
        std::string folder = (fs::temp_directory_path(ec) / "shipguard-save-XXXXXX").string();
        if (ec || !::mkdtemp(folder.data())) return false;
        privateCopy = folder;
        const std::string copy = folder + "/progress.db";
        fs::copy_file(path, copy, ec);
        if (!ec) fs::copy_file(path + "-wal", copy + "-wal", ec);
        if (ec) return false;
        openAs(copy, SQLITE_OPEN_READWRITE);
        quickCheck();
        return true;
    }

    /// Returns whether the progress table is there (a read-only file may lack it). A database
    /// of another shape (someone else's file) is refused rather than altered.
    bool checkShape() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\'",
                               -1, &stmt, nullptr) != SQLITE_OK)
            fail("reading the tables");
        int names = 0;
        bool ours = false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++names;
            const auto* name = sqlite3_column_text(stmt, 0);
            ours = ours || (name && std::string(reinterpret_cast<const char*>(name)) == "progress");
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail("reading the tables");
        if (names == 0) return false;
        if (!ours || names != 1) refuse("not a progress database (it holds other tables)");

        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('progress') ORDER BY cid",
                               -1, &stmt, nullptr) != SQLITE_OK)
            fail("reading the table shape");
        std::string columns;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            columns +=
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ",";
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail("reading the table shape");
        if (columns != "key,is_float,int_value,float_value,")
            refuse("unexpected table shape (" + columns + ")");
        return true;
    }

    void loadCache() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, is_float, int_value, float_value FROM progress", -1,
                               &stmt, nullptr) != SQLITE_OK)
            fail("reading progress");
        int rc;
        bool keyless = false;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* key = sqlite3_column_text(stmt, 0);
            if (!key) {
                keyless = true;
                break;
            }
            const std::string name = reinterpret_cast<const char*>(key);
            if (!numeric(stmt, 1) || !numeric(stmt, 2) || !numeric(stmt, 3)) {
                notNumbers.push_back(name);
                continue;
            }
            Value v;
            v.isFloat = sqlite3_column_int64(stmt, 1) != 0;
            v.i = toInt(sqlite3_column_int64(stmt, 2));
            v.f = toFloat(sqlite3_column_double(stmt, 3));
            cache[name] = v;
        }
        sqlite3_finalize(stmt);
        if (keyless) refuse("a row without a key");
        if (rc != SQLITE_DONE) fail("reading progress");
    }

    void prepareUpsert() {
        if (sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr) != SQLITE_OK)
            refuse(std::string("the table refuses our writes: ") + sqlite3_errmsg(db));
    }

    /// Through the C call: "PRAGMA wal_checkpoint" as the first statement after a save in
    /// rollback-journal mode switched to WAL behind its integrity check fails with "database
    /// table is locked" (SQLite 3.40), though nothing holds the table.
    int checkpoint() {
        return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    }

    void refuseWhenReadOnly() const {
        if (readOnly) throw EngineError("progress store " + path + ": the file cannot be written");
    }

    void write(const std::string& key, const Value& v) {
        cache[key] = v;
        refuseWhenReadOnly();
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, v.isFloat ? 1 : 0);
        sqlite3_bind_int(upsert, 3, v.i);
        sqlite3_bind_double(upsert, 4, v.f);
        // Autocommit: the statement is its own atomic transaction.
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            sqlite3_reset(upsert);
            fail("writing " + key);
        }
    }
};

SqliteStore::SqliteStore(const std::string& path, Access access) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.path = path;
    if (access == Access::ReadWrite) s.createIfAbsent();
    s.refuseEmptyFile();
    if (access == Access::ReadOnly) {
        s.openReadOnly();
        s.readOnly = true;
    } else {
        s.openAs(path, SQLITE_OPEN_READWRITE);
        // SQLite quietly opens a file it may not write for reading only.
        s.readOnly = sqlite3_db_readonly(s.db, "main") == 1;
        s.quickCheck();
    }
    // A file is judged before anything in it (the journal mode included) changes, so that a
    // refused file is kept exactly as it was found.
    const bool hasTable = s.checkShape();
    if (hasTable) s.loadCache();
    if (s.readOnly) return;
    if (hasTable) s.prepareUpsert();
    s.exec("PRAGMA journal_mode=WAL");
    s.exec("PRAGMA synchronous=NORMAL");
    if (!hasTable) {
        s.exec(kSchema);
        s.prepareUpsert();
    }
}

SqliteStore::~SqliteStore() {
    if (impl_ && impl_->db && !impl_->readOnly) impl_->checkpoint();
}

const std::vector<std::string>& SqliteStore::keysNotNumbers() const {
    return impl_->notNumbers;
}

bool SqliteStore::readOnly() const {
    return impl_->readOnly;
}

bool SqliteStore::hasKey(const std::string& key) const {
    return impl_->cache.count(key) != 0;
}

int SqliteStore::getInt(const std::string& key, int fallback) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return fallback;
    return it->second.isFloat ? toInt(it->second.f) : it->second.i;
}

float SqliteStore::getFloat(const std::string& key, float fallback) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return fallback;
    return it->second.isFloat ? it->second.f : static_cast<float>(it->second.i);
}

void SqliteStore::setInt(const std::string& key, int value) {
    impl_->write(key, {false, value, 0});
}

void SqliteStore::setFloat(const std::string& key, float value) {
    impl_->write(key, {true, 0, value});
}

std::map<std::string, StoredValue> SqliteStore::entries() const {
    return impl_->cache;
}

void SqliteStore::flush() {
    impl_->refuseWhenReadOnly();
    if (impl_->checkpoint() != SQLITE_OK) impl_->fail("flushing");
}

}  // namespace engine
