/*
 * Gives a test its own SQLite path or its own freshly created PostgreSQL database, and drops the
 * latter when the object goes.
 */
#include "ServerFixture.h"

#include <pqxx/pqxx>

#include "server/Crypto.h"

namespace zorvic::server::test {

TestDatabase::TestDatabase(const std::string& backend, const std::string& folder) : backend_(backend) {
    if (backend_ == "SQLite") {
        where_ = folder + "/test.db";
        return;
    }
    adminUrl_ = PostgresUrl();
    if (adminUrl_.empty()) return;
    // A database per test, since CTest runs tests side by side.
    std::string id = NewUuidV4();
    // PostgreSQL folds unquoted names to lower case and takes no dashes in them, so the UUID is
    // rewritten to match the name it will get.
    for (char& c : id) c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    name_ = "t_" + id;
    pqxx::connection admin(adminUrl_);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block.
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name_);
    const size_t slash = adminUrl_.find("/postgres?");
    // Only the database part changes: "/postgres?x=1" with the name t_ab becomes "/t_ab?x=1",
    // options kept.
    where_ = adminUrl_.substr(0, slash) + "/" + name_ + adminUrl_.substr(slash + std::string("/postgres").size());
}

TestDatabase::~TestDatabase() {
    if (name_.empty()) return;
    try {
        pqxx::connection admin(adminUrl_);
        pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster is thrown away after the run anyway.
    }
}

std::unique_ptr<Database> TestDatabase::Open(int connections) const { return OpenDatabase(where_, connections); }

}  // namespace zorvic::server::test
