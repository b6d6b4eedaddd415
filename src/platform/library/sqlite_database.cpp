/*
 * Wraps SQLite's C interface in owning objects that turn failing result codes into Error.
 * Statements and transactions borrow the connection of their Database, so they must be gone before
 * it is closed. A statement is bound, stepped until false, and reset before it runs again.
 */
#include "platform/library/sqlite_database.h"

namespace kelo::Sqlite {

namespace {

[[noreturn]] void raise(sqlite3* db, int code) {
    throw Error(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

} // namespace

Database::Database(const std::string& path) {
    const int code =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // The text belongs to the handle, so it is copied before the close. A failed open can
        // still leave a handle, and the destructor does not run once the constructor throws.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(code, message);
    }
    // Extended codes keep the primary code in their low byte: 517 & 0xff is 5, SQLITE_BUSY, which
    // is how Error::isBusy still recognises it.
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::exec(const char* sql) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) raise(db_, code);
}

Statement Database::prepare(std::string_view sql) {
    return Statement(*this, sql);
}

Statement::Statement(Database& db, std::string_view sql) : db_(db.handle()) {
    const int code = sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &stmt_, nullptr);
    if (code != SQLITE_OK) raise(db_, code);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::fail(int code) const {
    raise(db_, code);
}

void Statement::bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(stmt_, index, value);
    if (code != SQLITE_OK) fail(code);
}

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the step.
    const int code =
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) fail(code);
}

bool Statement::step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    fail(code);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old bindings; clearing sets them to NULL.
    sqlite3_clear_bindings(stmt_);
}

// The view points into SQLite's memory and holds only until the next step, reset or finalize. NULL
// gives an empty view.
std::string_view Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data) return {};
    return std::string_view(data, std::size_t(sqlite3_column_bytes(stmt_, column)));
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Bypasses exec(), which could throw out of a destructor.
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
    done_ = true;
}

} // namespace kelo::Sqlite
