/*
 * Wraps the SQLite C interface so that failed opens, prepares, binds and steps surface as
 * StoreError. A connection opens its file once and then hands out cached statements by their SQL
 * text. A caller binds parameters, steps through the rows, reads columns and resets the statement
 * before its next use. Statements belong to the connection and are finalized before it closes.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

namespace cloud {

namespace {

// SQLite keeps the message of the latest failure on the connection, so this has to run before
// another call on db replaces it.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// A busy database is waited for this long before a request fails. Writers are serialised
// by the store, so only checkpoints and other processes make the database busy.
constexpr int BUSY_TIMEOUT_MS = 5000;

}  // namespace

SqliteConnection::Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    // The persistent flag tells SQLite that the statement will be kept and reused for long.
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK)
        Fail(db, "prepare");
}

SqliteConnection::Statement::~Statement() { sqlite3_finalize(statement_); }

// Parameter indexes start at 1, while those of Column start at 0. Returning the statement lets
// binds be chained.
SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::BindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

bool SqliteConnection::Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(db_, "step");
}

std::string SqliteConnection::Statement::Column(int index) const {
    // The pointer is valid only until the next step or reset, hence the copy. NULL and an empty
    // blob both give a null pointer and come back as an empty string.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, index));
    const int size = sqlite3_column_bytes(statement_, index);
    return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

void SqliteConnection::Statement::Run() {
    while (Step()) {
    }
}

void SqliteConnection::Statement::Reset() {
    sqlite3_reset(statement_);
    // A reset alone keeps the bound values, so without this line a parameter left unbound next
    // time would silently reuse the old one.
    sqlite3_clear_bindings(statement_);
}

SqliteConnection::~SqliteConnection() {
    // Members are destroyed only after this body, so the statements are finalized here by hand,
    // ahead of the close.
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
}

void SqliteConnection::Open(const std::string& file) {
    // Each connection is used by one thread at a time (the store hands them out), so
    // SQLite's own per-connection mutex is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which owns the message and has to be closed; so
        // the text is copied first.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + file + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
}

void SqliteConnection::Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError(why);
    }
}

SqliteConnection::Statement& SqliteConnection::Prepare(const std::string& sql) {
    auto& slot = statements_[sql];
    // If preparing throws, the slot stays empty and the next call with this SQL tries again. The
    // map owns the statement through a pointer, so returned references survive later insertions.
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return *slot;
}

}  // namespace cloud
