// One SQLite connection with its prepared statements, used by one thread at a time.
// Every failure throws StoreError, so that a request's transaction is rolled back by the
// unwinding and the request answers 500 instead of half-succeeding.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cloud {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteConnection {
public:
    // A prepared statement, kept for the connection's life and reset after each use.
    class Statement {
    public:
        Statement(sqlite3* db, const std::string& sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Text and blob parameters are bound by copy: the statement outlives the caller's
        // strings when a step throws.
        Statement& Bind(int index, std::string_view text);
        Statement& BindBlob(int index, std::string_view bytes);
        // Steps once: true with a row to read, false when done.
        bool Step();
        std::string Column(int index) const;
        // Runs to the end and resets; for statements that return no rows.
        void Run();
        void Reset();

    private:
        sqlite3* db_;
        sqlite3_stmt* statement_ = nullptr;
    };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (and creates) file; ":memory:" for a private in-memory database.
    void Open(const std::string& file);
    void Execute(const std::string& sql);
    // The statement for sql, prepared once per connection. Callers reset it when done
    // (StatementUse does).
    Statement& Prepare(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

// Resets a statement when it goes out of scope, thrown through or not.
class StatementUse {
public:
    explicit StatementUse(SqliteConnection::Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Reset(); }
    SqliteConnection::Statement* operator->() { return &statement_; }

private:
    SqliteConnection::Statement& statement_;
};

}  // namespace cloud
