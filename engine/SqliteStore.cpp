#include <sqlite3.h>

#include <filesystem>
#include <map>

#include "engine/Errors.h"
#include "engine/Settings.h"

namespace engine {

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

struct Value {
    bool isFloat = false;
    int i = 0;
    float f = 0;
};

}  // namespace

struct SqliteStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::map<std::string, Value> cache;
    std::string path;

    ~Impl() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw EngineError("progress store " + path + ": " + what + ": " +
                          (db ? sqlite3_errmsg(db) : "cannot open"));
    }

    void exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "error";
            sqlite3_free(message);
            throw EngineError("progress store " + path + ": " + text);
        }
    }

    std::string singleText(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(sql);
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }

    void checkShape() {
        // A database of another shape (someone else's file) is refused rather than altered.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('progress') ORDER BY cid",
                               -1, &stmt, nullptr) != SQLITE_OK)
            fail("reading the table shape");
        std::string columns;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ",";
        sqlite3_finalize(stmt);
        if (columns != "key,is_float,int_value,float_value,")
            throw EngineError("progress store " + path + ": unexpected table shape (" + columns + ")");
    }

    void loadCache() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, is_float, int_value, float_value FROM progress", -1,
                               &stmt, nullptr) != SQLITE_OK)
            fail("reading progress");
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Value v;
            v.isFloat = sqlite3_column_int(stmt, 1) != 0;
            v.i = sqlite3_column_int(stmt, 2);
            v.f = static_cast<float>(sqlite3_column_double(stmt, 3));
            cache[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = v;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail("reading progress");
    }

    void write(const std::string& key, const Value& v) {
        cache[key] = v;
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

SqliteStore::SqliteStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (sqlite3_open_v2(path.c_str(), &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        impl_->fail("open");
    sqlite3_busy_timeout(impl_->db, 2000);
    // A garbage file opens fine; the first statement is where it shows.
    const std::string check = impl_->singleText("PRAGMA quick_check");
    if (check != "ok") throw EngineError("progress store " + path + ": integrity check: " + check);
    impl_->exec("PRAGMA journal_mode=WAL");
    impl_->exec("PRAGMA synchronous=NORMAL");
    impl_->exec(kSchema);
    impl_->checkShape();
    impl_->loadCache();
    if (sqlite3_prepare_v2(impl_->db, kUpsert, -1, &impl_->upsert, nullptr) != SQLITE_OK)
        impl_->fail("prepare");
}

SqliteStore::~SqliteStore() {
    if (impl_ && impl_->db) sqlite3_exec(impl_->db, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr);
}

bool SqliteStore::hasKey(const std::string& key) const { return impl_->cache.count(key) != 0; }

int SqliteStore::getInt(const std::string& key, int fallback) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return fallback;
    return it->second.isFloat ? static_cast<int>(it->second.f) : it->second.i;
}

float SqliteStore::getFloat(const std::string& key, float fallback) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return fallback;
    return it->second.isFloat ? it->second.f : static_cast<float>(it->second.i);
}

void SqliteStore::setInt(const std::string& key, int value) { impl_->write(key, {false, value, 0}); }

void SqliteStore::setFloat(const std::string& key, float value) {
    impl_->write(key, {true, 0, value});
}

void SqliteStore::flush() { impl_->exec("PRAGMA wal_checkpoint(FULL)"); }

}  // namespace engine
