// The cloud tree in one SQLite file. Each leaf of the tree (a text, number or flag) is a
// row keyed by its full path; objects exist only through the leaves below them, so a
// removed leaf takes its empty parents with it and no node can be half there. A request
// that writes is one transaction on the single writer connection; reads run on a small
// pool of reader connections, which the write-ahead log lets run beside a write and see
// only committed states.
//
// Durability: journal_mode=WAL with synchronous=FULL, so a write is on the disk (the log
// synced) before the request is answered. A process killed at any moment, or a machine
// that loses power, keeps every answered write; SQLite rolls back the one in flight.
// It costs one fsync per write (about 0.15 ms on the development machine).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/SqliteConnection.h"
#include "server/TreePath.h"

namespace cloud {

class TreeStore {
public:
    using Json = nlohmann::json;

    // The writer's view inside one transaction.
    class Transaction {
    public:
        Json Read(const TreePath& path);
        // Makes value the node at path: the old subtree goes, and so does any leaf on the
        // way down that stood where an object now grows. A null value only removes.
        void Replace(const TreePath& path, const Json& value);
        // The stored hash of a player's secret (kept apart from the tree), if any.
        std::optional<std::string> SecretHash(const std::string& player);
        void SetSecretHash(const std::string& player, const std::string& hash);

    private:
        friend class TreeStore;
        explicit Transaction(SqliteConnection& connection) : connection_(connection) {}
        SqliteConnection& connection_;
    };

    TreeStore() = default;
    ~TreeStore();
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    // Opens or creates the database file; "" keeps the tree in memory until Close (one
    // connection then serves reads and writes in turn). Throws StoreError.
    void Open(const std::string& file);
    // Closes every connection. No request may be running.
    void Close();

    // The value at path, null when there is none. Throws StoreError.
    Json Read(const TreePath& path);
    // Runs work in one write transaction: it commits when work returns true and rolls
    // back when work returns false or throws (the exception goes on).
    void Write(const std::function<bool(Transaction&)>& work);

private:
    static Json ReadOn(SqliteConnection& connection, const TreePath& path);
    std::unique_ptr<SqliteConnection> TakeReader();
    void ReturnReader(std::unique_ptr<SqliteConnection> reader);

    std::string file_;
    bool inMemory_ = false;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
};

}  // namespace cloud
