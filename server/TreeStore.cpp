/*
 * Stores the tree as one row per leaf and rebuilds a node from the range of rows under its path.
 * Reads end in ReadOn, which picks the query and lets TreeJson::Assemble build the value; changes
 * go through Write, which lends its callback a Transaction on the writer connection. A store in a
 * file reads on pooled connections, while one in memory shares the writer under its lock.
 * writerMutex_ guards writer_ and readersMutex_ guards idleReaders_.
 */
#include "server/TreeStore.h"

#include "server/TreeJson.h"

namespace cloud {

namespace {

// Paths below P sort between "P/" and "P0": '0' is the character after '/', and every
// path below P starts with "P/". The primary key's order makes both reads and removals
// of a subtree one range of the index.
constexpr const char* READ_NODE =
    "SELECT path, value FROM leaves WHERE path = ?1 "
    "UNION ALL SELECT path, value FROM leaves WHERE path > ?2 AND path < ?3";
// The root's stored path is "", and its children do not start with "/", so the range query would
// miss them; the root therefore has its own statements for reading and removing.
constexpr const char* READ_ROOT = "SELECT path, value FROM leaves";
constexpr const char* REMOVE_LEAF = "DELETE FROM leaves WHERE path = ?1";
constexpr const char* REMOVE_BELOW = "DELETE FROM leaves WHERE path > ?1 AND path < ?2";
constexpr const char* REMOVE_ALL = "DELETE FROM leaves";
constexpr const char* INSERT_LEAF = "INSERT INTO leaves(path, value) VALUES (?1, ?2)";
constexpr const char* READ_SECRET = "SELECT hash FROM secrets WHERE player = ?1";
constexpr const char* INSERT_SECRET = "INSERT INTO secrets(player, hash) VALUES (?1, ?2)";

// The path column names no collation, so SQLite compares paths byte by byte, which the ranges from
// "/" to "0" rely on.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS secrets (player TEXT PRIMARY KEY, hash BLOB NOT NULL) WITHOUT ROWID;";

}  // namespace

TreeStore::~TreeStore() { Close(); }

void TreeStore::Open(const std::string& file) {
    // file_ and inMemory_ are changed below without a lock, so Open, like Close, must not overlap
    // a request.
    Close();
    inMemory_ = file.empty();
    file_ = inMemory_ ? ":memory:" : file;
    auto writer = std::make_unique<SqliteConnection>();
    writer->Open(file_);
    if (!inMemory_) writer->Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    writer->Execute(SCHEMA);
    // The writer is published only once its schema is in place; if a step above throws, writer_
    // stays empty and Write reports a closed store.
    std::lock_guard lock(writerMutex_);
    writer_ = std::move(writer);
}

void TreeStore::Close() {
    {
        // Only idle readers are closed here. One that is lent out would come back to the list
        // later, still open on the old file, which is why no request may be running.
        std::lock_guard lock(readersMutex_);
        idleReaders_.clear();
    }
    std::lock_guard lock(writerMutex_);
    writer_.reset();
}

TreeStore::Json TreeStore::ReadOn(SqliteConnection& connection, const TreePath& path) {
    const std::string text = path.Text();
    StatementUse read(connection.Prepare(path.IsRoot() ? READ_ROOT : READ_NODE));
    // For "users/5" the range runs from "users/5/" to "users/50", both excluded: "users/5/name"
    // falls inside, "users/50" and "users/55" outside.
    if (!path.IsRoot()) read->Bind(1, text).Bind(2, text + "/").Bind(3, text + "0");
    std::vector<TreeJson::Leaf> leaves;
    while (read->Step()) leaves.push_back({read->Column(0), read->Column(1)});
    return TreeJson::Assemble(text, leaves);
}

TreeStore::Json TreeStore::Read(const TreePath& path) {
    if (inMemory_) {
        std::lock_guard lock(writerMutex_);
        if (!writer_) throw StoreError("the store is closed");
        return ReadOn(*writer_, path);
    }
    auto reader = TakeReader();
    try {
        Json value = ReadOn(*reader, path);
        ReturnReader(std::move(reader));
        return value;
    } catch (...) {
        ReturnReader(std::move(reader));
        throw;
    }
}

std::unique_ptr<SqliteConnection> TreeStore::TakeReader() {
    {
        // The lock covers only the list, so opening a new connection below does not hold up other
        // requests.
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
    }
    // One more reader for one more concurrent request; the server's thread pool bounds
    // how many there can be.
    auto reader = std::make_unique<SqliteConnection>();
    reader->Open(file_);
    reader->Execute("PRAGMA query_only=1;");
    return reader;
}

void TreeStore::ReturnReader(std::unique_ptr<SqliteConnection> reader) {
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
}

void TreeStore::Write(const std::function<bool(Transaction&)>& work) {
    // Held until the transaction ends, so writes run one at a time. The work must read through its
    // Transaction: calling Write, or Read on an in-memory store, would lock this mutex a second
    // time.
    std::lock_guard lock(writerMutex_);
    if (!writer_) throw StoreError("the store is closed");
    // IMMEDIATE takes SQLite's write lock at once, so a busy database fails before work has run.
    // It stands outside the try because there is nothing to roll back yet.
    writer_->Execute("BEGIN IMMEDIATE");
    try {
        Transaction transaction(*writer_);
        const bool commit = work(transaction);
        writer_->Execute(commit ? "COMMIT" : "ROLLBACK");
    } catch (...) {
        try {
            writer_->Execute("ROLLBACK");
        } catch (const StoreError&) {
            // No transaction left to roll back: the failed COMMIT already ended it.
        }
        throw;
    }
}

// Runs on the writer connection, so it sees what earlier Replace calls in the same transaction
// changed.
TreeStore::Json TreeStore::Transaction::Read(const TreePath& path) { return ReadOn(connection_, path); }

void TreeStore::Transaction::Replace(const TreePath& path, const Json& value) {
    // A leaf standing on the way down would otherwise sit beside the new children.
    std::string ancestor;
    // For "a/b/c" this removes leaves at "", "a" and "a/b"; the node itself and everything below
    // it go afterwards.
    for (size_t i = 0; i < path.Depth(); ++i) {
        StatementUse remove(connection_.Prepare(REMOVE_LEAF));
        remove->Bind(1, ancestor).Run();
        if (!ancestor.empty()) ancestor += '/';
        ancestor += path.Keys()[i];
    }
    const std::string text = path.Text();
    if (path.IsRoot()) {
        StatementUse remove(connection_.Prepare(REMOVE_ALL));
        remove->Run();
    } else {
        StatementUse removeLeaf(connection_.Prepare(REMOVE_LEAF));
        removeLeaf->Bind(1, text).Run();
        StatementUse removeBelow(connection_.Prepare(REMOVE_BELOW));
        removeBelow->Bind(1, text + "/").Bind(2, text + "0").Run();
    }
    // All old rows are gone by now, which the plain INSERT needs, since it fails on a path that is
    // still present. The value's keys and depth are not checked here.
    std::vector<TreeJson::Leaf> leaves;
    TreeJson::Flatten(value, text, &leaves);
    for (const auto& leaf : leaves) {
        StatementUse insert(connection_.Prepare(INSERT_LEAF));
        insert->Bind(1, leaf.path).Bind(2, leaf.value).Run();
    }
}

std::optional<std::string> TreeStore::Transaction::SecretHash(const std::string& player) {
    StatementUse read(connection_.Prepare(READ_SECRET));
    read->Bind(1, player);
    if (!read->Step()) return std::nullopt;
    return read->Column(0);
}

// The player is the primary key and the INSERT has no conflict clause, so a second hash for the
// same player is an error and does not replace the first.
void TreeStore::Transaction::SetSecretHash(const std::string& player, const std::string& hash) {
    StatementUse insert(connection_.Prepare(INSERT_SECRET));
    insert->Bind(1, player).BindBlob(2, hash).Run();
}

}  // namespace cloud
