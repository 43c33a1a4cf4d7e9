// The database half of the REST protocol, as the hosted realtime database answers it:
//
//   GET    /<path>.json   200 with the value; a missing node is 200 "null";
//                         ?shallow=true gives each child of an object as true
//   PUT    /<path>.json   replaces the node, echoes what was stored
//   PATCH  /<path>.json   replaces the named children only; a key with "/" reaches
//                         deeper ({"a/b": 1}); echoes the body as stored
//   DELETE /<path>.json   removes the node, answers null
//
// Writing null removes, and parents left empty vanish. Objects whose keys are mostly the
// slots 0, 1, 2... read back as arrays (TreeJson.h). "X-Firebase-ETag: true" adds the
// node's ETag header; "if-match: <etag>" on PUT or DELETE writes only when the node
// still has that ETag ("null_etag": only when there is none), otherwise 412 with the
// current value and its ETag. ?print=silent answers 204 without a body, ?print=pretty
// indents. Errors are {"error" : "..."}: 400 (bad JSON, key, path or query), 401
// (AccessRule.h), 404 (not a .json address), 412, 413 (body over 1 MiB), 500.
#pragma once

#include <string>

#include <httplib.h>

#include "server/FaultInjector.h"
#include "server/TreeStore.h"

namespace cloud {

class DatabaseApi {
public:
    // The largest body a write takes. The game's records are a few hundred bytes.
    static constexpr size_t MAX_BODY_BYTES = 1 << 20;
    // A body over the limit is still read and dropped up to this many bytes, so that the
    // 413 reaches a client that sends its whole body before it reads the answer; beyond
    // it the connection is closed under the sender.
    static constexpr size_t DRAIN_BYTES = 8 << 20;

    DatabaseApi(TreeStore& store, FaultInjector& faults) : store_(store), faults_(faults) {}

    void Get(const httplib::Request& req, httplib::Response& res);
    // PUT, PATCH and DELETE.
    void Write(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);

    // {"error" : "<message>"} with status.
    static void Error(httplib::Response& res, int status, const std::string& message);

private:
    TreeStore& store_;
    FaultInjector& faults_;
};

}  // namespace cloud
